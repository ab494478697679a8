/*
 * Builds a result row's item from a QDWapShop by copying its fields once, and registers four of
 * them as read-only properties under the names shown.
 */
#include "QDXShopSearchItem.h"

QD_REGISTER_CLASS(QDXShopSearchItem, b) {
    b.readonlyProperty("shopId", &QDXShopSearchItem::shopId);
    b.readonlyProperty("sellerId", &QDXShopSearchItem::sellerId);
    b.readonlyProperty("sellerNick", &QDXShopSearchItem::sellerNick);
    b.readonlyProperty("shopTitle", &QDXShopSearchItem::shopTitle);
}

std::shared_ptr<QDXShopSearchItem> QDXShopSearchItem::itemWithShop(const std::shared_ptr<QDWapShop>& shop) {
    auto item = std::make_shared<QDXShopSearchItem>();
    item->initWithShop(shop);
    return item;
}

void QDXShopSearchItem::initWithShop(const std::shared_ptr<QDWapShop>& shop) {
    // A null shop leaves every field at its default: empty texts, credit 0, not a mall shop.
    if (!shop) return;
    // sid is optional here; without it shopId stays empty.
    shopId_ = shop->sid ? QDText(shop->sid->stringValue()) : QDText();
    sellerId_ = shop->uid;
    sellerNick_ = shop->nick;
    shopPicUrl_ = shop->pic_path();
    shopTitle_ = shop->title;
    shopKeyBiz_ = shop->keyBiz();
    shopLocation_ = shop->location;
    sellerCredit_ = int32_t(shop->sellerGrade());
    isRegalo_ = QDDataItem::equals(shop->shopType, kMallShopType);
}
