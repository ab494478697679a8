// On-sale offers from a departure city: the reply's "results"."onSale_flights" (city
// pairs, each with its "onSale_price" offers) flattened by parseHotFlightInfo and
// ordered by "depart_date", earliest first (an empty list when absent).
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightTicketOnSaleSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightTicketOnSaleSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300003;

    QDFlightTicketOnSaleSlot() : QDFlightActionSlot(kActionID, "ticket/onsale/flights_by_city", Method::GET) {}

    // One entry per offer, in reply order: "arrive_city_code", "depart_city_code",
    // "depart_city_name", "arrive_city_name" (from the city table; "" for an unknown
    // code), "depart_date", "discount", "price".
    static Value parseHotFlightInfo(const Value& cityPairs);

protected:
    std::optional<Value> resultsOfReply(const Value& results) const override;
};
