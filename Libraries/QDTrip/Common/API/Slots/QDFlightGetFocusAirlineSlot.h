// The user's followed airlines: "results"."airlines", or an empty list.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightGetFocusAirlineSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightGetFocusAirlineSlot, QDFlightActionSlot)
public:
    // This id is paired with QDFlightModule::kModuleID when an action is made.
    static constexpr uint32_t kActionID = 300013;

    // Sends a GET to "ticket/airlines" without a fourth argument.
    QDFlightGetFocusAirlineSlot() : QDFlightActionSlot(kActionID, "ticket/airlines", Method::GET) {}

protected:
    // Delegates to listUnder with the key "airlines".
    std::optional<Value> resultsOfReply(const Value& results) const override;
};
