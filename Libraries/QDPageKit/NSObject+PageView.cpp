/*
 * Applies a page document's attribute dictionary to a live object through key-value setters.
 * initialWithJSON walks the members and filters them by their "*" and "_" prefixes against the
 * receiver's kind. It converts text values with normalizeValueForKey, turns nested class objects
 * into objects through NSDictionaryPageView and NSArrayPageView, links page-kit children to the
 * receiver, and then sets each property. Layouts with an unloaded data URL are deferred instead,
 * and view items and layouts keep the raw attributes afterwards.
 */
#include "Libraries/QDPageKit/NSObject+PageView.h"

#include <array>

#include "Libraries/QDPageKit/NSArray+PageView.h"
#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDNeedSetDashAttributesProtocol.h"
#include "Libraries/QDPageKit/QDPageUtil.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Style/FourBorderStyle.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGeometryStrings.h"
#include "Platform/UIKit/UIImage.h"

namespace {

template <size_t N>
bool isOneOfPageKeys(std::string_view key, const std::array<std::string_view, N>& keys) {
    // A linear search; each key list holds only a few entries.
    for (std::string_view k : keys)
        if (k == key) return true;
    return false;
}

constexpr std::array<std::string_view, 8> kPageColorKeys = {
    "backgroundColor",  "_backgroundColor",     "color",       "textColor",
    "highlightedColor", "highlightedTextColor", "shadowColor", "deleteLineColor"};
// These names become colours only on an object whose class is exactly FourBorderStyle (see
// normalizeValueForKey).
constexpr std::array<std::string_view, 4> kPageBorderColorKeys = {"voz", "left", "bottom", "right"};
constexpr std::array<std::string_view, 3> kPageInsetKeys = {"margin", "padding", "inset"};
constexpr std::array<std::string_view, 5> kPageSizeKeys = {"minSize", "shadowOffset", "size", "_size", "pointSize"};
constexpr std::array<std::string_view, 3> kPageImageKeys = {"backgroundImage", "image", "highlightedImage"};

void linkPageParent(const Value& value, NSObject& parent) {
    // Only elements that take dash attributes get a parent. A single value, or each element of an
    // array, is checked; nested arrays are not descended into.
    auto link = [&](const Value& element) {
        if (auto* child = dynamic_cast<QDNeedSetDashAttributesProtocol*>(element.object().get()))
            child->setParentItem(&parent);
    };
    if (auto& array = value.arrayPtr())
        for (const Value& element : *array) link(element);
    else
        link(value);
}

}  // namespace

namespace NSObjectPageView {

void initialWithJSON(NSObject& receiver, const Value& attributes) {
    auto& dictionary = attributes.dictionaryPtr();
    if (!dictionary) return;
    if (auto* layout = dynamic_cast<QDLayout*>(&receiver)) {
        const Value dataURL = dictionary->get("_dataURL");
        // A layout whose content comes from a URL stores the whole definition and returns before
        // any member is set. Once its data is loaded, the same call applies the members normally.
        if (dataURL.isString() && !dataURL.stringValue().empty() && !layout->isDataLoaded()) {
            layout->setLayoutContent(attributes);
            layout->setDataURL(dataURL.stringValue());
            return;
        }
    }
    // Dash keys go only to page-kit objects and plain keys only to other objects; a key of the
    // wrong kind for the receiver is skipped.
    const bool dashReceiver = dynamic_cast<QDNeedSetDashAttributesProtocol*>(&receiver) != nullptr;
    const auto keep = dictionary;  // the members stay alive while setters run
    for (const auto& [memberKey, memberValue] : keep->entries()) {
        if (memberValue.isNull()) continue;
        std::string_view key = memberKey;
        const bool raw = key.starts_with('*');
        // The "*" is stripped first, so "*_key" is a raw dash key.
        if (raw) key.remove_prefix(1);
        const bool dash = key.starts_with('_');
        if (dash != dashReceiver) continue;
        Value value = memberValue;
        if (!raw) {
            auto normalized = normalizeValueForKey(receiver, value, key);
            // A value the key cannot use drops this member only.
            if (!normalized) continue;
            value = std::move(*normalized);
            // A "style" value is already an object here. Any other dictionary becomes toObject's
            // result, which is empty when it is not a valid class object.
            if (auto& object = value.dictionaryPtr()) value = Value(NSDictionaryPageView::toObject(*object));
            else if (auto& array = value.arrayPtr()) value = Value(NSArrayPageView::toObjectArray(*array));
        }
        // Raw values are linked as well, so any page-kit object a raw value holds also gets this
        // parent.
        linkPageParent(value, receiver);
        try {
            // A dash key sets the property without its underscore; for example, "_size" sets size.
            receiver.setValueForKey(value, dash ? key.substr(1) : key);
        } catch (...) {
            // A setter that fails loses this member only.
        }
    }
    // This runs after all members have been handled, so the stored attributes are the full
    // definition, including members that were skipped.
    if (auto* item = dynamic_cast<QDViewItem*>(&receiver)) item->setViewAttributes(attributes);
    else if (auto* layout = dynamic_cast<QDLayout*>(&receiver)) layout->setViewAttributes(attributes);
}

std::optional<Value> normalizeValueForKey(const NSObject& receiver, const Value& value, std::string_view key) {
    // The checks run in order: style, colour, font, inset, size, image. A key in none of the lists
    // is returned unchanged, whatever kind its value is.
    if (key == "style") {
        auto& object = value.dictionaryPtr();
        if (!object) return std::nullopt;
        return Value(NSDictionaryPageView::toObject(*object));
    }
    const bool colorKey =
        isOneOfPageKeys(key, kPageColorKeys) ||
        (isOneOfPageKeys(key, kPageBorderColorKeys) && receiver.isMemberOfClass(FourBorderStyle::staticClass()));
    const bool fontKey = key == "font";
    const bool insetKey = isOneOfPageKeys(key, kPageInsetKeys);
    const bool sizeKey = isOneOfPageKeys(key, kPageSizeKeys);
    const bool imageKey = isOneOfPageKeys(key, kPageImageKeys);
    if (!colorKey && !fontKey && !insetKey && !sizeKey && !imageKey) return value;
    // A listed key with a non-string value cannot be used, and the member is skipped.
    if (!value.isString()) return std::nullopt;
    const std::string& text = value.stringValue();
    if (colorKey) return Value(QDPageUtil::colorFromString(text));
    if (fontKey) return Value(QDPageUtil::fontFromString(text));
    if (insetKey) return Value(NSValue::valueWithUIEdgeInsets(UIEdgeInsetsFromString(text)));
    if (sizeKey) return Value(NSValue::valueWithCGSize(CGSizeFromString(text)));
    // Only image keys remain, and their image is the URL cache's answer for the text.
    return Value(URLImageResponse::cachedImageForURL(text));
}

}  // namespace NSObjectPageView
