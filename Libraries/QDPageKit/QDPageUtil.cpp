/*
 * Reads the texts that page documents use for colours, fonts and version numbers, and answers
 * small questions about declared values: lengths, whole numbers, attribute objects and whether two
 * JSON objects are the same one. Each parser reads the leading number of a text through
 * text::leadingDouble. The version gates use that numeric reading only to tell whether a bound is
 * given, and leave the ordering itself to QDVersion.
 */
#include "Libraries/QDPageKit/QDPageUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "Libraries/QDUtility/QDVersion.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"

namespace {

constexpr std::string_view kPageColorPrefix = "rgba_";
constexpr std::string_view kPageBoldFontPrefix = "bold_";
constexpr std::string_view kPageFillParent = "fill_parent";

// A linear search of the fixed table by exact, case-sensitive name, so "Black" gives nil and falls
// through to the "rgba_" form.
std::shared_ptr<UIColor> namedPageColor(std::string_view name) {
    using Maker = std::shared_ptr<UIColor> (*)();
    static const std::pair<std::string_view, Maker> kNamedPageColors[] = {
        {"black", &UIColor::blackColor},   {"darkGray", &UIColor::darkGrayColor}, {"lightGray", &UIColor::lightGrayColor},
        {"white", &UIColor::whiteColor},   {"gray", &UIColor::grayColor},         {"red", &UIColor::redColor},
        {"green", &UIColor::greenColor},   {"blue", &UIColor::blueColor},         {"cyan", &UIColor::cyanColor},
        {"yellow", &UIColor::yellowColor}, {"magenta", &UIColor::magentaColor},   {"orange", &UIColor::orangeColor},
        {"purple", &UIColor::purpleColor}, {"brown", &UIColor::brownColor},       {"clear", &UIColor::clearColor},
    };
    for (auto& [colorName, make] : kNamedPageColors)
        if (colorName == name) return make();
    return nullptr;
}

}  // namespace

std::shared_ptr<UIColor> QDPageUtil::colorFromString(std::string_view text) {
    if (auto named = namedPageColor(text)) return named;
    if (!text.starts_with(kPageColorPrefix)) return nullptr;
    // Every "rgba_" in the text is removed, not only the prefix, and what remains is split at
    // commas.
    const std::string rest = NSString::stringByReplacingOccurrencesOfString(text, kPageColorPrefix, "");
    double parts[4];
    size_t count = 0, from = 0;
    // The check before each read stops at a fifth part, so "rgba_1,2,3,4,5" gives nil, and fewer
    // than four parts fail after the loop. The last part runs to the end of the text because comma
    // is npos there.
    while (true) {
        const size_t comma = rest.find(',', from);
        if (count == 4) return nullptr;
        parts[count++] = text::leadingDouble(std::string_view(rest).substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    if (count != 4) return nullptr;
    // Only the colour channels are divided by 255: "rgba_255,128,0,0.5" gives red 1, green about
    // 0.50, blue 0 and alpha 0.5.
    return UIColor::colorWithRedGreenBlueAlpha(parts[0] / 255, parts[1] / 255, parts[2] / 255, parts[3]);
}

std::shared_ptr<UIFont> QDPageUtil::fontFromString(std::string_view text) {
    // The size is read after "bold_" is dropped. Zero, negative and non-finite sizes all take the
    // fallback below.
    const bool bold = text.starts_with(kPageBoldFontPrefix);
    const double size =
        text::leadingDouble(bold ? NSString::stringByReplacingOccurrencesOfString(text, kPageBoldFontPrefix, "")
                                 : std::string(text));
    if (std::isfinite(size) && size > 0) return bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size);
    // The platform answers its default size for 0; a text without a size gives exactly 0.
    auto font = (bold ? UIFont::boldSystemFontOfSize : UIFont::systemFontOfSize)(UIFont::systemFontSize());
    return font ? font->fontWithSize(0) : nullptr;
}

float QDPageUtil::versionNumberFromString(std::string_view text) {
    if (text.empty()) return 0;
    const size_t dot = text.find('.');
    // "3." reads as 3 and "1.10" as 1.1, so this number cannot order versions and serves the gates
    // only to test whether a bound is present.
    if (dot == std::string_view::npos || dot + 1 == text.size()) return float(text::leadingDouble(text));
    std::string joined(text.substr(0, dot + 1));
    joined += NSString::stringByReplacingOccurrencesOfString(text.substr(dot + 1), ".", "");
    return float(text::leadingDouble(joined));
}

std::string QDPageUtil::applicationVersion() {
    auto bundle = NSBundle::mainBundle();
    // With no bundle, or a value that is not a string, the answer is "".
    return bundle ? bundle->objectForInfoDictionaryKey("CFBundleVersion").asString().value_or("") : std::string();
}

bool QDPageUtil::isBelowMinimumVersion(std::string_view version, std::string_view minimum) {
    // A bound that reads as 0 turns the gate off whatever version is passed, so a minimum of "0"
    // never rejects.
    return versionNumberFromString(minimum) != 0 && QDVersion::compare(version, minimum) == NSOrderedAscending;
}

bool QDPageUtil::isAboveMaximumVersion(std::string_view version, std::string_view maximum) {
    return versionNumberFromString(maximum) != 0 && QDVersion::compare(version, maximum) == NSOrderedDescending;
}

bool QDPageUtil::isSameJSONObject(const Value& a, const Value& b) {
    if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
    // Dictionaries compare by their storage pointer, so two objects with equal contents from
    // separate parses are not the same one. Non-nil values that are not dictionaries never match.
    return a.isDictionary() && b.isDictionary() && a.dictionaryPtr() == b.dictionaryPtr();
}

bool QDPageUtil::isFillParent(const Value& declared) {
    return declared.isString() && declared.stringValue() == kPageFillParent;
}

double QDPageUtil::declaredLength(const Value& declared, double contextLength) {
    if (isFillParent(declared)) return contextLength;
    const double length = declared.doubleValue();
    // A declared value that reads as NaN or infinity gives a length of 0.
    return std::isfinite(length) ? length : 0;
}

Value QDPageUtil::wholeNumber(double number) {
    if (!std::isfinite(number)) return Value(int64_t(0));
    // The cast truncates toward zero after clamping: 3.9 gives 3, -3.9 gives -3 and 1e12 gives
    // 2147483647.
    return Value(int64_t(std::clamp<double>(number, INT32_MIN, INT32_MAX)));
}

Value QDPageUtil::attributesUpToFirstMissing(std::initializer_list<std::pair<std::string_view, Value>> members) {
    Dictionary attributes;
    for (auto& [key, value] : members) {
        // Members after the first nil are dropped even when they are set: {a:1, b:nil, c:2} gives
        // {a:1}.
        if (value.isNil()) break;
        attributes.set(std::string(key), value);
    }
    return Value(std::move(attributes));
}
