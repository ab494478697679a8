/*
 * Drops the reply's results whatever the server sends back.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightDelFocusAirlineSlot.h"

QD_IMPLEMENT_CLASS(QDFlightDelFocusAirlineSlot)

std::optional<Value> QDFlightDelFocusAirlineSlot::resultsOfReply(const Value&) const { return std::nullopt; }
