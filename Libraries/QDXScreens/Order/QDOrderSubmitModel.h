// Submits the order held by a QDOrderConfirmModel: one POST gateway call
// "kapi.trade.createOrder" whose business parameters are the form's hidden fields, the
// chosen shipping and address, "ttid", every node's submission fields (promotions,
// virtual goods, payment, buyer messages), the typed check code and the purchase's extra
// pairs; later entries overwrite earlier ones. createOrderResult() is the answer's data
// object, kept on failures too (the gateway sends it with refusals).
//
// A confirm model without an order form (no answer yet, or a build-order result, which
// this application does not read) cannot be submitted: the load fails with
// "QDSDKRequestError" 0 and nothing is sent.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDXScreens/Order/QDOrderConfirmModel.h"

class QDOrderSubmitModel : public QDSDKRequestModel {
    QD_CLASS(QDOrderSubmitModel, QDSDKRequestModel)
public:
    static constexpr const char* kMethod = "kapi.trade.createOrder";

    QDOrderSubmitModel() = default;
    // initWithConfirmModel:
    explicit QDOrderSubmitModel(std::shared_ptr<QDOrderConfirmModel> confirmModel);
    ~QDOrderSubmitModel() override;

    void confirmBuy();
    void loadMore(unsigned cachePolicy, bool more) override { confirmBuy(); }
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    // The order fields confirmBuy() sends; nullopt without an order form.
    std::optional<Dictionary> orderFields() const;

    const std::shared_ptr<QDOrderConfirmModel>& confirmModel() const { return confirmModel_; }
    const Value& createOrderResult() const { return createOrderResult_; }
    void setCreateOrderResult(Value v) { createOrderResult_ = std::move(v); }
    bool helpPay() const { return helpPay_; }
    void setHelpPay(bool v) { helpPay_ = v; }
    const std::shared_ptr<KAPIRequest>& buyRequest() const { return request_; }

private:
    void keepAnswer(const std::shared_ptr<NSObject>& request);

    std::shared_ptr<QDOrderConfirmModel> confirmModel_;
    std::shared_ptr<KAPIRequest> request_;
    Value createOrderResult_;
    bool helpPay_ = false;
};
