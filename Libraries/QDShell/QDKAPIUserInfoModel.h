// The app user's trade counts for the main screen's badges, through the gateway
// ("com.quenda.client.user.getUserInfo", no business parameters). Each count is the
// integer under its own name in the answer's "trade" object (0 when missing, also when
// there is no "trade"); then the action delegate's finished selector runs, then the model
// delegates. A failure keeps the counts. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDKAPIUserInfoModel : public QDSDKActionModel {
    QD_CLASS(QDKAPIUserInfoModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "com.quenda.client.user.getUserInfo";

    QDKAPIUserInfoModel() = default;
    ~QDKAPIUserInfoModel() override;

    // Both arguments are ignored.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    uint32_t hasPaid() const { return hasPaid_; }            // paid, waiting for delivery
    uint32_t refuandBiz() const { return refuandBiz_; }      // in refund
    uint32_t successBiz() const { return successBiz_; }      // finished within three months
    uint32_t toConfirmBiz() const { return toConfirmBiz_; }  // waiting for the buyer's confirmation
    uint32_t toPayBiz() const { return toPayBiz_; }          // waiting for payment

private:
    std::shared_ptr<KAPIRequest> request_;
    uint32_t hasPaid_ = 0, refuandBiz_ = 0, successBiz_ = 0, toConfirmBiz_ = 0, toPayBiz_ = 0;
};
