// The prices of a cabin: {"adultPrice", "childPrice"} from the reply's
// "results"."ticket_prices" (an entry of "type" 0 is the adult price, any other the
// child price; a later entry of the same kind wins). An empty dictionary when absent; a
// reply whose prices are of another kind is unreadable.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightTicketDetailSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightTicketDetailSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300004;

    QDFlightTicketDetailSlot() : QDFlightActionSlot(kActionID, "ticket/detail", Method::GET) {}

protected:
    std::optional<Value> resultsOfReply(const Value& results) const override;
    // "results" that are no object, "ticket_prices" that is no list, an entry that is no object
    // or a part of a price that is no number cannot be the prices.
    bool resultsAreReadable(const Value& results) const override;
};
