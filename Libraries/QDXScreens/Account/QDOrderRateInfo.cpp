/*
 * Registers the three fields and maps mainOrderRateInfo and subOrderRateInfos to
 * QDMainOrderRateInfo and QDSubOrderRateInfo; orderType needs no class.
 */
#include "QDOrderRateInfo.h"

QD_PROPERTIES(QDOrderRateInfo, orderType, mainOrderRateInfo, subOrderRateInfos)

Class QDOrderRateInfo::classForKey(std::string_view propertyName) const {
    if (propertyName == "mainOrderRateInfo") return QDMainOrderRateInfo::staticClass();
    if (propertyName == "subOrderRateInfos") return QDSubOrderRateInfo::staticClass();
    return nullptr;
}
