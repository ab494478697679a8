/*
 * Builds the key table for an offer record.
 */
#include "SPNewcardDiscountInfo.h"

QD_IMPLEMENT_CLASS(SPNewcardDiscountInfo)

SPFieldTable<SPNewcardDiscountInfo> SPNewcardDiscountInfo::fields() {
    // Both keys are read as text, so a number amount such as 5 is stored as "5".
    return SPFieldTable<SPNewcardDiscountInfo>()
        .text(&SPNewcardDiscountInfo::discountamt_, "discountamt")
        .text(&SPNewcardDiscountInfo::discountdesc_, "discountdesc");
}
