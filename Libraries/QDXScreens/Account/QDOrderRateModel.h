// The rating form of one order and the submission of the buyer's choices, through the
// gateway. getRateInfo asks "kapi.order.getOrderRateInfo" ("v" "1.0", {"orderId"}) and
// keeps the answer's data as rateInfo; doRateWithMainOrderRateInfoSubOrderRateInfo posts
// "kapi.order.doRate" ("v" "2.0", {"orderId", "mainOrderRateInfo", "subOrderRateInfo"},
// the last two compact JSON texts carried as strings and each left out when nil).
//
// Observers join delegates() and tell the two calls apart by requestingInfo()["method"],
// which names the request that ended last and is set before they hear of it. A failed
// load or any submit leaves rateInfo as it was. Nothing stops a second request while
// one runs: each reports on its own. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDXScreens/Account/QDOrderRateInfo.h"
#include "Platform/Runtime/Value.h"

class QDOrderRateModel : public QDSDKRequestModel {
    QD_CLASS(QDOrderRateModel, QDSDKRequestModel)
public:
    static constexpr const char* kGetRateInfoMethod = "kapi.order.getOrderRateInfo";
    static constexpr const char* kDoRateMethod = "kapi.order.doRate";

    QDOrderRateModel() = default;
    // initWithOrderId:
    explicit QDOrderRateModel(std::string orderId) : orderId_(std::move(orderId)) {}
    ~QDOrderRateModel() override;

    const std::string& orderId() const { return orderId_; }
    const std::shared_ptr<QDOrderRateInfo>& rateInfo() const { return rateInfo_; }
    void setRateInfo(std::shared_ptr<QDOrderRateInfo> info) { rateInfo_ = std::move(info); }
    // {"method": the gateway method of the request that ended last}; empty before.
    const Value& requestingInfo() const { return requestingInfo_; }
    // requestingInfo()["method"] as text.
    std::string requestingMethod() const;

    void getRateInfo();
    void doRateWithMainOrderRateInfoSubOrderRateInfo(const std::optional<std::string>& mainOrderRateInfo,
                                                     const std::optional<std::string>& subOrderRateInfo);

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

private:
    void noteEnded(const std::shared_ptr<NSObject>& request);
    void keep(std::shared_ptr<KAPIRequest> request);

    std::string orderId_;
    std::shared_ptr<QDOrderRateInfo> rateInfo_;
    Value requestingInfo_ = Value::dictionary();
    // The requests sent and not yet ended, so that they are detached when the model goes.
    std::vector<std::shared_ptr<KAPIRequest>> requests_;
};
