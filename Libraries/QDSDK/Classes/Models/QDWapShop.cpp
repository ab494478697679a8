/*
 * Adapts the shop model to the mobile search answer. It registers the shop's own properties,
 * remaps the "sid" and "id" keys, and routes the business text from pureKeyBiz into the base
 * keyBiz. The picture path and grade are derived from the shop's own fields.
 */
#include "QDWapShop.h"

#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(QDWapShop, b) {
    QD_FOR_EACH(QD_PROPERTY_ENTRY_, QDWapShop, sellerId, picUrl, isb, location, rateSum, shopType, bShopType, uid)
    b.property("pureKeyBiz", &QDWapShop::pureKeyBiz, &QDWapShop::setPureKeyBiz);
    // The main business text comes from "pureKeyBiz" only.
    b.readonlyProperty("keyBiz", &QDWapShop::keyBiz);
}

void QDWapShop::setup() {
    QDShop::setup();
    // Clears any keyBiz the base setup left, so only pureKeyBiz can fill it.
    setKeyBiz(std::string());  // "pureKeyBiz" replaces it when the answer has one
}

const QDModel::KeyMap* QDWapShop::keyMapDictionary() const {
    // "id" fills the property named "sid", so the two answer keys never land on the same property.
    static const KeyMap m{{"sid", "sellerId"}, {"id", "sid"}};
    return &m;
}

void QDWapShop::setPureKeyBiz(const QDText& text) {
    pureKeyBiz_ = text;
    // A nil text stores an empty keyBiz rather than keeping the old one.
    setKeyBiz(text ? *text : std::string());
}

uint32_t QDWapShop::sellerGrade() const { return uint32_t(QDDataItem::intOf(rateSum)); }

QDText QDWapShop::pic_path() const {
    // A stored path wins, then picUrl under "/tps/" on the picture host, then the default picture.
    if (!QDDataItem::isEmpty(storedPicPath())) return QDShop::pic_path();
    if (!QDDataItem::isEmpty(picUrl)) return QDDataItem::marketplaceURL(QDDataItem::kPictureHost, "/tps/" + *picUrl);
    return defaultShopPicture();
}

QDText QDWapShop::keyBiz() const { return storedKeyBiz() ? storedKeyBiz() : pureKeyBiz_; }
