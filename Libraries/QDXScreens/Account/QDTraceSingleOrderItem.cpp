/*
 * Registers needBorder by name and builds an ordered item from its title, SKU text and picture
 * URL, moving each string in. needBorder keeps its false default here, so a framed row needs
 * setNeedBorder afterwards.
 */
#include "QDTraceSingleOrderItem.h"

QD_REGISTER_CLASS(QDTraceSingleOrderItem, b) {
    b.property("needBorder", &QDTraceSingleOrderItem::needBorder, &QDTraceSingleOrderItem::setNeedBorder);
}

std::shared_ptr<QDTraceSingleOrderItem> QDTraceSingleOrderItem::itemWithTextSubtitleImageURL(std::string text,
                                                                                            std::string subtitle,
                                                                                            std::string imageURL) {
    auto item = std::make_shared<QDTraceSingleOrderItem>();
    item->setText(std::move(text));
    item->setSubtitle(std::move(subtitle));
    item->setImageURL(std::move(imageURL));
    return item;
}
