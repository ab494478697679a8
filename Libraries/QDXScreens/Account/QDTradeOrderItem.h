// A sub-order row of the bought-trades list: the item's title (text), the order's
// price and quantity as markup (subtitle), its picture path (imageURL) and the values
// of its SKU properties (skuArray), shown by QDTradeOrderItemCell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/TableFramework/Items/TableSubtitleItem.h"

class QDTradeOrderItem : public TableSubtitleItem {
    QD_CLASS(QDTradeOrderItem, TableSubtitleItem)
public:
    QDTradeOrderItem() = default;
    static std::shared_ptr<QDTradeOrderItem> itemWithTextSkuSubtitleImageURLDefaultImageURLAccessoryURL(
        std::string text, std::vector<std::string> sku, std::string subtitle, std::string imageURL,
        std::shared_ptr<UIImage> defaultImage, std::string URL, std::string accessoryURL);

    const std::vector<std::string>& skuArray() const { return skuArray_; }
    void setSkuArray(std::vector<std::string> skus) { skuArray_ = std::move(skus); }

private:
    std::vector<std::string> skuArray_;
};
