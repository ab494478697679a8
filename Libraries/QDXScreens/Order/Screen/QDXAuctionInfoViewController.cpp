/*
 * Shows the left pane from skuArray_ and imageUrl_. Both must be set before the first
 * infoDataSource() call, since the data source is built only once and later setters do not rebuild
 * it.
 */
#include "QDXAuctionInfoViewController.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITableView.h"

QD_IMPLEMENT_CLASS(QDXAuctionInfoViewController)

QDXAuctionInfoViewController::QDXAuctionInfoViewController(UITableViewStyle style) : QDTableViewController(style) {
    setVariableHeightRows(true);
}

const std::shared_ptr<QDXAuctionInfoDataSource>& QDXAuctionInfoViewController::infoDataSource() {
    if (!infoDataSource_) infoDataSource_ = QDXAuctionInfoDataSource::initWithSkuArrayImageUrl(skuArray_, imageUrl_);
    return infoDataSource_;
}

void QDXAuctionInfoViewController::loadView() {
    QDTableViewController::loadView();
    view()->setBackgroundColor(
        UIColor::colorWithRedGreenBlueAlpha(kBackgroundGrey / 255, kBackgroundGrey / 255, kBackgroundGrey / 255, 1));
    auto table = tableView();
    table->setBackgroundColor(UIColor::clearColor());
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setScrollEnabled(false);
}

void QDXAuctionInfoViewController::viewWillAppear(bool animated) {
    // The data source is set before the base viewWillAppear, so the table loads these rows as it
    // appears.
    setDataSource(infoDataSource());
    QDTableViewController::viewWillAppear(animated);
}
