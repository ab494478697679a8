/*
 * Turns plain text into an attributed string in which each emoticon symbol that has a static
 * picture becomes one clear placeholder character whose run delegate reserves room for the
 * picture. Each replaced symbol is recorded as an image info holding the picture, the
 * placeholder's location in the result and length 1. Callers read imageInfos() after parsing, as
 * the label does. All other text goes out in plain runs in textFont().
 */
#include "Libraries/QDHollo/RichText/SLRichTextParser.h"

#include <algorithm>
#include <cstdlib>

#include "Libraries/QDHollo/Emoticon/EmoticonFactory.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/CTRunDelegate.h"
#include "Platform/UIKit/NSMutableAttributedString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(SLRichTextParser, b) {
    b.property("fontName", &SLRichTextParser::fontName, &SLRichTextParser::setFontName);
    b.property("fontSize", &SLRichTextParser::fontSize, &SLRichTextParser::setFontSize);
}

SLRichTextParser::SLRichTextParser() {
    auto system = UIFont::systemFontOfSize(kDefaultFontSize);
    // If there is no system font, the name falls back to Helvetica.
    fontName_ = system ? system->fontName() : "Helvetica";
}

std::shared_ptr<UIFont> SLRichTextParser::textFont() const {
    auto font = UIFont::fontWithNameSize(fontName_, fontSize_);
    // An unknown font name falls back to the system font at the same size.
    return font ? font : UIFont::systemFontOfSize(fontSize_);
}

std::shared_ptr<NSAttributedString> SLRichTextParser::emoticonPlaceholder() {
    Dictionary attributes;
    // The run delegate's fixed ascent, descent and width make the layout reserve the picture's
    // room; the clear colour hides the dot.
    attributes.set(kCTRunDelegateAttributeName,
                   Value(CTRunDelegate::create(kEmoticonAscent, kEmoticonDescent, kEmoticonWidth)));
    attributes.set(kCTForegroundColorAttributeName, Value(UIColor::clearColor()));
    return std::make_shared<NSAttributedString>(".", std::move(attributes));
}

std::shared_ptr<NSMutableAttributedString> SLRichTextParser::mutableAttributedStringFromString(const std::string& text) {
    auto result = std::make_shared<NSMutableAttributedString>();
    Dictionary found;
    // found maps positions, held as decimal strings, to the symbols matched there.
    EmoticonFactory::matchEmotionsResult(text, found);
    auto appendPlain = [&](const std::string& part) {
        if (part.empty()) return;
        Dictionary attributes;
        attributes.set(kCTFontAttributeName, Value(textFont()));
        result->appendAttributedString(NSAttributedString(part, std::move(attributes)));
    };
    // No emoticons: one plain run, and imageInfos_ is not cleared.
    if (found.empty()) {
        appendPlain(text);
        return result;
    }

    imageInfos_.clear();
    std::vector<std::pair<size_t, std::string>> matches;
    for (const auto& [position, symbol] : found)
        matches.emplace_back(std::strtoull(position.c_str(), nullptr, 10), symbol.stringValue());
    // Sorted numerically, so the output follows the text whatever order the dictionary gives.
    std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const size_t length = NSString::length(text);
    size_t cursor = 0;
    for (const auto& [position, symbol] : matches) {
        // The plain text between the cursor and this match goes out first.
        if (position > cursor) appendPlain(NSString::substringWithRange(text, NSMakeRange(cursor, position - cursor)));
        auto entry = EmoticonFactory::getEmoticonInfoByEmoticonWithType(symbol, EmoticonFactory::kStaticEmoticonType);
        auto image = entry ? EmoticonFactory::getEmoticonImageWithType(entry->fileName(),
                                                                       EmoticonFactory::kStaticEmoticonType)
                           : nullptr;
        if (image) {
            // The location is the placeholder's index in the result, not in the source text.
            imageInfos_.push_back({image, result->length(), 1});
            result->appendAttributedString(*emoticonPlaceholder());
            cursor = position + NSString::length(symbol);
        } else {
            // Without a picture the symbol goes out with the next stretch of text.
            cursor = std::max(cursor, position);
        }
    }
    // Whatever follows the last replaced symbol goes out as plain text.
    if (cursor < length) appendPlain(NSString::substringFromIndex(text, cursor));
    return result;
}
