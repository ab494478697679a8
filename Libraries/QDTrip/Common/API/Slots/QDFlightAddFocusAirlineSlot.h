// Follows an airline; the reply's "results" whole.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightAddFocusAirlineSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightAddFocusAirlineSlot, QDFlightActionSlot)
public:
    // This id is paired with QDFlightModule::kModuleID when an action is made.
    static constexpr uint32_t kActionID = 300014;

    // Sends a POST to "ticket/airline/create" without a fourth argument.
    QDFlightAddFocusAirlineSlot() : QDFlightActionSlot(kActionID, "ticket/airline/create", Method::POST) {}
};
