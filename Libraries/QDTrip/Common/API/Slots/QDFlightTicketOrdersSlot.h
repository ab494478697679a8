// One page of the user's flight orders; the reply's "results" whole.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightTicketOrdersSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightTicketOrdersSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300007;

    QDFlightTicketOrdersSlot() : QDFlightActionSlot(kActionID, "ticket/orders", Method::GET) {}
};
