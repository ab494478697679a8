// The item that stands for one controller in a tab bar: a title, an image, a tag
// and an optional badge text.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class UIImage;

// Built-in item kinds; each value indexes the title table in the system-item constructor, so this
// order and that table must stay aligned.
enum UITabBarSystemItem {
    UITabBarSystemItemMore = 0,
    UITabBarSystemItemFavorites = 1,
    UITabBarSystemItemFeatured = 2,
    UITabBarSystemItemTopRated = 3,
    UITabBarSystemItemRecents = 4,
    UITabBarSystemItemContacts = 5,
    UITabBarSystemItemHistory = 6,
    UITabBarSystemItemBookmarks = 7,
    UITabBarSystemItemSearch = 8,
    UITabBarSystemItemDownloads = 9,
    UITabBarSystemItemMostRecent = 10,
    UITabBarSystemItemMostViewed = 11,
};

class UITabBarItem : public NSObject {
    QD_CLASS(UITabBarItem, NSObject)
public:
    UITabBarItem() = default;
    UITabBarItem(std::string title, std::shared_ptr<UIImage> image, int64_t tag);
    // Takes its title from the kind and keeps the kind; the image stays null.
    UITabBarItem(UITabBarSystemItem systemItem, int64_t tag);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t) { title_ = t; }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> i) { image_ = std::move(i); }
    int64_t tag() const { return tag_; }
    void setTag(int64_t t) { tag_ = t; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    // An empty optional means no badge; the item only stores the text.
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> b) { badge_ = std::move(b); }
    // -1 when the item is not a system item.
    int systemItem() const { return systemItem_; }

private:
    std::string title_;
    std::shared_ptr<UIImage> image_;
    int64_t tag_ = 0;
    // Items start enabled.
    bool enabled_ = true;
    std::optional<std::string> badge_;
    // -1 marks an item not built from a kind; both the default constructor and the title/image
    // constructor leave it there.
    int systemItem_ = -1;
};
