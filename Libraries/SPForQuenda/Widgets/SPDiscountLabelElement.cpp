/*
 * Registers the piece class with the runtime; its members are all in the header.
 */
#include "SPDiscountLabelElement.h"

#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(SPDiscountLabelElement)
