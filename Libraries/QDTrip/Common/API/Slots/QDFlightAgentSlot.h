// The agents and cabins of one flight; the reply's "results" whole.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightAgentSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightAgentSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300002;

    QDFlightAgentSlot() : QDFlightActionSlot(kActionID, "ticket/search/agent", Method::GET) {}

protected:
    // "results" must be an object with the list "cabins": without it the reply is unreadable.
    bool resultsAreReadable(const Value& results) const override;
};
