/*
 * Shapes the flight search reply. resultsAreReadable checks the "flights" list, and
 * parseTicketInfo copies each object entry, adds the airline name and uses splitTime to split both
 * times.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightTicketSlot.h"

#include "Libraries/QDTrip/Common/API/QDTripAirLineHelper.h"
#include "Platform/Foundation/NSString.h"

QD_IMPLEMENT_CLASS(QDFlightTicketSlot)

namespace {

// "yyyy-MM-dd HH:mm" → "HH:mm" (the last 5 characters) and "yyyy-MM-dd" (all but the
// last 6); nothing for a time that is no text.
void splitTime(Value& flight, const char* timeKey, const char* hourKey, const char* dateKey) {
    const Value time = flight[timeKey];
    if (!time.isString()) return;
    const std::string& text = time.stringValue();
    const size_t length = NSString::length(text);
    // A 16-character time gives the hour from index 11 and the date from its first 10 characters.
    // A text of five or fewer characters becomes the whole hour, with an empty date.
    flight.setObjectForKey(NSString::substringFromIndex(text, length > 5 ? length - 5 : 0), hourKey);
    flight.setObjectForKey(NSString::substringToIndex(text, length > 6 ? length - 6 : 0), dateKey);
}

}  // namespace

void QDFlightTicketSlot::prepareParameters(Value& parameters) const { parameters.setObjectForKey("2.0", "api_version"); }

std::optional<Value> QDFlightTicketSlot::resultsOfReply(const Value& results) const {
    return parseTicketInfo(results["flights"]);
}

bool QDFlightTicketSlot::resultsAreReadable(const Value& results) const {
    if (!results.isDictionary()) return false;
    const Value flights = results["flights"];
    if (!flights.isArray()) return false;
    // An empty list is a valid answer with no flights.
    if (flights.count() == 0) return true;
    // One complete entry is enough; parseTicketInfo still keeps the incomplete ones.
    for (const Value& entry : *flights.arrayPtr())
        if (entry.isDictionary() && entry["flight_name"].isString() && entry["airline_code"].isString() &&
            entry["depart_time"].isString())
            return true;
    return false;
}

Value QDFlightTicketSlot::parseTicketInfo(const Value& flights) {
    Value list = Value::array();
    if (!flights.isArray()) return list;
    auto airlines = QDTripAirLineHelper::getInstance();
    for (const Value& entry : *flights.arrayPtr()) {
        if (!entry.isDictionary()) continue;
        Value flight = entry.copy();
        if (auto code = flight["airline_code"].asString()) {
            // Without a string code or a known name, the copy keeps whatever "airline_name" the
            // reply gave, if it gave one.
            if (auto name = airlines->getAirLineNameByCode(*code)) flight.setObjectForKey(*name, "airline_name");
        }
        splitTime(flight, "arrive_time", "arrive_hour", "arriveDate");
        splitTime(flight, "depart_time", "depart_hour", "departDate");
        list.addObject(flight);
    }
    return list;
}
