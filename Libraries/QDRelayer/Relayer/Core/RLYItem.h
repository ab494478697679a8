// The content of one share: a link, a text, a picture or a file, with a title, tags
// and extra form values by key ("custom"). Fields a share type does not use stay
// unset.
//
// Its dictionary form (what the offline queue keeps on disk) holds "shareType",
// "custom", "URL" (the absolute string with its percent escapes replaced), "title",
// "text" and "tags", each when present; the picture, the data, the MIME type and
// the file name are not part of it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/NSObject.h"

class UIImage;

class RLYItem : public NSObject {
    QD_CLASS(RLYItem, NSObject)
public:
    RLYItem() = default;

    // A link (type 1), with or without a title.
    static std::shared_ptr<RLYItem> URL(std::shared_ptr<NSURL> url);
    static std::shared_ptr<RLYItem> URLTitle(std::shared_ptr<NSURL> url, std::optional<std::string> title);
    // A picture (type 3).
    static std::shared_ptr<RLYItem> image(std::shared_ptr<UIImage> image);
    static std::shared_ptr<RLYItem> imageTitle(std::shared_ptr<UIImage> image, std::optional<std::string> title);
    // A text (type 2).
    static std::shared_ptr<RLYItem> text(std::string text);
    // A file (type 4).
    static std::shared_ptr<RLYItem> fileFilenameMimeTypeTitle(Bytes data, std::optional<std::string> filename,
                                                              std::optional<std::string> mimeType,
                                                              std::optional<std::string> title);

    int32_t shareType() const { return shareType_; }
    void setShareType(int32_t type) { shareType_ = type; }
    const std::shared_ptr<NSURL>& URL() const { return url_; }
    void setURL(std::shared_ptr<NSURL> url) { url_ = std::move(url); }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::optional<std::string>& text() const { return text_; }
    void setText(std::optional<std::string> text) { text_ = std::move(text); }
    const std::optional<std::string>& tags() const { return tags_; }
    void setTags(std::optional<std::string> tags) { tags_ = std::move(tags); }
    const std::optional<Bytes>& data() const { return data_; }
    void setData(std::optional<Bytes> data) { data_ = std::move(data); }
    const std::optional<std::string>& mimeType() const { return mimeType_; }
    void setMimeType(std::optional<std::string> mimeType) { mimeType_ = std::move(mimeType); }
    const std::optional<std::string>& filename() const { return filename_; }
    void setFilename(std::optional<std::string> filename) { filename_ = std::move(filename); }
    // Extra values by key (string → string, in the order they were first set); none
    // until the first value.
    const std::optional<Dictionary>& custom() const { return custom_; }
    void setCustom(std::optional<Dictionary> custom) { custom_ = std::move(custom); }

    // Stores the value, or removes the key when there is none.
    void setCustomValueForKey(const std::optional<std::string>& value, const std::string& key);
    std::optional<std::string> customValueForKey(const std::string& key) const;
    // YES only for the value "1".
    bool customBoolForSwitchKey(const std::string& key) const;

    Dictionary dictionaryRepresentation() const;
    // A new item from the dictionary form. Values of the wrong kind are left out; the
    // URL text is escaped again where a URL does not allow a character.
    static std::shared_ptr<RLYItem> itemFromDictionary(const Dictionary& dictionary);

private:
    int32_t shareType_ = RLYShareTypeUndefined;
    std::shared_ptr<NSURL> url_;
    std::shared_ptr<UIImage> image_;
    std::optional<std::string> title_;
    std::optional<std::string> text_;
    std::optional<std::string> tags_;
    std::optional<Bytes> data_;
    std::optional<std::string> mimeType_;
    std::optional<std::string> filename_;
    std::optional<Dictionary> custom_;
};
