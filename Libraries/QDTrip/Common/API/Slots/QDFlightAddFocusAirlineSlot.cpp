/*
 * Class registration only; every behaviour is inherited from QDFlightActionSlot.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightAddFocusAirlineSlot.h"

QD_IMPLEMENT_CLASS(QDFlightAddFocusAirlineSlot)
