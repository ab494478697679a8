/*
 * Answers a promotion's prices from two sources: promPrice, kept in cents, and a "price_range"
 * entry in the attribute text. The attribute text is parsed into a map once, and priceRange and
 * lowerPriceOfRange both read that map. priceRange prefers the range and falls back to promPrice,
 * while lowerPriceOfRange prefers promPrice and falls back to the range's lower end.
 */
#include "QDWapPromotionInfo.h"

#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDWapPromotionInfo, promId, policyId, attributes, promPrice)

const std::map<std::string, std::string>& QDWapPromotionInfo::attributesDict() const {
    // The cache is mutable so a const call can fill it, and once filled it is not rebuilt from
    // attributes.
    if (!attributesDict_) attributesDict_ = QDDataItem::parseAttributes(attributes);
    return *attributesDict_;
}

std::string QDWapPromotionInfo::priceRange() const {
    const auto& attributes = attributesDict();
    auto range = attributes.find("price_range");
    // Example: promPrice "3000" gives 30 yuan before formatting.
    if (range == attributes.end()) return QDDataItem::moneyString(QDDataItem::doubleOf(promPrice) / 100.0);
    std::string text = range->second;
    if (NSString::containsString(text, "-")) {
        auto pieces = NSString::componentsSeparatedByString(text, "-");
        if (pieces.size() == 2) {
            double low = text::leadingDouble(pieces[0]), high = text::leadingDouble(pieces[1]);
            // "30-30" collapses to a single money string, while "30-50" keeps its text and becomes
            // "30~50" at the return.
            if (low == high) text = QDDataItem::moneyString(low);
        }
    }
    return NSString::stringByReplacingOccurrencesOfString(text, "-", "~");
}

double QDWapPromotionInfo::promotionPrice() const {
    return QDDataItem::isEmpty(promPrice) ? 0 : QDDataItem::doubleOf(promPrice) / 100.0;
}

QDText QDWapPromotionInfo::lowerPriceOfRange() const {
    if (!QDDataItem::isEmpty(promPrice)) return QDDataItem::moneyString(promotionPrice());
    const auto& attributes = attributesDict();
    auto range = attributes.find("price_range");
    if (range == attributes.end()) return std::nullopt;
    auto pieces = NSString::componentsSeparatedByString(range->second, "-");
    // For "12-20" the lower end 12 is formatted; the empty check avoids indexing a split with no
    // pieces.
    return QDDataItem::moneyString(text::leadingDouble(pieces.empty() ? std::string() : pieces[0]));
}
