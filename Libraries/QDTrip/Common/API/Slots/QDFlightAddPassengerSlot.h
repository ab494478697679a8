// Stores a passenger; the reply's "results" whole.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightAddPassengerSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightAddPassengerSlot, QDFlightActionSlot)
public:
    // This id is paired with QDFlightModule::kModuleID when an action is made.
    static constexpr uint32_t kActionID = 300011;

    // Sends a POST to "ticket/passenger/add". It is the only slot here that passes true as the
    // fourth argument.
    QDFlightAddPassengerSlot() : QDFlightActionSlot(kActionID, "ticket/passenger/add", Method::POST, true) {}
};
