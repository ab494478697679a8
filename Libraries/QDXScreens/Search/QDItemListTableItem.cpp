/*
 * Registers the grid row's three properties with the runtime by name, and adds a factory that
 * returns a row already holding its items.
 */
#include "QDItemListTableItem.h"

QD_REGISTER_CLASS(QDItemListTableItem, b) {
    b.property("items", &QDItemListTableItem::items, &QDItemListTableItem::setItems);
    b.property("numberOfItems", &QDItemListTableItem::numberOfItems, &QDItemListTableItem::setNumberOfItems);
    b.property("imageSize", &QDItemListTableItem::imageSize, &QDItemListTableItem::setImageSize);
}

std::shared_ptr<QDItemListTableItem> QDItemListTableItem::itemWithItems(Items items) {
    auto row = std::make_shared<QDItemListTableItem>();
    row->initWithItems(std::move(items));
    return row;
}
