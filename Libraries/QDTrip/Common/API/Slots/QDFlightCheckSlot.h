// Cabin check; the reply's "results" whole. Registered before the price calendar,
// which takes its action id.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightCheckSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightCheckSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300017;

    QDFlightCheckSlot() : QDFlightActionSlot(kActionID, "ticket/cabin/check", Method::GET) {}
};
