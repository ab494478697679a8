// Deletes a stored passenger; the reply's "results" whole.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightDelPassengerSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightDelPassengerSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300012;

    QDFlightDelPassengerSlot() : QDFlightActionSlot(kActionID, "ticket/delete_passenger", Method::POST) {}
};
