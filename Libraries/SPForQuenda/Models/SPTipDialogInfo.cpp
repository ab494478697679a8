/*
 * Pairs the tip-dialog model's header with its QD_IMPLEMENT_CLASS definition.
 */
#include "SPTipDialogInfo.h"

QD_IMPLEMENT_CLASS(SPTipDialogInfo)
