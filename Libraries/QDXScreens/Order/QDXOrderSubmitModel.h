// Creates the order of the confirm-order form: one gateway call
// "kapi.trade.createTradeOrder" (default version) whose business parameters are the
// form's hidden pairs, "shipping", "addressId", "ttid", every node's submitted pairs
// (promotions, virtual goods, payment, buyer messages), the typed check code and the
// purchase's extra pairs, a later value replacing an earlier one under the same key.
// The answer becomes createOrderResult(), which keeps the last successful answer.
//
// Made once per screen; every load reads the confirm model's current state. A load while
// one runs sends nothing; a confirm model without a form, or an answer without a data
// object, fails the load (QDSDKRequestError 0) and keeps the previous result. Main thread.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderResult.h"
#include "Libraries/QDXScreens/Order/QDXOrderConfirmModel.h"

class QDXOrderSubmitModel : public QDSDKRequestModel {
    QD_CLASS(QDXOrderSubmitModel, QDSDKRequestModel)
public:
    static constexpr const char* kMethod = "kapi.trade.createTradeOrder";

    QDXOrderSubmitModel() = default;
    // initWithConfirmModel:
    explicit QDXOrderSubmitModel(std::shared_ptr<QDXOrderConfirmModel> confirmModel);
    ~QDXOrderSubmitModel() override;

    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // The parameters the next load sends; nullopt without a form.
    std::optional<Dictionary> orderFields() const;

    const std::shared_ptr<KAPIRequest>& buyRequest() const { return buyRequest_; }
    const std::shared_ptr<QDXOrderConfirmModel>& confirmModel() const { return confirmModel_; }
    const std::shared_ptr<QDCreateOrderResult>& createOrderResult() const { return createOrderResult_; }
    void setCreateOrderResult(std::shared_ptr<QDCreateOrderResult> v) { createOrderResult_ = std::move(v); }

private:
    std::shared_ptr<KAPIRequest> buyRequest_;
    std::shared_ptr<QDXOrderConfirmModel> confirmModel_;
    std::shared_ptr<QDCreateOrderResult> createOrderResult_;
};
