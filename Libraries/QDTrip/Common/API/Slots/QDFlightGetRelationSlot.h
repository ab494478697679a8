// The user's stored contacts: "results"."relations", or an empty list.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightGetRelationSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightGetRelationSlot, QDFlightActionSlot)
public:
    // This id is paired with QDFlightModule::kModuleID when an action is made.
    static constexpr uint32_t kActionID = 300018;

    // Sends a GET to "ticket/relations/list" without a fourth argument.
    QDFlightGetRelationSlot() : QDFlightActionSlot(kActionID, "ticket/relations/list", Method::GET) {}

protected:
    // Delegates to listUnder with the key "relations".
    std::optional<Value> resultsOfReply(const Value& results) const override;
};
