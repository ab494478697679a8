// The lowest price of each day: "results"."thirty_day_flights", or an empty list.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightPriceTrendSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightPriceTrendSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300017;

    QDFlightPriceTrendSlot() : QDFlightActionSlot(kActionID, "ticket/onsale/price_calendar", Method::GET) {}

protected:
    std::optional<Value> resultsOfReply(const Value& results) const override;
};
