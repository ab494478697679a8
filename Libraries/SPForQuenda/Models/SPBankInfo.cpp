/*
 * Builds the reading form for a bank: three text keys, plus an optional list of offers read with
 * the form the caller passes in.
 */
#include "SPBankInfo.h"

QD_IMPLEMENT_CLASS(SPBankInfo)

SPFieldTable<SPBankInfo> SPBankInfo::fields(const SPFieldTable<SPDiscountInfo>& discountForm) {
    return SPFieldTable<SPBankInfo>()
        .text(&SPBankInfo::bankName_, "bankname")
        .text(&SPBankInfo::bankCode_, "bankcode")
        .text(&SPBankInfo::bankTip_, "banktip")
        .optionalList(&SPBankInfo::discountlistArray_, "discounts", discountForm);
}
