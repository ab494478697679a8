/*
 * Registers the score and shop properties, with the logo, key business and grade going through
 * accessors. setup gives every shop an empty score record, classForKey builds the nested score as
 * a QDShopScore, and the logo getter turns the stored path into a full address.
 */
#include "QDShop.h"

#include "Platform/Foundation/NSString.h"

QD_PROPERTIES(QDShopScore, item_score, service_score, delivery_score)
QD_REGISTER_CLASS(QDShop, b) {
    QD_FOR_EACH(QD_PROPERTY_ENTRY_, QDShop, sid, cid, nick, title, desc, bulletin, created, modified, remain_count,
                shop_score)
    b.property("pic_path", &QDShop::pic_path, &QDShop::setPic_path);
    b.property("keyBiz", &QDShop::keyBiz, &QDShop::setKeyBiz);
    b.property("sellerGrade", &QDShop::sellerGrade, &QDShop::setSellerGrade);
}

// The score record exists before any properties are set, so shop_score is not null after setup.
void QDShop::setup() { shop_score = QDModel::model<QDShopScore>(); }

Class QDShop::classForKey(std::string_view name) const {
    return name == "shop_score" ? QDShopScore::staticClass() : nullptr;
}

std::string QDShop::defaultShopPicture() {
    return QDDataItem::marketplaceURL(QDDataItem::kPictureHost, "/tps/i3/T1N.tyXcNpXXXXXXXX-70-70.png");
}

QDText QDShop::pic_path() const {
    if (QDDataItem::isEmpty(pic_path_)) return defaultShopPicture();
    // A full web address stands as it is ("https://" as well as "http://").
    if ((NSString::length(*pic_path_) > 7 && NSString::hasPrefix(*pic_path_, "http://")) ||
        NSString::hasPrefix(*pic_path_, "https://"))
        return pic_path_;
    // A bare path, e.g. "/a.png", is appended to "/shop-logo" on the shop-logo host.
    return QDDataItem::marketplaceURL(QDDataItem::kShopLogoHost, "/shop-logo" + *pic_path_);
}
