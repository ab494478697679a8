// The left pane of the order split screen: the item's picture and the chosen SKU
// values on grey 242, in a clear table without separators that does not scroll.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "QDXAuctionInfoDataSource.h"

class QDXAuctionInfoViewController : public QDTableViewController {
    QD_CLASS(QDXAuctionInfoViewController, QDTableViewController)
public:
    static constexpr double kBackgroundGrey = 242;

    explicit QDXAuctionInfoViewController(UITableViewStyle style = UITableViewStylePlain);

    const std::vector<std::string>& skuArray() const { return skuArray_; }
    void setSkuArray(std::vector<std::string> skuArray) { skuArray_ = std::move(skuArray); }
    const std::string& imageUrl() const { return imageUrl_; }
    void setImageUrl(std::string imageUrl) { imageUrl_ = std::move(imageUrl); }
    // Made on first use from the SKU values and the picture address.
    const std::shared_ptr<QDXAuctionInfoDataSource>& infoDataSource();

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<QDXAuctionInfoDataSource> infoDataSource_;
    std::vector<std::string> skuArray_;
    std::string imageUrl_;
};
