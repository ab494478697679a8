/*
 * Reads "airlines" through listUnder, which the other list slots share.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightGetFocusAirlineSlot.h"

QD_IMPLEMENT_CLASS(QDFlightGetFocusAirlineSlot)

std::optional<Value> QDFlightGetFocusAirlineSlot::resultsOfReply(const Value& results) const { return listUnder(results, "airlines"); }
