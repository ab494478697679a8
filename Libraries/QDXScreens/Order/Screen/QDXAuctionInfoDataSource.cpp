#include "QDXAuctionInfoDataSource.h"

#include "QDXAuctionImageCell.h"
#include "QDXAuctionImageItem.h"
#include "QDXSkuCell.h"
#include "QDXSkuItem.h"

QD_IMPLEMENT_CLASS(QDXAuctionInfoDataSource)

std::shared_ptr<QDXAuctionInfoDataSource> QDXAuctionInfoDataSource::initWithSkuArrayImageUrl(
    std::vector<std::string> skuArray, std::string imageUrl) {
    // Builds the rows once, at creation; later changes to skuArray_ do not rebuild items().
    auto source = std::make_shared<QDXAuctionInfoDataSource>();
    source->skuArray_ = std::move(skuArray);
    source->auctionImageUrl_ = std::move(imageUrl);
    // The picture row goes first with empty text, so the pane always has at least one row even
    // when there are no SKU values.
    source->items().push_back(QDXAuctionImageItem::itemWithTextImageURL({}, source->auctionImageUrl_));
    for (const auto& sku : source->skuArray_) source->items().push_back(QDXSkuItem::itemWithText(sku));
    return source;
}

Class QDXAuctionInfoDataSource::tableViewCellClassForObject(UITableView* tableView,
                                                            const std::shared_ptr<NSObject>& object) {
    // These are exact class matches, so a subclass of either item falls through to the base
    // mapping.
    if (object && object->getClass() == QDXAuctionImageItem::staticClass()) return QDXAuctionImageCell::staticClass();
    if (object && object->getClass() == QDXSkuItem::staticClass()) return QDXSkuCell::staticClass();
    return QDListDataSource::tableViewCellClassForObject(tableView, object);
}
