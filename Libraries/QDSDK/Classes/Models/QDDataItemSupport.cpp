/*
 * Turns the optional texts of data items into values, strings and numbers, checks and formats
 * amounts, splits "key:value" attribute strings and builds marketplace addresses from configured
 * hosts. Each function works on its own, and a nil text gives an empty, zero or nil result rather
 * than an error.
 */
#include "QDDataItemSupport.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/Configuration.h"

namespace QDDataItem {

Value textValue(const QDText& text) { return text ? Value(*text) : Value(); }

const std::string& textOrEmpty(const QDText& text) {
    // Static, so the returned reference stays valid after the call returns.
    static const std::string empty;
    return text ? *text : empty;
}

// A nil text reads as 0, the same as the text "0".
double doubleOf(const QDText& text) { return text ? text::leadingDouble(*text) : 0; }

int32_t intOf(const QDText& text) { return text ? Value(*text).intValue() : 0; }

QDText textOf(const Value& value) {
    if (value.isString() || value.isNumber()) return value.asString();
    // Objects count only when they carry a numeric value, and their description then gives the
    // text.
    if (value.isObject() && !value.object()->numericValue().isNil()) return value.description();
    return std::nullopt;
}

bool isDecimalAmount(std::string_view text, bool fraction) {
    size_t at = 0, digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
    // For "19.99" with a fraction, the digit loop stops at the "." with at=2, and the loop below
    // accepts "99". For "19.", the check at+1==size rejects it.
    if (digits == 0) return false;
    if (at == text.size()) return true;
    if (!fraction || text[at] != '.' || at + 1 == text.size()) return false;
    for (++at; at < text.size(); ++at)
        if (text[at] < '0' || text[at] > '9') return false;
    return true;
}

std::string moneyString(double amount) { return NSString::stringWithFormat("%0.2f", amount); }

std::string joined(std::span<const std::string> parts, std::string_view separator) {
    return NSString::componentsJoinedByString(parts, separator);
}

std::map<std::string, std::string> parseAttributes(const QDText& attributes) {
    std::map<std::string, std::string> out;
    if (!attributes) return out;
    // For "a:1;;b:2", the empty middle part is skipped. For "a:1:2", there are three pieces, so
    // the part is dropped.
    for (auto& part : NSString::componentsSeparatedByString(*attributes, ";")) {
        if (part.empty()) continue;
        auto pieces = NSString::componentsSeparatedByString(part, ":");
        if (pieces.size() != 2) continue;
        out[pieces[0]] = pieces[1];
    }
    return out;
}

std::string marketplaceURL(std::string_view hostKey, std::string_view path) {
    std::string key = "serviceClient." + std::string(hostKey);
    // The host is looked up in the configuration on every call, so nothing is cached here.
    return "http://" + Configuration::stringForKeyPath(key) + std::string(path);
}

std::string mobilePictureDomainSuffix() {
    return Configuration::stringForKeyPath("serviceClient.mobilePictureDomainSuffix");
}

}  // namespace QDDataItem
