/*
 * Builds a sub-order row of the bought-trades list from its title, SKU values, price markup,
 * picture path, default picture and URLs, and registers skuArray with the class framework.
 */
#include "QDTradeOrderItem.h"

QD_REGISTER_CLASS(QDTradeOrderItem, b) {
    b.property("skuArray", &QDTradeOrderItem::skuArray, &QDTradeOrderItem::setSkuArray);
}

std::shared_ptr<QDTradeOrderItem> QDTradeOrderItem::itemWithTextSkuSubtitleImageURLDefaultImageURLAccessoryURL(
    std::string text, std::vector<std::string> sku, std::string subtitle, std::string imageURL,
    std::shared_ptr<UIImage> defaultImage, std::string URL, std::string accessoryURL) {
    auto item = std::make_shared<QDTradeOrderItem>();
    item->setText(std::move(text));
    item->setSubtitle(std::move(subtitle));
    item->setImageURL(std::move(imageURL));
    item->setDefaultImage(std::move(defaultImage));
    item->setURL(std::move(URL));
    item->setAccessoryURL(std::move(accessoryURL));
    // The SKU values are stored apart from the inherited subtitle fields, and an empty list is
    // kept as given.
    item->setSkuArray(std::move(sku));
    return item;
}
