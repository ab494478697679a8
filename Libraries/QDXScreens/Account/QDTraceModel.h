// The logistics of one bought trade from the open platform
// ("quenda.logistics.trace.search" with "tid" and "seller_nick"): the decoded answer
// (traceResult: company, waybill number, steps), its steps in the order received
// (stepInfo; steps without a time or a description are dropped while decoding) and the
// last of them (lastStepInfo, nil without steps). An answer without the method's
// response object gives an empty result. A load while one runs sends nothing; a
// failure reaches the delegates unchanged. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDLogisticsTraceSearchResult.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"

class QDTraceModel : public QDSDKActionModel {
    QD_CLASS(QDTraceModel, QDSDKActionModel)
public:
    using StepList = std::vector<std::shared_ptr<QDTransitStepInfo>>;
    static constexpr const char* kMethod = "quenda.logistics.trace.search";

    QDTraceModel() = default;
    ~QDTraceModel() override;

    const std::string& tradeId() const { return tradeId_; }
    void setTradeId(std::string tid) { tradeId_ = std::move(tid); }
    const std::string& sellerNick() const { return sellerNick_; }
    void setSellerNick(std::string nick) { sellerNick_ = std::move(nick); }
    const std::shared_ptr<QDLogisticsTraceSearchResult>& traceResult() const { return traceResult_; }
    void setTraceResult(std::shared_ptr<QDLogisticsTraceSearchResult> result) { traceResult_ = std::move(result); }
    const StepList& stepInfo() const { return stepInfo_; }
    void setStepInfo(StepList steps) { stepInfo_ = std::move(steps); }
    const std::shared_ptr<QDTransitStepInfo>& lastStepInfo() const { return lastStepInfo_; }
    void setLastStepInfo(std::shared_ptr<QDTransitStepInfo> step) { lastStepInfo_ = std::move(step); }

    // load:more: (the cache policy and the more flag change nothing).
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // The last request sent.
    const std::shared_ptr<VOXRequest>& request() const { return request_; }

private:
    std::string tradeId_, sellerNick_;
    std::shared_ptr<QDLogisticsTraceSearchResult> traceResult_;
    StepList stepInfo_;
    std::shared_ptr<QDTransitStepInfo> lastStepInfo_;
    std::shared_ptr<VOXRequest> request_;
};
