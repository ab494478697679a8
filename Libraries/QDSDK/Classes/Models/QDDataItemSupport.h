// Small helpers shared by the marketplace's data items: texts that may be absent,
// flags on the wire, money texts, the "key:value;key:value" attribute strings and the
// marketplace hosts of the configuration.
//
// Texts of the data items are QDText: nil (std::nullopt) when the server did not send
// the key, so "missing" and "empty" stay apart as the items' rules need.
//
// Money: every price is computed in double precision before it is written with
// "%0.2f", so that the cents are right for every amount a server can send.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Runtime/Value.h"

using QDText = std::optional<std::string>;

namespace QDDataItem {

// The text as a value (nil when absent), for formats and dictionaries.
Value textValue(const QDText& text);
// The text, or "" when absent.
const std::string& textOrEmpty(const QDText& text);
// A flag on the wire: only the text "true" counts.
inline bool isTrue(const QDText& text) { return text && *text == "true"; }
inline bool isEmpty(const QDText& text) { return !text || text->empty(); }
inline bool equals(const QDText& text, std::string_view other) { return text && *text == other; }
// The leading number of a text as the platform reads it; 0 when absent.
double doubleOf(const QDText& text);
int32_t intOf(const QDText& text);
// A text of a value: strings as they are, numbers by their decimal text; nil otherwise.
QDText textOf(const Value& value);
// Whether a text reads as an amount or an id on the wire: digits, then, when a fraction may
// follow, at most one "." with digits after it ("1999", "19.99"; not "", "-1", "1e3", "12元").
bool isDecimalAmount(std::string_view text, bool fraction);

// "%0.2f" of an amount.
std::string moneyString(double amount);
// The entries joined by a separator.
std::string joined(std::span<const std::string> parts, std::string_view separator);

// "key:value;key:value": empty parts are skipped, parts that do not split into exactly
// two pieces at ":" are ignored, a later key replaces an earlier one.
std::map<std::string, std::string> parseAttributes(const QDText& attributes);

// Addresses on the marketplace's hosts, which are deployment values
// ("serviceClient.<hostKey>" in the configuration): "http://" + host + path.
std::string marketplaceURL(std::string_view hostKey, std::string_view path);
inline constexpr std::string_view kItemSiteHost = "itemSiteHost";
inline constexpr std::string_view kMobileAuctionSiteHost = "mobileAuctionSiteHost";
inline constexpr std::string_view kPictureHost = "pictureHost";
inline constexpr std::string_view kShopLogoHost = "shopLogoHost";
// The domain of the mobile pictures that are served from "it"-prefixed hosts.
std::string mobilePictureDomainSuffix();

}  // namespace QDDataItem
