/*
 * Declares the decoded properties of a sub order's rating part and names the model class for each
 * nested option object.
 */
#include "QDSubOrderRateInfo.h"

QD_PROPERTIES(QDSubOrderRateInfo, key, auctionInfo, orderMerchandiseScore, rateResult, feedback, rateAnnoy,
              extendsRateOptions)

Class QDSubOrderRateInfo::classForKey(std::string_view propertyName) const {
    if (propertyName == "auctionInfo") return QDOrderRateAuctionInfo::staticClass();
    if (propertyName == "rateAnnoy") return QDOrderRateInfoCheckboxOption::staticClass();
    if (propertyName == "rateResult") return QDOrderRateInfoSelectOption::staticClass();
    if (propertyName == "feedback") return QDOrderRateInfoTextOption::staticClass();
    if (propertyName == "orderMerchandiseScore") return QDOrderRateInfoScoreOption::staticClass();
    // key and extendsRateOptions, like any unlisted name, get no class.
    return nullptr;
}
