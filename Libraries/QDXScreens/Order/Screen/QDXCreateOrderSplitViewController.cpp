/*
 * Builds the split screen for buying one item from a purchase. The master table shows the item's
 * picture and SKU list, and the detail is the confirm-order screen given the same
 * QDCreateTradeInfo. Both panes stay visible in every orientation, split at 172 points.
 */
#include "QDXCreateOrderSplitViewController.h"

#include "QDXAuctionInfoViewController.h"
#include "QDXCreateOrderViewController.h"

QD_REGISTER_CLASS(QDXCreateOrderSplitViewController, b) {
    b.initializer("initWithCreateOrderData:", &QDXCreateOrderSplitViewController::initWithCreateOrderData);
}

std::shared_ptr<QDXCreateOrderSplitViewController> QDXCreateOrderSplitViewController::initWithCreateOrderData(
    std::shared_ptr<QDCreateTradeInfo> createDataInfo) {
    // A null purchase gives a null screen, and no controllers are made.
    if (!createDataInfo) return nullptr;
    auto split = std::make_shared<QDXCreateOrderSplitViewController>();
    split->createDataInfo_ = std::move(createDataInfo);
    auto master = std::make_shared<QDXAuctionInfoViewController>(UITableViewStylePlain);
    // A missing picture address becomes empty text.
    master->setImageUrl(QDDataItem::textOrEmpty(split->createDataInfo_->imageUrl()));
    master->setSkuArray(split->createDataInfo_->skuArray());
    split->createOrderMasterController_ = master;
    split->createOrderDetailController_ = QDXCreateOrderViewController::initWithCreateOrderData(split->createDataInfo_);
    split->setUpWithMasterViewControllerDetailViewController(master, split->createOrderDetailController_);
    split->setSplitPosition(kSplitPosition);
    split->setShowMasterInPortrait(true);
    split->setShowMasterInLandscape(true);
    return split;
}
