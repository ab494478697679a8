/*
 * Only the class-implementation macro lives here; all else is inline.
 */
#include "Platform/ObjectStore/NSFetchRequest.h"

QD_IMPLEMENT_CLASS(NSFetchRequest)
