// The SKU part of an item-detail answer ("sku"): the properties the buyer chooses, in
// display order, and every SKU.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDXScreens/ItemDetail/QDKapiItemProperty.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemSku.h"

class QDKapiItemSkuInfo : public QDModel {
    QD_CLASS(QDKapiItemSkuInfo, QDModel)
public:
    std::vector<std::shared_ptr<QDKapiItemProperty>> props;
    std::vector<std::shared_ptr<QDKapiItemSku>> skus;

    Class classForKey(std::string_view propertyName) const override;
};
