// Parsers of the texts that page documents write for colours, fonts and version
// numbers, and the version gates of page objects.
//
// Colours: the names "black", "darkGray", "lightGray", "white", "gray", "red", "green",
// "blue", "cyan", "yellow", "magenta", "orange", "purple", "brown" and "clear", or
// "rgba_R,G,B,A" (red, green and blue 0-255, alpha 0-1); anything else gives nil.
// Fonts: "bold_15" is the bold system font of 15 points, "14" the regular one of 14; a
// text without a number gives a font of size 0.
//
// Version gates: a bound whose text reads as the version number 0 (absent, empty, "0",
// no leading number) is no bound; any other bound is compared with the page kit version
// (2.0) or the application version (the main bundle's "CFBundleVersion") component by
// component as versions (QDVersion), so 1.10 is later than 1.9 and 2 equals 2.0.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/Runtime/Value.h"

class UIColor;
class UIFont;

class QDPageUtil {
public:
    QDPageUtil() = delete;

    // The version of the page kit that gates compare with.
    static constexpr std::string_view kPageKitVersion = "2.0";

    static std::shared_ptr<UIColor> colorFromString(std::string_view text);
    static std::shared_ptr<UIFont> fontFromString(std::string_view text);
    // 0 for an absent or empty text; without a "." the text read as a decimal number;
    // with one, every "." after the first is dropped before reading (2.1.3 gives 2.13),
    // unless the first "." ends the text.
    static float versionNumberFromString(std::string_view text);

    // YES for a JSON object or nil: what the JSON-object fields of page objects take.
    static bool isJSONObjectOrNil(const Value& value) { return value.isNil() || value.isDictionary(); }

    // The same attribute object (by identity), or both nil.
    static bool isSameJSONObject(const Value& a, const Value& b);

    // The length a declared "_width" or "_height" gives: the context length for the
    // text "fill_parent", else the value read as a number (0 for none or no number).
    static double declaredLength(const Value& declared, double contextLength);
    // YES for the text "fill_parent".
    static bool isFillParent(const Value& declared);

    // The whole part of a number as a JSON integer (0 for one that is not finite; clamped
    // to the 32-bit range).
    static Value wholeNumber(double number);

    // An attribute object of the members in order, ending before the first member
    // whose value is nil.
    static Value attributesUpToFirstMissing(std::initializer_list<std::pair<std::string_view, Value>> members);

    // The main bundle's "CFBundleVersion" ("" when it has none).
    static std::string applicationVersion();
    // YES when a lowest version is given and `version` is below it.
    static bool isBelowMinimumVersion(std::string_view version, std::string_view minimum);
    // YES when a highest version is given and `version` is above it.
    static bool isAboveMaximumVersion(std::string_view version, std::string_view maximum);
};
