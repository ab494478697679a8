/*
 * Takes "flight_info" from the results. A nil entry becomes an empty dictionary, and any other
 * value passes through unchanged.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightGetFlightInfo.h"

QD_IMPLEMENT_CLASS(QDFlightGetFlightInfo)

std::optional<Value> QDFlightGetFlightInfo::resultsOfReply(const Value& results) const {
    Value info = results["flight_info"];
    return info.isNil() ? Value::dictionary() : info;
}
