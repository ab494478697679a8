#include "Libraries/QDTrip/Common/API/Slots/QDFlightAgentSlot.h"

QD_IMPLEMENT_CLASS(QDFlightAgentSlot)
