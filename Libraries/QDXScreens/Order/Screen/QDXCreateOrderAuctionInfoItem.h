// The item summary row of the confirm-order form: the item's title, its quantity and
// the order's total, each with its key text.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Items/TableItem.h"

class QDCreateTradeItemInfo;

class QDXCreateOrderAuctionInfoItem : public TableItem {
    QD_CLASS(QDXCreateOrderAuctionInfoItem, TableItem)
public:
    static constexpr const char* kQuantityKey = "商品件数:";
    static constexpr const char* kPriceKey = "商品总价(含运费及优惠):";
    static constexpr const char* kQuantitySuffix = "件";
    static constexpr const char* kYenSign = "\u00A5";

    QDXCreateOrderAuctionInfoItem() = default;
    // itemWithInfo: — the title, "<quantity>件" and "¥<price>" of the form's item; the
    // form replaces the price by the order's total.
    static std::shared_ptr<QDXCreateOrderAuctionInfoItem> itemWithInfo(const std::shared_ptr<QDCreateTradeItemInfo>& info);

    std::string auctionTitle, auctionQuantityKey, auctionQuantity, auctionPriceKey, auctionPrice;
};
