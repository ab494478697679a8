/*
 * Reads the detail reply. resultsAreReadable checks the shape of "results" and of its price
 * entries, and resultsOfReply files each object entry of "ticket_prices" under one of two keys by
 * its "type".
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightTicketDetailSlot.h"

QD_IMPLEMENT_CLASS(QDFlightTicketDetailSlot)

std::optional<Value> QDFlightTicketDetailSlot::resultsOfReply(const Value& results) const {
    Value prices = Value::dictionary();
    const Value list = results["ticket_prices"];
    if (!list.isArray()) return prices;
    for (const Value& entry : *list.arrayPtr())
        if (entry.isDictionary())
            prices.setObjectForKey(entry, entry["type"].integerValue() == 0 ? "adultPrice" : "childPrice");
    return prices;
}

bool QDFlightTicketDetailSlot::resultsAreReadable(const Value& results) const {
    const Value list = results["ticket_prices"];
    // A nil "results" or nil "ticket_prices" passes, so a reply without prices reads as an empty
    // dictionary.
    if (!(results.isNil() || results.isDictionary()) || !(list.isNil() || list.isArray())) return false;
    // Each price is an object whose parts are numbers (or texts of them) where it has them.
    if (auto& entries = list.arrayPtr())
        for (const Value& entry : *entries) {
            if (!entry.isDictionary()) return false;
            for (const char* part : {"type", "price", "fees", "taxes"})
                if (const Value given = entry[part]; !given.isNil() && !given.isNumber() && !given.isString()) return false;
        }
    return true;
}
