// A row of text with a picture from a URL (the default image until it has loaded),
// drawn with an optional style.
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class UIImage;
class Style;

class TableImageItem : public TableTextItem {
    QD_CLASS(TableImageItem, TableTextItem)
public:
    TableImageItem() = default;
    static std::shared_ptr<TableImageItem> itemWithTextImageURL(std::string text, std::string imageURL,
                                                                std::shared_ptr<UIImage> defaultImage = nullptr,
                                                                std::string URL = {});

    const std::string& imageURL() const { return imageURL_; }
    void setImageURL(std::string url) { imageURL_ = std::move(url); }
    const std::shared_ptr<UIImage>& defaultImage() const { return defaultImage_; }
    void setDefaultImage(std::shared_ptr<UIImage> image) { defaultImage_ = std::move(image); }
    const std::shared_ptr<Style>& imageStyle() const { return imageStyle_; }
    void setImageStyle(std::shared_ptr<Style> style) { imageStyle_ = std::move(style); }

private:
    std::string imageURL_;
    std::shared_ptr<UIImage> defaultImage_;
    std::shared_ptr<Style> imageStyle_;
};
