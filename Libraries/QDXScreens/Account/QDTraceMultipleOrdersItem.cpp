/*
 * Registers imagesArray and needBorder as properties and builds the pictures item with empty text;
 * needBorder stays false until the caller sets it.
 */
#include "QDTraceMultipleOrdersItem.h"

QD_REGISTER_CLASS(QDTraceMultipleOrdersItem, b) {
    b.property("imagesArray", &QDTraceMultipleOrdersItem::imagesArray, &QDTraceMultipleOrdersItem::setImagesArray);
    b.property("needBorder", &QDTraceMultipleOrdersItem::needBorder, &QDTraceMultipleOrdersItem::setNeedBorder);
}

std::shared_ptr<QDTraceMultipleOrdersItem> QDTraceMultipleOrdersItem::itemWithImagesArray(
    std::vector<std::string> imagesArray) {
    auto item = std::make_shared<QDTraceMultipleOrdersItem>();
    item->setText("");
    item->setImagesArray(std::move(imagesArray));
    return item;
}
