/*
 * Class registration only; the cabin check keeps the inherited reply handling.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightCheckSlot.h"

QD_IMPLEMENT_CLASS(QDFlightCheckSlot)
