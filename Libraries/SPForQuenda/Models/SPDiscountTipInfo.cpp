/*
 * Holds only the class macro for the discount-dialog holder declared in the header.
 */
#include "SPDiscountTipInfo.h"

QD_IMPLEMENT_CLASS(SPDiscountTipInfo)
