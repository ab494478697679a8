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
