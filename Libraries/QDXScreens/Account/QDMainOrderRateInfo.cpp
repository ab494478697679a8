/*
 * Registers the five fields for JSON mapping and tells the mapper that the four scores decode as
 * QDOrderRateInfoScoreOption objects.
 */
#include "QDMainOrderRateInfo.h"

QD_PROPERTIES(QDMainOrderRateInfo, orderMerchandiseScore, serviceQualityScore, saleConsignmentScore,
              logisticsServiceScore, extendsRateOptions)

Class QDMainOrderRateInfo::classForKey(std::string_view propertyName) const {
    if (propertyName == "orderMerchandiseScore" || propertyName == "serviceQualityScore" ||
        propertyName == "saleConsignmentScore" || propertyName == "logisticsServiceScore")
        return QDOrderRateInfoScoreOption::staticClass();
    // extendsRateOptions gets no class and stays a plain Value.
    return nullptr;
}
