/*
 * Registers the subtitle and imageURL properties and builds items from text, subtitle, image URL
 * and URL.
 */
#include "Platform/TableFramework/Items/TableSubtitleItem.h"
#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(TableSubtitleItem, b) {
    b.property("subtitle", &TableSubtitleItem::subtitle, &TableSubtitleItem::setSubtitle);
    b.property("imageURL", &TableSubtitleItem::imageURL, &TableSubtitleItem::setImageURL);
}

std::shared_ptr<TableSubtitleItem> TableSubtitleItem::itemWithTextSubtitle(std::string text, std::string subtitle,
                                                                           std::string imageURL, std::string URL) {
    // The factory leaves the default image null and the accessory URL empty; set them afterwards
    // when needed.
    auto item = std::make_shared<TableSubtitleItem>();
    item->setText(std::move(text));
    item->setSubtitle(std::move(subtitle));
    item->setImageURL(std::move(imageURL));
    item->setURL(std::move(URL));
    return item;
}
