/*
 * Implements the tip model, whose field table maps tip_ to "tip".
 */
#include "SPTipInfo.h"

QD_IMPLEMENT_CLASS(SPTipInfo)

SPFieldTable<SPTipInfo> SPTipInfo::fields() { return SPFieldTable<SPTipInfo>().text(&SPTipInfo::tip_, "tip"); }
