/*
 * Registers NSBlockOperation with the runtime's class machinery.
 */
#include "Platform/RunLoop/NSBlockOperation.h"

QD_IMPLEMENT_CLASS(NSBlockOperation)
