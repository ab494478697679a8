// The request model of the confirm-order form: loads the server's order form for a
// purchase ("kapi.trade.queryTradeBuy"), reads it into a QDCreateTradeData, keeps the
// delivery and postage choice and the groups of check buttons that exclude each other,
// computes the total price and runs the whole-form check before submission.
//
// The form never holds a secure-pay switch: every check button with the key
// "securityPay" is taken out of the payment nodes when an answer is read (the payment
// hand-off decides about secure pay). A load while one runs sends nothing. An answer
// without a data object is a failed load that keeps the previous form. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIQueryTradeBuyRequest.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderInvalidNodeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeData.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeFormSupport.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"

class QDXOrderConfirmModel : public QDSDKRequestModel {
    QD_CLASS(QDXOrderConfirmModel, QDSDKRequestModel)
public:
    using CheckButton = QDCreateTradeFormSupport::CheckButton;
    using Groups = QDCreateTradeFormSupport::Groups;

    QDXOrderConfirmModel() = default;
    // initWithCreateOrderData:
    explicit QDXOrderConfirmModel(std::shared_ptr<QDCreateTradeInfo> createTradeInfo);
    ~QDXOrderConfirmModel() override;

    // Sends the order-form request for the purchase; nothing while a load runs. Both
    // arguments are ignored.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    // Reads an answer's data object: the form without secure-pay switches, the first
    // delivery entry and its first postage (each only when the answer has one), groups.
    void createDataWith(const Value& data);
    void createGroupNode();
    bool checkIfNodeInGroup(const CheckButton& node) const;
    // Switches a check button; switching one on switches off the others of its group.
    void checkButtonNodeSelected(const CheckButton& node, bool selected);

    int32_t auctionQuantity() const;
    // In yuan, double precision (written with "%.2f").
    double totalPrice() const;
    QDCreateTradeNodes nodesNeedToCheck() const;
    QDCreateTradeNodePtr nodeForKey(const std::string& key) const;
    bool checkCompareNodes();
    bool checkIfAllParamsLegal();
    // Another delivery address for the next load (kept in the purchase).
    void setSelectedAddressId(const QDText& addressId);

    const std::shared_ptr<QDCreateTradeInfo>& createTradeInfo() const { return createTradeInfo_; }
    void setCreateTradeInfo(std::shared_ptr<QDCreateTradeInfo> v) { createTradeInfo_ = std::move(v); }
    const Groups& groupNode() const { return groupNode_; }
    const std::shared_ptr<QDCreateTradeData>& createTradeData() const { return createTradeData_; }
    void setCreateTradeData(std::shared_ptr<QDCreateTradeData> v) { createTradeData_ = std::move(v); }
    const std::shared_ptr<QDAddressAndPostageModel>& selectedAddressAndPostage() const { return selectedAddressAndPostage_; }
    void setSelectedAddressAndPostage(std::shared_ptr<QDAddressAndPostageModel> v) { selectedAddressAndPostage_ = std::move(v); }
    const std::shared_ptr<QDKapiPostageModel>& selectedPostage() const { return selectedPostage_; }
    void setSelectedPostage(std::shared_ptr<QDKapiPostageModel> v) { selectedPostage_ = std::move(v); }
    const std::shared_ptr<KAPIQueryTradeBuyRequest>& queryTradeRequest() const { return queryTradeRequest_; }
    const std::shared_ptr<QDCreateOrderInvalidNodeInfo>& invalidInfo() const { return invalidInfo_; }
    void setInvalidInfo(std::shared_ptr<QDCreateOrderInvalidNodeInfo> v) { invalidInfo_ = std::move(v); }

private:
    std::shared_ptr<QDCreateTradeInfo> createTradeInfo_;
    Groups groupNode_;
    std::shared_ptr<QDCreateTradeData> createTradeData_;
    std::shared_ptr<QDAddressAndPostageModel> selectedAddressAndPostage_;
    std::shared_ptr<QDKapiPostageModel> selectedPostage_;
    std::shared_ptr<KAPIQueryTradeBuyRequest> queryTradeRequest_;
    std::shared_ptr<QDCreateOrderInvalidNodeInfo> invalidInfo_;
};
