/*
 * Registers a tab bar item's title and tag as named properties, and builds items from a title,
 * image and tag or from a system item kind.
 */
#include "Platform/UIKit/UITabBarItem.h"

#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(UITabBarItem, b) {
    b.property("title", &UITabBarItem::title, &UITabBarItem::setTitle);
    b.property("tag", &UITabBarItem::tag, &UITabBarItem::setTag);
}

UITabBarItem::UITabBarItem(std::string title, std::shared_ptr<UIImage> image, int64_t tag)
    : title_(std::move(title)), image_(std::move(image)), tag_(tag) {}

UITabBarItem::UITabBarItem(UITabBarSystemItem systemItem, int64_t tag) : tag_(tag), systemItem_(int(systemItem)) {
    static const char* titles[] = {"更多", "收藏", "精选", "排行", "最近", "联系人", "历史", "书签", "搜索", "下载", "最新", "最多浏览"};
    // The title comes from the table at the kind's value; a value outside 0 to 11 leaves the title
    // empty.
    if (systemItem_ >= 0 && systemItem_ < int(std::size(titles))) title_ = titles[systemItem_];
}
