#include "SPDiscountViewController.h"

#include "Libraries/SPForQuenda/Models/SPDiscountTipInfo.h"

QD_IMPLEMENT_CLASS(SPDiscountViewController)
