// One tab of the item page's tab strip: its name, the picture of its vertical text and
// the count shown under it (nil hides the count).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIImage.h"

class QDXItemDetailTabBarItem : public NSObject {
    QD_CLASS(QDXItemDetailTabBarItem, NSObject)
public:
    QDXItemDetailTabBarItem() = default;
    static std::shared_ptr<QDXItemDetailTabBarItem> initWithTitleImageInfo(std::string title,
                                                                           std::shared_ptr<UIImage> image,
                                                                           std::optional<std::string> info);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    const std::optional<std::string>& info() const { return info_; }
    void setInfo(std::optional<std::string> info) { info_ = std::move(info); }

private:
    std::string title_;
    std::shared_ptr<UIImage> image_;
    std::optional<std::string> info_;
};
