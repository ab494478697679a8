/*
 * Only registers the class; the header fixes its slot id and concurrency.
 */
#include "Libraries/QDTrip/EasyCore/NetKit/NetCommandSlot.h"

QD_IMPLEMENT_CLASS(NetCommandSlot)
