/*
 * Makes attributed strings from optional input, passing no input through as nullptr. It measures a
 * text with a framesetter built anew for each call.
 */
#include "Libraries/QDHollo/RichText/NSMutableAttributedString+Constructors.h"

#include <cmath>

#include "Platform/UIKit/CTFramesetter.h"

namespace Constructors {

std::shared_ptr<NSMutableAttributedString> attributedStringWithString(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    return std::make_shared<NSMutableAttributedString>(*text);
}

std::shared_ptr<NSMutableAttributedString> attributedStringWithAttributedString(
    const std::shared_ptr<const NSAttributedString>& text) {
    // The caller gets its own mutable copy, so later edits to it leave the original text as it
    // was.
    return text ? text->mutableCopy() : nullptr;
}

CGSize sizeConstrainedToSize(const NSAttributedString* text, CGSize size) {
    return sizeConstrainedToSizeFitRange(text, size, nullptr);
}

CGSize sizeConstrainedToSizeFitRange(const NSAttributedString* text, CGSize size, NSRange* fitRange) {
    if (!text) return CGSizeZero;
    auto framesetter = CTFramesetter::createWithAttributedString(*text);
    // A range of length 0 asks the framesetter to lay out the text up to its end.
    CGSize suggested = framesetter->suggestFrameSizeWithConstraints(NSMakeRange(0, 0), size, fitRange);
    // 100.3 becomes 101 and an exact 100 also becomes 101, so each dimension comes out whole and
    // at least one point above the suggestion.
    return {std::floor(suggested.width + 1), std::floor(suggested.height + 1)};
}

}  // namespace Constructors
