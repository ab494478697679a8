/*
 * Flattens the on-sale reply into one dictionary per offer, adds city names from the city table,
 * and sorts the list by departure date.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightTicketOnSaleSlot.h"

#include "Libraries/QDTrip/Common/API/NSArray+NSDictionatySort.h"
#include "Libraries/QDTrip/Common/API/QDTripCityHelper.h"

QD_IMPLEMENT_CLASS(QDFlightTicketOnSaleSlot)

std::optional<Value> QDFlightTicketOnSaleSlot::resultsOfReply(const Value& results) const {
    return NSDictionatySort::sortDictionaryArrayBy(parseHotFlightInfo(results["onSale_flights"]), "depart_date", false);
}

Value QDFlightTicketOnSaleSlot::parseHotFlightInfo(const Value& cityPairs) {
    Value list = Value::array();
    if (!cityPairs.isArray()) return list;
    auto cities = QDTripCityHelper::getInstance();
    for (const Value& pair : *cityPairs.arrayPtr()) {
        const Value offers = pair["onSale_price"];
        // A pair without an "onSale_price" list adds nothing, not even its city names.
        if (!offers.isArray()) continue;
        const Value departCode = pair["depart_city_code"], arriveCode = pair["arrive_city_code"];
        // Makes one lookup per pair: names[0] is the departure name and names[1] the arrival one.
        // A code that is missing is looked up as "".
        const auto names = cities->getCityNameByCode(
            {departCode.asString().value_or(""), arriveCode.asString().value_or("")});
        for (const Value& offer : *offers.arrayPtr()) {
            Value entry = Value::dictionary();
            auto put = [&entry](const Value& value, const char* key) {
                // Nil values are left out, so an offer without "discount" gives an entry with no
                // such key.
                if (!value.isNil()) entry.setObjectForKey(value, key);
            };
            put(arriveCode, "arrive_city_code");
            put(departCode, "depart_city_code");
            put(names[0], "depart_city_name");
            put(names[1], "arrive_city_name");
            put(offer["depart_date"], "depart_date");
            put(offer["discount"], "discount");
            put(offer["price"], "price");
            // A pair with three offers adds three entries that share its codes and names.
            list.addObject(entry);
        }
    }
    return list;
}
