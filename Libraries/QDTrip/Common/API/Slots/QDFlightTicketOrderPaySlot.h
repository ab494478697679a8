// The payment order ids of an unpaid order; the reply's "results" whole.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightTicketOrderPaySlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightTicketOrderPaySlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300006;

    QDFlightTicketOrderPaySlot() : QDFlightActionSlot(kActionID, "ticket/order/pay", Method::POST, true) {}
};
