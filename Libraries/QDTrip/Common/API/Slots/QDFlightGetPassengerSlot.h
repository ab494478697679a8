// The user's stored passengers: "results"."passengers", or an empty list.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightGetPassengerSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightGetPassengerSlot, QDFlightActionSlot)
public:
    // This id is paired with QDFlightModule::kModuleID when an action is made.
    static constexpr uint32_t kActionID = 300010;

    // Sends a GET to "ticket/passengers" without a fourth argument.
    QDFlightGetPassengerSlot() : QDFlightActionSlot(kActionID, "ticket/passengers", Method::GET) {}

protected:
    // Delegates to listUnder with the key "passengers".
    std::optional<Value> resultsOfReply(const Value& results) const override;
};
