// Stops following an airline; finishes without "results".
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightDelFocusAirlineSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightDelFocusAirlineSlot, QDFlightActionSlot)
public:
    // This id is paired with QDFlightModule::kModuleID when an action is made.
    static constexpr uint32_t kActionID = 300015;

    // Sends a POST to "ticket/airline/remove" without a fourth argument.
    QDFlightDelFocusAirlineSlot() : QDFlightActionSlot(kActionID, "ticket/airline/remove", Method::POST) {}

protected:
    // Returns nullopt for every reply, so the finished action carries no results.
    std::optional<Value> resultsOfReply(const Value& results) const override;
};
