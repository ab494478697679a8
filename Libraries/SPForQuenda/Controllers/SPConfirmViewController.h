// The cashier: the kit's main screen, in payment mode for trade types 0 and 1
// and in confirm-receipt mode for trade type 2. The session controller makes it
// with the orders, the trade type and the balance information and hands it to the
// host as screen type 0.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/SPForQuenda/Service/SPOrder.h"
#include "Platform/UIKit/UIViewController.h"

class SPCaisherBalanceInfo;

class SPConfirmViewController : public UIViewController {
    QD_CLASS(SPConfirmViewController, UIViewController)
public:
    SPConfirmViewController(const SPOrderList& orders, int32_t type, std::shared_ptr<SPCaisherBalanceInfo> cashInfo);
    static std::shared_ptr<SPConfirmViewController> initWithNibNameBundleOrderListTypeCashInfo(
        const SPOrderList& orders, int32_t type, std::shared_ptr<SPCaisherBalanceInfo> cashInfo) {
        return std::make_shared<SPConfirmViewController>(orders, type, std::move(cashInfo));
    }

    // The mode: 2 confirm receipt, any other value payment.
    int32_t isConfirm() const { return isConfirm_; }
    const std::shared_ptr<SPCaisherBalanceInfo>& cashInfo() const { return cashInfo_; }
    // The picture of the first order that has one.
    const std::optional<std::string>& productImgURL() const { return productImgURL_; }

private:
    std::shared_ptr<SPCaisherBalanceInfo> cashInfo_;
    int32_t isConfirm_ = 0;
    std::optional<std::string> productImgURL_;
};
