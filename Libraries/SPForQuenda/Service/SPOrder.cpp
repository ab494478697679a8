/*
 * Registers SPOrder with the runtime's class system; all its behaviour is in its header.
 */
#include "SPOrder.h"

QD_IMPLEMENT_CLASS(SPOrder)
