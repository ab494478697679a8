/*
 * Builds a new saved-card form on each call, with four text keys and one offer record read through
 * the caller's form.
 */
#include "SPCardInfo.h"

QD_IMPLEMENT_CLASS(SPCardInfo)

SPFieldTable<SPCardInfo> SPCardInfo::fields(const SPFieldTable<SPDiscountInfo>& discountForm) {
    return SPFieldTable<SPCardInfo>()
        .text(&SPCardInfo::bankName_, "bankname")
        .text(&SPCardInfo::bankCode_, "bankcode")
        .text(&SPCardInfo::cardIndex_, "cardid")
        .text(&SPCardInfo::instName_, "instname")
        .record(&SPCardInfo::discountInfo_, "discount", discountForm);
}
