/*
 * Registers the row's two properties by name and builds a row around an item; imageSize keeps its
 * default of 160 unless set.
 */
#include "QDItemTableViewItem.h"

QD_REGISTER_CLASS(QDItemTableViewItem, b) {
    b.property("item", &QDItemTableViewItem::item, &QDItemTableViewItem::setItem);
    b.property("imageSize", &QDItemTableViewItem::imageSize, &QDItemTableViewItem::setImageSize);
}

std::shared_ptr<QDItemTableViewItem> QDItemTableViewItem::itemWithItem(std::shared_ptr<QDWapItem> item) {
    auto row = std::make_shared<QDItemTableViewItem>();
    row->initWithItem(std::move(item));
    return row;
}
