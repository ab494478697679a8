/*
 * Fills a favourite entry on top of the generic item parsing, and turns a shop entry into a shop
 * model. shopItem reads the id, title, nick and score that initWithDictionary leaves behind.
 */
#include "QDFavoriteItem.h"

#include "Libraries/QDSDK/Classes/Models/QDShop.h"
#include "Libraries/QDSDK/Classes/Models/QDUserCredit.h"

QD_PROPERTIES(QDFavoriteItem, collectInfoId, collectorcount, itemType, ownernick, ownerNumid, sellerSum)

void QDFavoriteItem::initWithDictionary(const Value& dictionary) {
    // The base runs first, so the fallbacks below only fill what the generic keys left empty.
    QDWapItem::initWithDictionary(dictionary);
    if (!nick) nick = ownernick;
    if (!pic_url()) {
        if (QDText path = QDDataItem::textOf(dictionary["picurl"]))
            setPic_url(QDDataItem::marketplaceURL(QDDataItem::kPictureHost, "/tps/" + *path));
    }
    if (!num_iid()) {
        Value id = dictionary["itemNumId"];
        if (id.isString() || id.isNumber()) setNum_iid(Value(NSDecimalNumber::decimalNumberWithValue(id)));
    }
}

std::shared_ptr<QDShop> QDFavoriteItem::shopItem() const {
    // An itemType of "1", or a nil itemType, gives nullptr.
    if (!QDDataItem::equals(itemType, "0")) return nullptr;
    auto shop = QDModel::model<QDShop>();
    shop->sid = num_iid();
    shop->title = title();
    shop->nick = ownernick;
    // A missing score reads as 0 before it is turned into a grade.
    shop->setSellerGrade(uint32_t(QDUserCredit::gradeOfScore(QDDataItem::intOf(sellerSum))));
    shop->setPic_path(pic_url());
    return shop;
}
