// The refund and change rules of a cabin; the reply's "results" whole.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightTicketTuigaiqianSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightTicketTuigaiqianSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300016;

    QDFlightTicketTuigaiqianSlot() : QDFlightActionSlot(kActionID, "ticket/tuigaiqian", Method::GET) {}
};
