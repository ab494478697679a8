/*
 * Accepts an agent reply only when it carries its cabin list.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightAgentSlot.h"

QD_IMPLEMENT_CLASS(QDFlightAgentSlot)

bool QDFlightAgentSlot::resultsAreReadable(const Value& results) const {
    // A reply that is not a dictionary also fails, even if it holds a list.
    return results.isDictionary() && results["cabins"].isArray();
}
