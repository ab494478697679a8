#include "SPConfirmViewController.h"

#include "Libraries/SPForQuenda/Models/SPCaisherBalanceInfo.h"

QD_IMPLEMENT_CLASS(SPConfirmViewController)

SPConfirmViewController::SPConfirmViewController(const SPOrderList& orders, int32_t type,
                                                 std::shared_ptr<SPCaisherBalanceInfo> cashInfo)
    : cashInfo_(std::move(cashInfo)), isConfirm_(type) {
    for (const auto& order : orders)
        if (order && order->tradePicPath()) {
            productImgURL_ = order->tradePicPath();
            break;
        }
}
