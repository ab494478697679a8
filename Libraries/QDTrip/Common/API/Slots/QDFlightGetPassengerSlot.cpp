/*
 * Reads "passengers" through listUnder, as the other list slots do.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightGetPassengerSlot.h"

QD_IMPLEMENT_CLASS(QDFlightGetPassengerSlot)

std::optional<Value> QDFlightGetPassengerSlot::resultsOfReply(const Value& results) const { return listUnder(results, "passengers"); }
