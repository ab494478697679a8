/*
 * Maps SKU fields and turns a price in fen into a ¥ yuan string.
 */
#include "QDKapiItemSku.h"

QD_PROPERTIES(QDKapiItemSku, skuId, price, quantity, ppath)

std::string QDKapiItemSku::priceString() const {
    return "¥" + QDDataItem::moneyString(QDDataItem::doubleOf(price) / 100.0);
}
