/*
 * Registers the mobile item's keys, with pic_path, priceWithRate and promotedService going through
 * accessors, and extends QDItem. Setters move pictures to the "it" host and strip a trailing "元"
 * from prices. Several QDItem getters fall back on the mobile keys when the stored value is
 * missing. The limit-promotion rate and price range derive from priceWithRate over price.
 */
#include "QDWapItem.h"

#include "Libraries/QDSDK/Classes/Models/QDItemPromotionBase.h"
#include "Libraries/QDSDK/Classes/Models/QDLocation.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"

QD_REGISTER_CLASS(QDWapItem, b) {
    QD_FOR_EACH(QD_PROPERTY_ENTRY_, QDWapItem, item_id, auctionURL, quantity, sold, ratesum, shipping, spuId, isCod,
                isprepay, isB2c, autoPost, ordinaryPostFee, fastPostFee, userId, auctionFlag, sellerLoc,
                isInLimitPromotion, promotionPrice, directionalPromotion)
    b.property("pic_path", &QDWapItem::pic_path, &QDWapItem::setPic_path);
    b.property("priceWithRate", &QDWapItem::priceWithRate, &QDWapItem::setPriceWithRate);
    b.property("promotedService", &QDWapItem::promotedService, &QDWapItem::setPromotedService);
}

namespace {

// E.g. "_60x60.jpg" is ten characters; pic_url drops exactly this many from the end of pic_path.
constexpr size_t kPictureSizeSuffixLength = 10;  // "_160x160.jpg" style suffix: "_" w "x" h ".jpg"

QDText withoutYuan(const QDText& price) {
    // Only a trailing "元" is removed: "12.50元" becomes "12.50"; nil and other text pass unchanged.
    if (!price || !NSString::hasSuffix(*price, "元")) return price;
    // substr counts bytes, so the UTF-8 length of "元" is taken rather than one character.
    return price->substr(0, price->size() - std::string_view("元").size());
}

}  // namespace

void QDWapItem::setPic_path(const QDText& path) {
    // Stored first, so a path that fails any check below is kept as given.
    pic_path_ = path;
    if (!path) return;
    auto url = NSURL::URLWithString(*path);
    std::string suffix = QDDataItem::mobilePictureDomainSuffix();
    // Rewritten only when the text parses as a URL, a domain suffix is configured and the host
    // ends with it.
    if (!url || suffix.empty() || !NSString::hasSuffix(url->host(), suffix)) return;
    // Host H becomes "itH"; the percent-encoded path keeps escapes intact.
    pic_path_ = NSString::stringWithFormat("%@://%@%@", url->scheme(), "it" + url->host(), url->percentEncodedPath());
}

void QDWapItem::setPrice(const QDText& price) { QDItem::setPrice(withoutYuan(price)); }

void QDWapItem::setPriceWithRate(const QDText& price) { priceWithRate_ = withoutYuan(price); }

QDText QDWapItem::promotedService() const {
    // A directly set mask wins; otherwise it is rebuilt from QDItem's comma list.
    if (promotedService_) return promotedService_;
    QDText services = QDItem::promoted_service();
    if (QDDataItem::isEmpty(services)) return std::nullopt;
    int32_t mask = 0;
    // Each part is ORed in as a number as it stands, so "2,4" gives 6.
    for (auto& part : NSString::componentsSeparatedByString(*services, ",")) mask |= Value(part).intValue();
    return std::to_string(mask);
}

std::shared_ptr<NSDecimalNumber> QDWapItem::num_iid() const {
    // The stored value from QDItem wins over each mobile fallback below.
    if (auto stored = QDItem::num_iid()) return stored;
    if (item_id) return NSDecimalNumber::decimalNumberWithString(*item_id);
    return nullptr;
}

QDText QDWapItem::pic_url() const {
    if (auto stored = QDItem::pic_url()) return stored;
    // A path of ten characters or fewer has no room for the suffix, so nil.
    if (!pic_path_ || NSString::length(*pic_path_) <= kPictureSizeSuffixLength) return std::nullopt;
    return NSString::substringToIndex(*pic_path_, NSString::length(*pic_path_) - kPictureSizeSuffixLength);
}

QDText QDWapItem::post_fee() const {
    if (auto stored = QDItem::post_fee()) return stored;
    // The express fee, not ordinaryPostFee, is the fallback.
    return fastPostFee;
}

QDText QDWapItem::promoted_service() const {
    if (auto stored = QDItem::promoted_service()) return stored;
    int32_t mask = QDDataItem::intOf(promotedService_);
    std::vector<std::string> services;
    // Only bits 1 to 9 are tested: mask 6 gives "1,2", mask 1 gives an empty list.
    for (int n = 1; n <= 9; ++n)
        if (mask & (1 << n)) services.push_back(std::to_string(n));
    return QDDataItem::joined(services, ",");
}

std::string QDWapItem::locationString() const {
    // An address record, when locationItem gives one, wins over a plain text location.
    if (auto address = locationItem())
        return NSString::stringWithFormat("%@ %@", QDDataItem::textOrEmpty(address->state),
                                          QDDataItem::textOrEmpty(address->city));
    if (location.isString()) return location.stringValue();
    return "";
}

double QDWapItem::limitPromotionRate() const {
    // Outside a limit promotion the rate is 1, so prices stay as they are.
    if (!isLimitPromotionAuction()) return 1.0;
    double price = QDDataItem::doubleOf(this->price());
    if (price == 0) return 1.0;  // no rate can be told without a price
    // E.g. priceWithRate "80" over price "100" gives 0.8.
    return QDDataItem::doubleOf(priceWithRate_) / price;
}

std::string QDWapItem::limitPromotionPriceRange() const {
    // The SKU price range is scaled by the rate from limitPromotionRate and joined with "~".
    return QDDataItem::joined(QDItemLimitPromotion::pricesAtRate(priceRangeWithSku(), limitPromotionRate()), "~");
}

Class QDWapItem::classForKey(std::string_view name) const {
    // Only directionalPromotion is added here; every other key goes to QDItem's mapping.
    if (name == "directionalPromotion") return QDWapPromotionInfo::staticClass();
    return QDItem::classForKey(name);
}

const std::vector<std::string>* QDWapItem::keys() const {
    // Built on the first call and shared by every instance afterwards.
    static const std::vector<std::string> k = [this] {
        std::vector<std::string> own{"pic_path", "item_id", "quantity",        "isprepay", "sold",
                                     "isB2c",    "ordinaryPostFee", "autoPost", "promotedService", "auctionFlag"};
        const auto* base = QDItem::keys();
        // The own keys come first, then QDItem's.
        own.insert(own.end(), base->begin(), base->end());
        return own;
    }();
    return &k;
}
