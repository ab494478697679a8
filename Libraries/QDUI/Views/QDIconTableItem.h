// A row of an icon column (QDIconTableViewController): the icon, and the picture that
// turns half a circle while its panel comes in. An animatable item unfolds a panel
// when tapped; any other item only tells the column's delegate.
//
//   auto filter = QDIconTableItem::itemWithIconImageLoadingImage(UIImage::imageNamed("icon_filter"),
//                                                               UIImage::imageNamed("icon_loading"));
//
// Registered under its name, so that the list data source's icon row (which takes
// subclasses too) shows it with QDIconTableViewCell.
#pragma once

#include <memory>
#include <type_traits>

#include "Platform/TableFramework/Items/TableItem.h"

class UIImage;

class QDIconTableItem : public TableItem {
    QD_CLASS(QDIconTableItem, TableItem)
public:
    // No images, not animatable.
    QDIconTableItem() = default;

    // initWithIconImageLoadingImage on a new item of the class T.
    template <class T = QDIconTableItem>
    static std::shared_ptr<T> itemWithIconImageLoadingImage(std::shared_ptr<UIImage> iconImage,
                                                           std::shared_ptr<UIImage> loadingImage) {
        static_assert(std::is_base_of_v<QDIconTableItem, T>);
        auto item = std::make_shared<T>();
        item->initWithIconImageLoadingImage(std::move(iconImage), std::move(loadingImage));
        return item;
    }
    // No loading image.
    template <class T = QDIconTableItem>
    static std::shared_ptr<T> itemWithIconImage(std::shared_ptr<UIImage> iconImage) {
        return itemWithIconImageLoadingImage<T>(std::move(iconImage), nullptr);
    }
    // Both images, and animatable (also without a loading image).
    void initWithIconImageLoadingImage(std::shared_ptr<UIImage> iconImage, std::shared_ptr<UIImage> loadingImage);
    void initWithIconImage(std::shared_ptr<UIImage> iconImage) { initWithIconImageLoadingImage(std::move(iconImage), nullptr); }

    const std::shared_ptr<UIImage>& iconImage() const { return iconImage_; }
    void setIconImage(std::shared_ptr<UIImage> image) { iconImage_ = std::move(image); }
    const std::shared_ptr<UIImage>& loadingImage() const { return loadingImage_; }
    void setLoadingImage(std::shared_ptr<UIImage> image) { loadingImage_ = std::move(image); }
    bool animatable() const { return animatable_; }
    void setAnimatable(bool animatable) { animatable_ = animatable; }

private:
    std::shared_ptr<UIImage> iconImage_;
    std::shared_ptr<UIImage> loadingImage_;
    bool animatable_ = false;
};
