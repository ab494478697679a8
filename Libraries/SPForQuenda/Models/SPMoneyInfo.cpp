/*
 * Builds the key table for a fund record.
 */
#include "SPMoneyInfo.h"

QD_IMPLEMENT_CLASS(SPMoneyInfo)

SPFieldTable<SPMoneyInfo> SPMoneyInfo::fields() {
    // A fresh table is returned on each call, so callers can embed or trim it.
    return SPFieldTable<SPMoneyInfo>()
        .text(&SPMoneyInfo::money_, "money")
        .text(&SPMoneyInfo::count_, "count")
        .truthValue(&SPMoneyInfo::checked_, "checked");
}
