/*
 * Builds a summary item from the form's item info.
 */
#include "QDXCreateOrderAuctionInfoItem.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeData.h"

QD_PROPERTIES(QDXCreateOrderAuctionInfoItem, auctionTitle, auctionQuantityKey, auctionQuantity, auctionPriceKey,
              auctionPrice)

std::shared_ptr<QDXCreateOrderAuctionInfoItem> QDXCreateOrderAuctionInfoItem::itemWithInfo(
    const std::shared_ptr<QDCreateTradeItemInfo>& info) {
    auto item = std::make_shared<QDXCreateOrderAuctionInfoItem>();
    // The keys are set before the null check, so an item without info still shows both key texts
    // with empty values.
    item->auctionQuantityKey = kQuantityKey;
    item->auctionPriceKey = kPriceKey;
    if (!info) return item;
    item->auctionTitle = QDDataItem::textOrEmpty(info->title);
    // Example: quantity "2" and price "15.00" give "2件" and "¥15.00".
    item->auctionQuantity = QDDataItem::textOrEmpty(info->quantity) + kQuantitySuffix;
    item->auctionPrice = std::string(kYenSign) + QDDataItem::textOrEmpty(info->price);
    return item;
}
