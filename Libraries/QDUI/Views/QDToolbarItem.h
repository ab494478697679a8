// One entry of the toolbar view (QDToolbar): an image button (with an optional title,
// the selection indicator under it while selected, and a badge bound to a badge
// channel), a custom view, or a flexible or fixed space.
//
//   auto cart = QDToolbarItem::initWithImageHighlightedImageSelectedImageBackgroundImage(icon, pressed, chosen, nullptr);
//   cart->setBadgeNotificationName("cart_notification_QDNotificationCountView");
//   cart->setSelectionIndicatorEnabled(true);
//   toolbar->setItems({QDToolbarItem::flexibleSpaceToolbarItem(), cart, QDToolbarItem::flexibleSpaceToolbarItem()});
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class UIColor;
class UIImage;
class UIView;

using QDToolbarItemType = int32_t;

inline constexpr QDToolbarItemType QDToolbarItemTypeButton = 0;
inline constexpr QDToolbarItemType QDToolbarItemTypeCustomView = 1;
inline constexpr QDToolbarItemType QDToolbarItemTypeFlexibleSpace = 2;
inline constexpr QDToolbarItemType QDToolbarItemTypeFixedSpace = 3;

class QDToolbarItem : public NSObject {
    QD_CLASS(QDToolbarItem, NSObject)
public:
    // An image button without images.
    QDToolbarItem() = default;
    // Any image may be nil.
    static std::shared_ptr<QDToolbarItem> initWithImageHighlightedImageSelectedImageBackgroundImage(
        std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> highlightImage, std::shared_ptr<UIImage> selectedImage,
        std::shared_ptr<UIImage> backgroundImage);
    static std::shared_ptr<QDToolbarItem> initWithCustomView(std::shared_ptr<UIView> customView);
    static std::shared_ptr<QDToolbarItem> flexibleSpaceToolbarItem();
    static std::shared_ptr<QDToolbarItem> fixedSpaceToolbarItemWithWidth(double width);

    // 0 image button, 1 custom view, 2 flexible space, 3 fixed space; no other value is allowed.
    QDToolbarItemType type() const { return type_; }
    void setType(QDToolbarItemType type) { type_ = type; }
    // Normal state.
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    // Highlighted, and highlighted while selected.
    const std::shared_ptr<UIImage>& highlightImage() const { return highlightImage_; }
    void setHighlightImage(std::shared_ptr<UIImage> image) { highlightImage_ = std::move(image); }
    const std::shared_ptr<UIImage>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<UIImage> image) { selectedImage_ = std::move(image); }
    // Normal-state background.
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image) { backgroundImage_ = std::move(image); }
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    // Used only with a title.
    const std::shared_ptr<UIColor>& titleColor() const { return titleColor_; }
    void setTitleColor(std::shared_ptr<UIColor> colour) { titleColor_ = std::move(colour); }
    // Width of a fixed space, points.
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    const std::shared_ptr<UIView>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<UIView> view) { customView_ = std::move(view); }
    bool selectionIndicatorEnabled() const { return selectionIndicatorEnabled_; }
    void setSelectionIndicatorEnabled(bool enabled) { selectionIndicatorEnabled_ = enabled; }
    // Not empty: the button carries a badge on this channel.
    const std::string& badgeNotificationName() const { return badgeNotificationName_; }
    void setBadgeNotificationName(const std::string& name) { badgeNotificationName_ = name; }

private:
    QDToolbarItemType type_ = QDToolbarItemTypeButton;
    std::shared_ptr<UIImage> image_, highlightImage_, selectedImage_, backgroundImage_;
    std::string title_;
    std::shared_ptr<UIColor> titleColor_;
    double width_ = 0;
    std::shared_ptr<UIView> customView_;
    bool selectionIndicatorEnabled_ = false;
    std::string badgeNotificationName_;
};
