// One entry of the user's favourites: an item, or a shop when itemType is "0".
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"

class QDShop;

class QDFavoriteItem : public QDWapItem {
    QD_CLASS(QDFavoriteItem, QDWapItem)
public:
    QDText collectInfoId, collectorcount;
    QDText itemType;  // "0" for a shop entry
    QDText ownernick, ownerNumid;
    QDText sellerSum;  // the seller's credit score

    // Fills as any item, then: nick from "ownernick", the picture from "picurl" on the
    // picture host and the item id from "itemNumId" when the entry has none of its own.
    void initWithDictionary(const Value& dictionary) override;

    // 0 for a shop entry, 1 for an item.
    int32_t favoriteType() const { return QDDataItem::equals(itemType, "0") ? 0 : 1; }
    // The shop of a shop entry; nullptr for an item entry.
    std::shared_ptr<QDShop> shopItem() const;
};
