/*
 * Registers the item's title and info as named properties and builds a tab item from a title, an
 * image and an optional info text in one call.
 */
#include "QDXItemDetailTabBarItem.h"

QD_REGISTER_CLASS(QDXItemDetailTabBarItem, b) {
    b.property("title", &QDXItemDetailTabBarItem::title, &QDXItemDetailTabBarItem::setTitle);
    b.property("info", &QDXItemDetailTabBarItem::info, &QDXItemDetailTabBarItem::setInfo);
}

std::shared_ptr<QDXItemDetailTabBarItem> QDXItemDetailTabBarItem::initWithTitleImageInfo(
    std::string title, std::shared_ptr<UIImage> image, std::optional<std::string> info) {
    auto item = std::make_shared<QDXItemDetailTabBarItem>();
    item->title_ = std::move(title);
    item->image_ = std::move(image);
    item->info_ = std::move(info);
    return item;
}
