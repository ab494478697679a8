/*
 * Builds the full offer form with every key and reads the card type in the way the caller asks;
 * each answer class then drops the keys it does not want.
 */
#include "SPDiscountInfo.h"

QD_IMPLEMENT_CLASS(SPDiscountInfo)

SPFieldTable<SPDiscountInfo> SPDiscountInfo::fields(SPCardTypeReading cardTypeReading) {
    // The form is returned by value, so each caller gets its own table to cut down.
    return SPFieldTable<SPDiscountInfo>()
        .text(&SPDiscountInfo::dstamt_, "dstamt")
        .cardType(&SPDiscountInfo::type_, "cardtype", cardTypeReading)
        .preferentialType(&SPDiscountInfo::perferentType_, "type")
        .text(&SPDiscountInfo::name_, "name")
        .text(&SPDiscountInfo::discountName_, "discountname")
        .text(&SPDiscountInfo::description_, "description")
        .text(&SPDiscountInfo::dstrate_, "dstrate")
        .text(&SPDiscountInfo::topdstamt_, "topdstamt")
        .text(&SPDiscountInfo::redceamt_, "reduceamt")
        .text(&SPDiscountInfo::baseline_, "baseline");
}
