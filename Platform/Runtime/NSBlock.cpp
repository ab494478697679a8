/*
 * Registers NSBlock with the class runtime.
 */
#include "Platform/Runtime/NSBlock.h"

QD_IMPLEMENT_CLASS(NSBlock)
