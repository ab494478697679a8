/*
 * Builds share items and converts them to and from the dictionary form that the offline queue
 * stores. Each factory sets a share type and only the fields that type uses.
 * dictionaryRepresentation writes only the fields that are set. itemFromDictionary reads back only
 * values of the expected kind, so a round trip drops the picture, data, MIME type and file name.
 * Custom values survive only as strings.
 */
#include "Libraries/QDRelayer/Relayer/Core/RLYItem.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(RLYItem)

std::shared_ptr<RLYItem> RLYItem::URL(std::shared_ptr<NSURL> url) { return URLTitle(std::move(url), std::nullopt); }

std::shared_ptr<RLYItem> RLYItem::URLTitle(std::shared_ptr<NSURL> url, std::optional<std::string> title) {
    auto item = std::make_shared<RLYItem>();
    item->shareType_ = RLYShareTypeURL;
    item->url_ = std::move(url);
    item->title_ = std::move(title);
    return item;
}

std::shared_ptr<RLYItem> RLYItem::image(std::shared_ptr<UIImage> image) { return imageTitle(std::move(image), std::nullopt); }

std::shared_ptr<RLYItem> RLYItem::imageTitle(std::shared_ptr<UIImage> image, std::optional<std::string> title) {
    auto item = std::make_shared<RLYItem>();
    item->shareType_ = RLYShareTypeImage;
    item->image_ = std::move(image);
    item->title_ = std::move(title);
    return item;
}

std::shared_ptr<RLYItem> RLYItem::text(std::string text) {
    auto item = std::make_shared<RLYItem>();
    item->shareType_ = RLYShareTypeText;
    item->text_ = std::move(text);
    return item;
}

std::shared_ptr<RLYItem> RLYItem::fileFilenameMimeTypeTitle(Bytes data, std::optional<std::string> filename,
                                                            std::optional<std::string> mimeType,
                                                            std::optional<std::string> title) {
    auto item = std::make_shared<RLYItem>();
    item->shareType_ = RLYShareTypeFile;
    item->data_ = std::move(data);
    item->filename_ = std::move(filename);
    item->mimeType_ = std::move(mimeType);
    item->title_ = std::move(title);
    return item;
}

void RLYItem::setCustomValueForKey(const std::optional<std::string>& value, const std::string& key) {
    // The dictionary is created even when the call only removes a key. From then on custom() is
    // present, possibly empty, and dictionaryRepresentation writes an empty "custom".
    if (!custom_) custom_.emplace();
    if (value) custom_->set(key, Value(*value));
    else custom_->remove(key);
}

std::optional<std::string> RLYItem::customValueForKey(const std::string& key) const {
    if (!custom_) return std::nullopt;
    const Value* value = custom_->find(key);
    // A non-string value, which setCustom can store, reads as nothing rather than being converted.
    if (!value || !value->isString()) return std::nullopt;
    return value->stringValue();
}

// Nothing, "true" or "YES" all give NO, because only the exact string "1" counts.
bool RLYItem::customBoolForSwitchKey(const std::string& key) const { return customValueForKey(key) == "1"; }

Dictionary RLYItem::dictionaryRepresentation() const {
    Dictionary out;
    out.set("shareType", Value(int64_t(shareType_)));
    if (custom_) out.set("custom", Value(Dictionary(*custom_)));
    if (url_) {
        const std::string& absolute = url_->absoluteString();
        // The URL is stored unescaped, so "a%20b" becomes "a b"; if replacing the escapes fails,
        // the absolute string is kept as it is.
        out.set("URL", Value(NSString::stringByReplacingPercentEscapesUsingEncoding(absolute, NSUTF8StringEncoding)
                                 .value_or(absolute)));
    }
    if (title_) out.set("title", Value(*title_));
    if (text_) out.set("text", Value(*text_));
    if (tags_) out.set("tags", Value(*tags_));
    return out;
}

std::shared_ptr<RLYItem> RLYItem::itemFromDictionary(const Dictionary& dictionary) {
    auto item = std::make_shared<RLYItem>();
    // The number is taken as it stands and is not checked against the known share types.
    item->shareType_ = dictionary.get("shareType").intValue();
    Value url = dictionary.get("URL");
    if (url.isString())
        item->url_ = NSURL::URLWithString(
            NSString::stringByAddingPercentEscapesUsingEncoding(url.stringValue(), NSUTF8StringEncoding));
    auto text = [&](const char* key) -> std::optional<std::string> {
        Value value = dictionary.get(key);
        if (value.isString()) return value.stringValue();
        return std::nullopt;
    };
    item->title_ = text("title");
    item->text_ = text("text");
    item->tags_ = text("tags");
    Value custom = dictionary.get("custom");
    if (custom.isDictionary()) {
        item->custom_.emplace();
        // Non-string custom values are dropped here, which keeps custom string-only, as
        // customValueForKey expects.
        for (const auto& [key, value] : *custom.dictionaryPtr())
            if (value.isString()) item->custom_->set(key, value);
    }
    return item;
}
