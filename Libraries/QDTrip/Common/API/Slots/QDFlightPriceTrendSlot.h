// The lowest price of each day: "results"."thirty_day_flights", or an empty list.
#pragma once

#include "Libraries/QDTrip/Common/API/QDFlightActionSlot.h"

class QDFlightPriceTrendSlot : public QDFlightActionSlot {
    QD_CLASS(QDFlightPriceTrendSlot, QDFlightActionSlot)
public:
    static constexpr uint32_t kActionID = 300017;

    QDFlightPriceTrendSlot() : QDFlightActionSlot(kActionID, "ticket/onsale/price_calendar", Method::GET) {}

protected:
    // The days of "thirty_day_flights" that name their day ("yyyy-MM-dd"); the others are
    // left out.
    std::optional<Value> resultsOfReply(const Value& results) const override;
    // Unreadable: "results" no object, "thirty_day_flights" missing or no list, or days none
    // of which names its day.
    bool resultsAreReadable(const Value& results) const override;
};
