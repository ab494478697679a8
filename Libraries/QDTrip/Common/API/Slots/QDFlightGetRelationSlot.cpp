/*
 * Reads "relations" through listUnder, as the other list slots do.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightGetRelationSlot.h"

QD_IMPLEMENT_CLASS(QDFlightGetRelationSlot)

std::optional<Value> QDFlightGetRelationSlot::resultsOfReply(const Value& results) const { return listUnder(results, "relations"); }
