/*
 * Wraps a shop category as a titled row whose title is the category's name.
 */
#include "QDShopCatTableItem.h"

QD_IMPLEMENT_CLASS(QDShopCatTableItem)

std::shared_ptr<QDShopCatTableItem> QDShopCatTableItem::itemWithShopCategory(std::shared_ptr<QDShopCategory> category) {
    auto item = std::make_shared<QDShopCatTableItem>();
    item->initWithShopCategory(std::move(category));
    return item;
}

void QDShopCatTableItem::initWithShopCategory(std::shared_ptr<QDShopCategory> category) {
    // A null category gives an empty title and leaves shopCategory null.
    initWithTitleAndStyle(category ? QDDataItem::textOrEmpty(category->name) : std::string(), kStyleBottom);
    shopCategory_ = std::move(category);
}
