// One SKU of an item: id, price in fen, stock and its property path
// ("pid:vid;pid:vid" in the order of the SKU properties).
#pragma once

#include <cstdint>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"

class QDKapiItemSku : public QDModel {
    QD_CLASS(QDKapiItemSku, QDModel)
public:
    QDText skuId, price, quantity, ppath;

    // The stock (0 when absent).
    int32_t quantityCount() const { return QDDataItem::intOf(quantity); }
    // "¥%0.2f" of the price in yuan ("¥0.00" without one).
    std::string priceString() const;
};
