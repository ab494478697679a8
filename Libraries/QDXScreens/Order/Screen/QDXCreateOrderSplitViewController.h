// The order split screen that buying one item opens: on the left (172 points, shown in
// both orientations) the item's picture and the chosen SKU values, on the right the
// confirm-order form. Other screens make it by name:
//
//   Value args[] = {Value(std::static_pointer_cast<NSObject>(purchase))};
//   NSObjectCreateByNameWithInitializer("QDXCreateOrderSplitViewController", "initWithCreateOrderData:", args,
//                                       UIViewController::staticClass());
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"

class QDXAuctionInfoViewController;
class QDXCreateOrderViewController;

class QDXCreateOrderSplitViewController : public QDSplitViewController {
    QD_CLASS(QDXCreateOrderSplitViewController, QDSplitViewController)
public:
    static constexpr float kSplitPosition = 172;

    QDXCreateOrderSplitViewController() = default;
    // initWithCreateOrderData: (nil without a purchase).
    static std::shared_ptr<QDXCreateOrderSplitViewController> initWithCreateOrderData(
        std::shared_ptr<QDCreateTradeInfo> createDataInfo);

    const std::shared_ptr<QDXAuctionInfoViewController>& createOrderMasterController() const {
        return createOrderMasterController_;
    }
    const std::shared_ptr<QDXCreateOrderViewController>& createOrderDetailController() const {
        return createOrderDetailController_;
    }
    const std::shared_ptr<QDCreateTradeInfo>& createDataInfo() const { return createDataInfo_; }

private:
    std::shared_ptr<QDXAuctionInfoViewController> createOrderMasterController_;
    std::shared_ptr<QDXCreateOrderViewController> createOrderDetailController_;
    std::shared_ptr<QDCreateTradeInfo> createDataInfo_;
};
