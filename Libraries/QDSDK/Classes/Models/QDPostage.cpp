/*
 * Builds the postage modes an item can be shipped by, either from the item's own fees or from a
 * seller's template and its destination modes. A template is resolved per division code. For each
 * of the three modes, in kModes order, that the template prices, a destination mode whose dests
 * contain the province code is reused. Otherwise a fresh mode is made through the JSON model path
 * from the template's price and increase. The matching folds away case and diacritics with ICU.
 * Other members map mode types to display names and to the mobile site's ids.
 */
#include "QDPostage.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "Libraries/QDSDK/Classes/Models/QDItem.h"
#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDPostageMode, postage_id, id, type, dests, price, increase)
QD_PROPERTIES(QDPostage, postage_id, name, memo, created, modified, post_price, post_increase, express_price,
              express_increase, ems_price, ems_increase, postage_modes)

namespace {

// Every list built here follows this mode order. postageModesForDivision pairs its fees array with
// it by index, so both must stay in the same order.
constexpr const char* kModes[] = {"express", "ems", "post"};

// Case and diacritics folded away, for "contains[cd]".
icu::UnicodeString folded(std::string_view text) {
    // NFD splits accented letters into a base letter plus a combining mark, the marks are dropped,
    // and then the case is folded: "É" becomes "e". If the normalizer fails, the undecomposed text
    // is used.
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString decomposed = nfd->normalize(u, status);
        if (U_SUCCESS(status)) u = decomposed;
    }
    icu::UnicodeString out;
    for (int32_t i = 0; i < u.length();) {
        // Walks by code point: char32At and U16_LENGTH step over a surrogate pair as one
        // character.
        UChar32 c = u.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) != U_NON_SPACING_MARK) out.append(c);
    }
    out.foldCase();
    return out;
}

bool containsFolded(const QDText& text, const std::string& needle) {
    // An absent text or an empty needle matches nothing. This is how a division code too short for
    // a province matches no destination mode.
    if (!text || needle.empty()) return false;
    return folded(*text).indexOf(folded(needle)) >= 0;
}

std::shared_ptr<QDPostageMode> makeMode(const QDText& price, const QDText& increase, const char* type) {
    // The mode is built from a dictionary through modelWithJSON, as if read from an answer. The
    // increase key is set only when present, so a mode made without one has no increase.
    Dictionary d;
    d.set("price", QDDataItem::textValue(price));
    if (increase) d.set("increase", Value(*increase));
    d.set("type", Value(type));
    return QDModel::modelWithJSON<QDPostageMode>(Value(std::move(d)));
}

}  // namespace

// ---------------------------------------------------------------- QDPostageMode

std::string QDPostageMode::wapModeIdForType(int32_t type) {
    // Types 0 and 1 keep their own digit; every unlisted type, 2 included, gives "2".
    switch (type) {
    case 0: return "0";
    case 1: return "1";
    case 3: return "7";
    case 4: return "3";
    case 5: return "4";
    case 6: return "5";
    default: return "2";
    }
}

std::string QDPostageMode::modeNameForType(const QDText& mode) {
    if (QDDataItem::equals(mode, "express")) return "快递";
    if (QDDataItem::equals(mode, "ems")) return "EMS";
    if (QDDataItem::equals(mode, "post")) return "平邮";
    return "运费";
}

QDText QDPostageMode::modeName() const {
    // Unlike modeNameForType, an unknown or absent type gives no name instead of the generic "运费".
    if (QDDataItem::equals(type, "express") || QDDataItem::equals(type, "ems") || QDDataItem::equals(type, "post"))
        return modeNameForType(type);
    return std::nullopt;
}

std::string QDPostageMode::postageString() const {
    const std::string& p = QDDataItem::textOrEmpty(price);
    // Example: price "10" with increase "5" gives "首件10元, 加件5元", while an increase of "0" or none
    // gives "10元". An absent price leaves just "元".
    if (increase && QDDataItem::doubleOf(increase) > 0) return NSString::stringWithFormat("首件%@元, 加件%@元", p, *increase);
    return NSString::stringWithFormat("%@元", p);
}

std::string QDPostageMode::wapModeId() const {
    std::string key = QDDataItem::textOrEmpty(type);
    // A plain "express" that belongs to a template (postage_id present) is treated as
    // "express_tpl" and gives "4" instead of "2".
    if (key == "express" && postage_id) key = "express_tpl";
    if (key == "express_tpl") return "4";
    if (key == "express") return "2";
    if (key == "ems") return "7";
    if (key == "post") return "1";
    return "0";
}

// ---------------------------------------------------------------- QDPostage

Class QDPostage::classForKey(std::string_view name) const {
    return name == "postage_modes" ? QDPostageMode::staticClass() : nullptr;
}

std::vector<std::shared_ptr<QDPostageMode>> QDPostage::postageModesForAuction(const QDItem& item) {
    std::vector<std::shared_ptr<QDPostageMode>> out;
    for (const char* mode : kModes) {
        // Fees are read by key name, such as "express_fee", so the item's valueForKey decides
        // where they come from; a mode without a fee is skipped.
        QDText fee = QDDataItem::textOf(item.valueForKey(std::string(mode) + "_fee"));
        if (fee) out.push_back(makeMode(fee, std::nullopt, mode));
    }
    return out;
}

std::vector<std::shared_ptr<QDPostageMode>> QDPostage::postageModesForDivision(const std::string& divisionCode) const {
    // A code shorter than two characters names no province: no destination mode applies.
    std::string province;
    // The province code comes from the first two characters: "330106" gives "330000".
    if (NSString::length(divisionCode) >= 2) province = NSString::substringToIndex(divisionCode, 2) + "0000";
    const std::pair<const QDText*, const QDText*> fees[] = {
        {&express_price, &express_increase}, {&ems_price, &ems_increase}, {&post_price, &post_increase}};
    std::vector<std::shared_ptr<QDPostageMode>> out;
    for (size_t i = 0; i < std::size(kModes); ++i) {
        const auto& [price, increase] = fees[i];
        // A mode the template has no price for is left out of the result entirely.
        if (!*price) continue;
        std::shared_ptr<QDPostageMode> match;
        for (auto& mode : postage_modes) {
            // The first matching destination mode wins, and it is returned as the same shared
            // object.
            if (mode && QDDataItem::equals(mode->type, kModes[i]) && containsFolded(mode->dests, province)) {
                match = mode;
                break;
            }
        }
        // Otherwise the template's price and increase are used; an absent increase leaves the new
        // mode without one.
        out.push_back(match ? match : makeMode(*price, *increase, kModes[i]));
    }
    return out;
}
