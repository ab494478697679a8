// A row of text with a subtitle under it and a picture from a URL at the left
// (the default image until it has loaded).
#pragma once

#include "Platform/TableFramework/Items/TableTextItem.h"

class UIImage;

class TableSubtitleItem : public TableTextItem {
    QD_CLASS(TableSubtitleItem, TableTextItem)
public:
    TableSubtitleItem() = default;
    static std::shared_ptr<TableSubtitleItem> itemWithTextSubtitle(std::string text, std::string subtitle,
                                                                   std::string imageURL = {}, std::string URL = {});

    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }
    const std::string& imageURL() const { return imageURL_; }
    void setImageURL(std::string url) { imageURL_ = std::move(url); }
    const std::shared_ptr<UIImage>& defaultImage() const { return defaultImage_; }
    void setDefaultImage(std::shared_ptr<UIImage> image) { defaultImage_ = std::move(image); }

private:
    std::string subtitle_;
    std::string imageURL_;
    std::shared_ptr<UIImage> defaultImage_;
};
