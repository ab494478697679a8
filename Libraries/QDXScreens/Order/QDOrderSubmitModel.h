// Submits the order held by a QDOrderConfirmModel: one POST gateway call
// "kapi.trade.createOrder". With an order form its business parameters are the form's
// hidden fields, the chosen shipping and address, "ttid", every node's submission fields
// (promotions, virtual goods, payment, buyer messages), the typed check code and the
// purchase's extra pairs. With a build-order result they are the result's hidden trade
// fields, shipping, address and "ttid", the fields of every node of its node lists (see
// QDOrderConfirmModel::buildOrderNodesArray), the typed check code and the extra pairs.
// Later entries overwrite earlier ones.
//
// createOrderResult() is read from the answer's data object, on failures too (the gateway
// sends it with refusals); nil when the answer has none. A success without a data object
// is reported as a failure. A confirm model that holds neither shape (no answer yet)
// cannot be submitted: the load fails with "QDSDKRequestError" 0 and nothing is sent.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderResult.h"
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

    // The order fields confirmBuy() sends; nullopt without a form or a result.
    std::optional<Dictionary> orderFields() const;

    const std::shared_ptr<QDOrderConfirmModel>& confirmModel() const { return confirmModel_; }
    const std::shared_ptr<QDCreateOrderResult>& createOrderResult() const { return createOrderResult_; }
    void setCreateOrderResult(std::shared_ptr<QDCreateOrderResult> v) { createOrderResult_ = std::move(v); }
    bool helpPay() const { return helpPay_; }
    void setHelpPay(bool v) { helpPay_ = v; }
    const std::shared_ptr<KAPIRequest>& buyRequest() const { return request_; }

private:
    void keepAnswer(const std::shared_ptr<NSObject>& request);

    std::shared_ptr<QDOrderConfirmModel> confirmModel_;
    std::shared_ptr<KAPIRequest> request_;
    std::shared_ptr<QDCreateOrderResult> createOrderResult_;
    bool helpPay_ = false;
};
