/*
 * Wraps a rating record in a table item. The factory default-constructs the item, then
 * initWithShopDSR sets style kStyleTop before storing the record.
 */
#include "QDShopDSRItem.h"

QD_IMPLEMENT_CLASS(QDShopDSRItem)

std::shared_ptr<QDShopDSRItem> QDShopDSRItem::itemWithShopDSR(std::shared_ptr<QDKapiShopDSRScore> shopDSR) {
    auto item = std::make_shared<QDShopDSRItem>();
    item->initWithShopDSR(std::move(shopDSR));
    return item;
}

void QDShopDSRItem::initWithShopDSR(std::shared_ptr<QDKapiShopDSRScore> shopDSR) {
    initWithStyle(kStyleTop);
    shopDSR_ = std::move(shopDSR);
}
