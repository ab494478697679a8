// Flight search: the flights of a day between two cities. Signed with "api_version"
// "2.0" whatever the caller put there; the reply's "results"."flights" come back
// reshaped by parseTicketInfo. "results" that are no object, "flights" missing or no list,
// or flights none of which names its flight, airline and departure, make the reply
// unreadable: the search fails (a damaged answer is no "no flights").
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightTicketSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightTicketSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300001;

    QDFlightTicketSlot() : QDFlightActionSlot(kActionID, "ticket/search", Method::GET) {}

    // A new list, in the reply's order, of copies of the flight entries with
    // "airline_name" (when the airline table knows "airline_code"), and "depart_hour" /
    // "departDate", "arrive_hour" / "arriveDate" cut from the "yyyy-MM-dd HH:mm" times.
    // Entries that are no dictionaries are left out.
    static Value parseTicketInfo(const Value& flights);

protected:
    void prepareParameters(Value& parameters) const override;
    std::optional<Value> resultsOfReply(const Value& results) const override;
    bool resultsAreReadable(const Value& results) const override;
};
