/*
 * Only the class macro; the slot adds nothing to its base's reply handling.
 */
#include "Libraries/QDTrip/Common/API/Slots/QDFlightTicketOrderPaySlot.h"

QD_IMPLEMENT_CLASS(QDFlightTicketOrderPaySlot)
