/*
 * Builds the flight list's shared colours and small views, and turns raw answer values into
 * display text. numberOf is the one parser, sensiblePrice bounds what it returns, and priceText
 * and discountText format through them, returning "" for anything they reject.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"

#include <cmath>
#include <cstdlib>

#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace QDFlightListStyle {

// Levels run from 0 to 255; for example, 102 gives a white of 0.4.
std::shared_ptr<UIColor> grey(int level) { return UIColor::colorWithWhiteAlpha(level / 255.0, 1); }

std::shared_ptr<UIColor> priceColor() { return UIColor::colorWithRedGreenBlueAlpha(1, 68 / 255.0, 0, 1); }

std::shared_ptr<UIColor> timeColor() { return UIColor::colorWithRedGreenBlueAlpha(0, 130 / 255.0, 220 / 255.0, 1); }

std::shared_ptr<UILabel> label(const CGRect& frame, std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

std::shared_ptr<UIButton> badge(const CGRect& frame) {
    auto badge = std::make_shared<UIButton>(frame);
    badge->setBackgroundImageForState(UIImage::imageNamed("lessback"), UIControlStateNormal);
    badge->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    badge->titleLabel()->setFont(QDFont::fzltFontOfSize(12));
    badge->setUserInteractionEnabled(false);
    return badge;
}

bool fewSeatsLeft(const Value& leftNumber) {
    // Only the exact text "A" means plenty; "5" or 9 is few, and 10 is not.
    if (leftNumber.isString() && leftNumber.stringValue() == "A") return false;
    return leftNumber.integerValue() <= 9;
}

std::optional<double> numberOf(const Value& value) {
    if (value.isNumber()) {
        const double number = value.doubleValue();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (!value.isString()) return std::nullopt;
    const std::string& text = value.stringValue();
    // An empty text or one longer than 32 characters is rejected before parsing.
    if (text.empty() || text.size() > 32) return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (!end || *end != '\0' || end == text.c_str() || !std::isfinite(number)) return std::nullopt;
    return number;
}

std::optional<double> sensiblePrice(const Value& price) {
    auto number = numberOf(price);
    // 0, negatives and anything above 1000000 are no price; 1000000 itself is one.
    if (!number || *number <= 0 || *number > kMaxFarePrice) return std::nullopt;
    return number;
}

std::string priceText(const Value& price) {
    return sensiblePrice(price) ? NSString::stringWithFormat("￥%@", price) : std::string();
}

std::string discountText(const Value& discount) {
    // A text of a few characters that is no number is the answer's own word for it.
    constexpr size_t kDiscountWordLength = 4;
    if (auto number = numberOf(discount)) {
        // 8.5 gives "8.5折" and 10 gives "全价"; 0, -1 and 12 give "".
        if (*number > 0 && *number < 10) return NSString::stringWithFormat("%.1f折", *number);
        return *number == 10 ? "全价" : "";
    }
    // Length is counted with NSString's length, so "全价" (2) passes, and a five-character word
    // gives "".
    if (discount.isString() && !discount.stringValue().empty() &&
        NSString::length(discount.stringValue()) <= kDiscountWordLength)
        return discount.stringValue();
    return "";
}

}  // namespace QDFlightListStyle
