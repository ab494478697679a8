/*
 * Maps the SKU section and tells the loader to build props as properties and skus as SKUs.
 */
#include "QDKapiItemSkuInfo.h"

QD_PROPERTIES(QDKapiItemSkuInfo, props, skus)

Class QDKapiItemSkuInfo::classForKey(std::string_view propertyName) const {
    if (propertyName == "props") return QDKapiItemProperty::staticClass();
    if (propertyName == "skus") return QDKapiItemSku::staticClass();
    return QDModel::classForKey(propertyName);
}
