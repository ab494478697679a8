// Reminds the seller of one trade to ship, through the gateway
// ("com.quenda.kapi.trade.notifyDelivery", business data {"orderId": tradeTid}). The
// answer's content is not read: a successful answer is the reminder's success. A
// failure reaches the delegates with the gateway's code ("ERRCODE_NOTIFY_TOO_MANY" when
// the seller has been reminded too often). The list screen makes one model and sets
// tradeTid before each load; a load while one runs sends nothing. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDNotifyDeliveryModel : public QDSDKActionModel {
    QD_CLASS(QDNotifyDeliveryModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.trade.notifyDelivery";
    static constexpr const char* kTooManyCode = "ERRCODE_NOTIFY_TOO_MANY";

    QDNotifyDeliveryModel() = default;
    ~QDNotifyDeliveryModel() override;

    // The trade's tid as decimal text.
    const std::string& tradeTid() const { return tradeTid_; }
    void setTradeTid(std::string tid) { tradeTid_ = std::move(tid); }

    // load:more: (both arguments are ignored): sends one reminder.
    void loadMore(unsigned cachePolicy, bool more) override;

    // The last request sent.
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    std::string tradeTid_;
    std::shared_ptr<KAPIRequest> request_;
};
