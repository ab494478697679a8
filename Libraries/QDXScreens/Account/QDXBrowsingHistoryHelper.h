// The items and shops the user has viewed, newest first, at most 18 of each, kept in
// the standard user defaults so that they survive restarts and logouts and every
// screen sees the same lists. Class methods only; nothing is kept in memory: each
// operation reads the stored list, changes it and writes the defaults to disk at once.
//
//   "QDXBrowsingHistoryHelper__auctionHistory": items, records of strings
//       {"numId", "price", "promotion" ("" when none), "pic" (no size suffix), "type": "auction"}
//   "QDXBrowsingHistoryHelper__shopHistory": shops
//       {"shopId", "sellerId", "title", "pic", "type": "shop"}
//
// A list is absent until its first record and after a clear, never stored empty.
// An item is unique by "numId"; a shop by "sellerId", or by "shopId" when its seller id
// is empty (so that two shops whose seller ids are both empty do not replace each other).
// The item detail and the shop screen record by name ("addAuctionItemWithNumId:price:
// promotionPrice:picURL:", "addShopItemWithSellerId:title:picURL:shopId:").
//
// Main thread only.
#pragma once

#include <cstddef>
#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"

class QDXBrowsingHistoryHelper : public NSObject {
    QD_CLASS(QDXBrowsingHistoryHelper, NSObject)
public:
    static constexpr const char* kAuctionHistoryKey = "QDXBrowsingHistoryHelper__auctionHistory";
    static constexpr const char* kShopHistoryKey = "QDXBrowsingHistoryHelper__shopHistory";
    static constexpr size_t kMaxHistoryCount = 18;
    static constexpr const char* kAuctionType = "auction";
    static constexpr const char* kShopType = "shop";

    QDXBrowsingHistoryHelper() = default;
    // Made on first use; the class methods do not need it.
    static std::shared_ptr<QDXBrowsingHistoryHelper> shareHelper();

    // Nothing when the id, the price or the picture is absent or empty; an absent
    // promotion price is stored as "".
    static void addAuctionItemWithNumIdPricePromotionPricePicURL(const QDText& numId, const QDText& price,
                                                                 const QDText& promotionPrice, const QDText& picURL);
    // Nothing when the seller id is absent (an empty one is accepted) or the title, the
    // picture or the shop id is absent or empty.
    static void addShopItemWithSellerIdTitlePicURLShopId(const QDText& sellerId, const QDText& title,
                                                         const QDText& picURL, const QDText& shopId);
    // A favourite (QDFavoriteItem): an item favourite records its item, a shop favourite
    // its shop (seller id = ownerNumid, shop id = its shop's sid); anything else nothing.
    static void addHistoryWithFavoriteItem(const std::shared_ptr<NSObject>& favoriteItem);
    // A shop data item (QDShop): seller id and shop id both its sid.
    static void addShopItemWithShopItem(const std::shared_ptr<NSObject>& shopItem);
    // An item data item (QDItem), without promotion.
    static void addAuctionItemWith(const std::shared_ptr<NSObject>& item);

    // The stored list (an array), or nil when there is none.
    static Value auctionArray();
    static Value shopArray();
    static size_t auctionHistoryCount();
    static size_t shopHistoryCount();
    static bool canShowAuctionHistory() { return auctionHistoryCount() > 0; }
    static bool canShowShopHistory() { return shopHistoryCount() > 0; }
    static bool canShowBrowsingHistory() { return canShowAuctionHistory() || canShowShopHistory(); }
    // Removes both lists and writes the defaults at once.
    static void clearBrowsingHistory();
};
