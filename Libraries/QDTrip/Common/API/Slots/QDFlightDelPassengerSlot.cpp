/*
 * Class registration only; the reply handling is the inherited default.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightDelPassengerSlot.h"

QD_IMPLEMENT_CLASS(QDFlightDelPassengerSlot)
