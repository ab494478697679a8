// The rows of the order split screen's left pane: the item's picture, then one tag row
// per chosen SKU value, in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDListDataSource.h"

class QDXAuctionInfoDataSource : public QDListDataSource {
    QD_CLASS(QDXAuctionInfoDataSource, QDListDataSource)
public:
    QDXAuctionInfoDataSource() = default;
    // initWithSkuArray:imageUrl:
    static std::shared_ptr<QDXAuctionInfoDataSource> initWithSkuArrayImageUrl(std::vector<std::string> skuArray,
                                                                              std::string imageUrl);

    const std::vector<std::string>& skuArray() const { return skuArray_; }
    const std::string& auctionImageUrl() const { return auctionImageUrl_; }

    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;

private:
    std::vector<std::string> skuArray_;
    std::string auctionImageUrl_;
};
