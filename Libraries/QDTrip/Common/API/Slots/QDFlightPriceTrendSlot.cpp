#include "Libraries/QDTrip/Common/API/Slots/QDFlightPriceTrendSlot.h"

QD_IMPLEMENT_CLASS(QDFlightPriceTrendSlot)

std::optional<Value> QDFlightPriceTrendSlot::resultsOfReply(const Value& results) const { return listUnder(results, "thirty_day_flights"); }
