// Submits a flight order; the reply's "results" whole.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightTicketOrderSubmitSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightTicketOrderSubmitSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300005;

    QDFlightTicketOrderSubmitSlot() : QDFlightActionSlot(kActionID, "ticket/order/submit", Method::POST, true) {}
};
