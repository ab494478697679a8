/*
 * Drops the cancel reply's results, so the action finishes carrying none.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightTickerOrderCancelSlot.h"

QD_IMPLEMENT_CLASS(QDFlightTickerOrderCancelSlot)

std::optional<Value> QDFlightTickerOrderCancelSlot::resultsOfReply(const Value&) const { return std::nullopt; }
