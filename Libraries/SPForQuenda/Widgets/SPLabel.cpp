/*
 * Makes labels either from a style index into a fixed table of font sizes and colours, or from a
 * node value whose attributes set colours, alignment, visibility and line count. The stored lines_
 * then decides how heightWithConstrainedWidth measures. ctrl_value_set and transferString turn
 * incoming values and escaped strings into label text. Properties and selectors are registered by
 * name for runtime lookup.
 */
#include "SPLabel.h"

#include <iterator>

#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_REGISTER_CLASS(SPLabel, b) {
    b.property("lines", &SPLabel::lines, &SPLabel::setLines);
    b.property("fontSize", &SPLabel::fontSize, &SPLabel::setFontSize);
    b.property("isVisible", &SPLabel::isVisible, &SPLabel::setIsVisible);
    b.selector("refurbish", &SPLabel::refurbish);
    b.selector("bindData", &SPLabel::bindData);
}

namespace {

struct LabelStyle {
    double fontSize;
    int red, green, blue;
};

// Indexed by style number; each entry is a font size and an RGB colour passed to
// SPPub::colorWithRedGreenBlue.
constexpr LabelStyle kStyles[] = {
    {12, 238, 0, 0},   {12, 136, 136, 136}, {12, 102, 102, 102}, {12, 255, 255, 255}, {14, 102, 102, 102},
    {14, 136, 136, 136}, {14, 255, 255, 255}, {14, 0, 0, 0},       {14, 255, 71, 4},    {16, 102, 102, 102},
    {16, 0, 0, 0},     {18, 0, 0, 0},       {20, 0, 0, 0},
};

// The one-character text whose height gives a line of a label with a line count.
constexpr const char* kLineSample = "支";

}  // namespace

SPLabel::SPLabel(const CGRect& frame, int style) : UILabel(frame) {
    setBackgroundColor(UIColor::clearColor());
    applyStyle(style);
}

void SPLabel::applyStyle(int style) {
    // An out-of-range style keeps the platform's font and text colour, though the background has
    // already been made clear.
    if (style < 0 || style >= int(std::size(kStyles))) return;
    const LabelStyle& s = kStyles[style];
    setFont(UIFont::systemFontOfSize(s.fontSize));
    setTextColor(SPPub::colorWithRedGreenBlue(s.red, s.green, s.blue));
}

std::shared_ptr<SPLabel> SPLabel::initWithNode(const Value& node) {
    auto label = std::make_shared<SPLabel>();
    label->tagName_ = node["type"].asString();
    Value attributes = node["attrb"];
    // Without an attribute dictionary, the label keeps only its tag name.
    if (!attributes.isDictionary()) return label;
    label->attributes_ = attributes;
    label->uid_ = attributes["id"].asString();
    // An attribute that is missing leaves the platform's colour (a missing
    // background would otherwise read as black under black text).
    if (auto colour = attributes["fontColor"].asString()) label->setTextColor(SPPub::colorWithHexString(*colour));
    if (auto colour = attributes["bgColor"].asString()) label->setBackgroundColor(SPPub::colorWithHexString(*colour));
    label->setFont(UIFont::systemFontOfSize(kNodeFontSize));
    std::string gravity = attributes["gravity"].stringValue();
    if (gravity == "center" || gravity == "center_horizontal") label->setTextAlignment(UITextAlignmentCenter);
    else if (gravity == "right") label->setTextAlignment(UITextAlignmentRight);
    else label->setTextAlignment(UITextAlignmentLeft);
    if (attributes["visible"].stringValue() == "false") label->setHidden(true);
    Value lines = attributes["lines"];
    // A missing lines attribute gives -1, and 0 becomes 1. Then -1 or any count above 1 sets
    // numberOfLines to 0 so the text wraps freely, while 1 leaves numberOfLines as it was.
    label->lines_ = lines.isNil() ? -1 : lines.intValue();
    if (label->lines_ == 0) label->lines_ = 1;
    if (label->lines_ == -1 || label->lines_ > 1) label->setNumberOfLines(0);
    return label;
}

void SPLabel::setHidden(bool hidden) {
    // Alpha drops to 0 and animates back to 1 over kFadeInDuration, whether the label is shown or
    // hidden.
    setAlpha(0);
    UILabel::setHidden(hidden);
    UIView::animateWithDurationAnimations(kFadeInDuration, [this] { setAlpha(1.0); });
}

void SPLabel::setFontSize(int size) {
    fontSize_ = size;
    setFont(UIFont::systemFontOfSize(size));
}

void SPLabel::setLines(int lines) {
    lines_ = lines;
    setNumberOfLines(lines);
}

void SPLabel::setIsVisible(bool visible) {
    isVisible_ = visible;
    // Goes through setHidden, so visibility changes also fade.
    setHidden(!visible);
}

void SPLabel::ctrl_value_set(const Value& value) {
    if (auto* s = value.stringPtr()) {
        setText(*s);
    } else if (value.isArray()) {
        std::string joined;
        for (size_t i = 0; i < value.count(); ++i) {
            Value element = value[i];
            // Only string elements are joined, each followed by a newline: ["a", 3, "b"] gives
            // "a", newline, "b", newline. Values that are neither a string nor an array leave the
            // text unchanged.
            if (auto* line = element.stringPtr()) joined += *line + "\n";
        }
        setText(joined);
    }
}

std::optional<std::string> SPLabel::getValue(const std::optional<std::string>& text) {
    // Missing and empty text both yield no value, never an empty string.
    if (!text || text->empty()) return std::nullopt;
    return transferString(*text);
}

std::string SPLabel::transferString(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 == text.size()) break;  // a trailing backslash alone
        char next = text[++i];
        // An escape other than n or a backslash drops both the backslash and the next character,
        // so a\tb gives ab. A non-ASCII character after the backslash is dropped along with its
        // continuation bytes.
        if (next == 'n') out += '\n';
        else if (next == '\\') out += '\\';
        else if (static_cast<unsigned char>(next) >= 0x80)
            // The dropped character is a whole character, not one byte of it.
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

int SPLabel::heightWithConstrainedWidth(int width) const {
    // With a fixed line count, the height is the sample character's height times that count, such
    // as 17 times 3 giving 51, whatever the width or text.
    if (lines_ > 0) return int(sizeWithFont(kLineSample, *font()).height * lines_);
    if (text().empty()) return 0;
    // Otherwise the text wraps within the given width, up to kMeasureHeight.
    return int(sizeWithFontConstrainedToSize(text(), *font(), CGSizeMake(width, kMeasureHeight)).height);
}
