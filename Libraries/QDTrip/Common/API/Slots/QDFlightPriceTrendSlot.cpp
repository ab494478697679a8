/*
 * Keeps only the price-calendar days that name a parseable date. resultsAreReadable decides
 * whether the reply is usable at all, and resultsOfReply then filters out the other days.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightPriceTrendSlot.h"

#include "Libraries/QDTrip/Common/API/CommonUtility.h"

QD_IMPLEMENT_CLASS(QDFlightPriceTrendSlot)

namespace {

// A day passes when it is a dictionary and its "depart_date" is a 10-character string, such as
// yyyy-MM-dd, that stringToDate accepts.
bool priceTrendDayIsReadable(const Value& day) {
    const Value date = day["depart_date"];
    return day.isDictionary() && date.isString() && date.stringValue().size() == 10 &&
           CommonUtility::stringToDate(date.stringValue()).has_value();
}

}  // namespace

std::optional<Value> QDFlightPriceTrendSlot::resultsOfReply(const Value& results) const {
    Value days = Value::array();
    const Value all = listUnder(results, "thirty_day_flights");
    for (size_t i = 0; i < all.count(); ++i)
        if (priceTrendDayIsReadable(all[i])) days.addObject(all[i]);
    return days;
}

bool QDFlightPriceTrendSlot::resultsAreReadable(const Value& results) const {
    if (!results.isDictionary() || !results["thirty_day_flights"].isArray()) return false;
    const Value all = results["thirty_day_flights"];
    // An empty list is readable, so resultsOfReply then returns an empty array.
    if (all.count() == 0) return true;
    for (size_t i = 0; i < all.count(); ++i)
        if (priceTrendDayIsReadable(all[i])) return true;
    // A non-empty list with no readable day rejects the whole reply. A mixed list is accepted, and
    // only its readable days are kept.
    return false;
}
