/*
 * Wraps a shop record in a table item. The factory default-constructs the item, then
 * initWithShopInfo sets style kStyleNone before storing the record.
 */
#include "QDShopInfoItem.h"

QD_IMPLEMENT_CLASS(QDShopInfoItem)

std::shared_ptr<QDShopInfoItem> QDShopInfoItem::itemWithShopInfo(std::shared_ptr<QDKapiShopInfo> shopInfo) {
    auto item = std::make_shared<QDShopInfoItem>();
    item->initWithShopInfo(std::move(shopInfo));
    return item;
}

void QDShopInfoItem::initWithShopInfo(std::shared_ptr<QDKapiShopInfo> shopInfo) {
    initWithStyle(kStyleNone);
    shopInfo_ = std::move(shopInfo);
}
