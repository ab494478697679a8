// Making attributed texts, and measuring them as the text layout lays them out.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/UIKit/NSMutableAttributedString.h"

namespace Constructors {

// A text without attributes; nullptr for no text.
std::shared_ptr<NSMutableAttributedString> attributedStringWithString(const std::optional<std::string>& text);
// A mutable copy; nullptr for no text.
std::shared_ptr<NSMutableAttributedString> attributedStringWithAttributedString(
    const std::shared_ptr<const NSAttributedString>& text);

// The size the layout suggests for the whole text within the size (no frame
// attributes), each dimension made floor(value + 1); the zero size for no text.
CGSize sizeConstrainedToSize(const NSAttributedString* text, CGSize size);
// The same; fitRange (when given) receives the range that fits.
CGSize sizeConstrainedToSizeFitRange(const NSAttributedString* text, CGSize size, NSRange* fitRange);

}  // namespace Constructors
