/*
 * Builds table items for single ratings. itemWithRateItem makes one, and initWithRateItem sets the
 * bottom style and keeps the rating; isMall stays false until it is set.
 */
#include "QDShopRateTableItem.h"

QD_IMPLEMENT_CLASS(QDShopRateTableItem)

std::shared_ptr<QDShopRateTableItem> QDShopRateTableItem::itemWithRateItem(std::shared_ptr<QDShopRateItem> rateItem) {
    auto item = std::make_shared<QDShopRateTableItem>();
    item->initWithRateItem(std::move(rateItem));
    return item;
}

void QDShopRateTableItem::initWithRateItem(std::shared_ptr<QDShopRateItem> rateItem) {
    initWithStyle(kStyleBottom);
    rateItem_ = std::move(rateItem);
}
