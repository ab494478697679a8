// The request model of the earlier order-confirmation screen: asks the gateway to build
// the order ("kapi.trade.buildOrder") for one item bought at once or for cart entries,
// and holds the order form the answer carries. It keeps the chosen delivery entry and
// postage, groups the check buttons that exclude each other, computes quantity and
// total price and validates every node before submission.
//
// An answer with "iType" "1" is a build-order result (trade groups of orders); this
// application has no reader for that shape yet, so such an answer only sets
// resultType() 1 and clears the form: quantities and prices read 0, lastItemId() nil,
// and validation answers NO.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIBuildOrderRequest.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderInvalidNodeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeData.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"

class QDOrderConfirmModel : public QDSDKRequestModel {
    QD_CLASS(QDOrderConfirmModel, QDSDKRequestModel)
public:
    using CheckButton = std::shared_ptr<QDCreateTradeNodeTypeCheckButton>;

    QDOrderConfirmModel() = default;
    // initWithCreateOrderData:
    explicit QDOrderConfirmModel(std::shared_ptr<QDCreateTradeInfo> createTradeInfo);
    ~QDOrderConfirmModel() override;

    // Sends a new build-order request for the purchase; nothing while a load runs.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    // Reads an answer's "realData" per resultType().
    void createDataWith(const Value& payload);

    // Switches a check button; switching one on switches off the others of its group.
    void checkButtonNodeSelected(const CheckButton& node, bool selected);
    // Another delivery address for the next load (kept in the purchase).
    void setSelectedAddressId(const QDText& addressId);

    bool checkIfAllParamsLegal();
    bool checkOldDataLegal();
    bool checkNewDataLegal();

    int64_t auctionQuantity() const;
    float totalPrice() const;
    float totalPostage() const;
    QDText lastItemId() const;

    // The form's node lists, each only when non-empty: promotions, payment, the extra
    // part's message nodes, virtual goods.
    std::vector<const QDCreateTradeNodes*> formNodeLists() const;
    QDCreateTradeNodes nodesNeedToCheck() const;
    QDCreateTradeNodePtr nodeForKey(const std::string& key) const;
    bool checkCompareNodes(const QDCreateTradeNodes& nodes);
    bool checkIfNodeInGroup(const CheckButton& node) const;
    void createGroupNode();

    const std::shared_ptr<QDCreateTradeInfo>& createTradeInfo() const { return createTradeInfo_; }
    void setCreateTradeInfo(std::shared_ptr<QDCreateTradeInfo> v) { createTradeInfo_ = std::move(v); }
    const std::shared_ptr<QDCreateTradeData>& createTradeData() const { return createTradeData_; }
    void setCreateTradeData(std::shared_ptr<QDCreateTradeData> v) { createTradeData_ = std::move(v); }
    int32_t resultType() const { return resultType_; }
    void setResultType(int32_t v) { resultType_ = v; }
    const std::shared_ptr<QDAddressAndPostageModel>& selectedAddressAndPostage() const { return selectedAddressAndPostage_; }
    void setSelectedAddressAndPostage(std::shared_ptr<QDAddressAndPostageModel> v) { selectedAddressAndPostage_ = std::move(v); }
    const std::shared_ptr<QDKapiPostageModel>& selectedPostage() const { return selectedPostage_; }
    void setSelectedPostage(std::shared_ptr<QDKapiPostageModel> v) { selectedPostage_ = std::move(v); }
    const std::shared_ptr<QDCreateOrderInvalidNodeInfo>& invalidInfo() const { return invalidInfo_; }
    void setInvalidInfo(std::shared_ptr<QDCreateOrderInvalidNodeInfo> v) { invalidInfo_ = std::move(v); }
    bool buyNow() const { return buyNow_; }
    void setBuyNow(bool v) { buyNow_ = v; }
    const CheckButton& fortivaCheckButton() const { return fortivaCheckButton_; }
    const CheckButton& helpPayCheckButton() const { return helpPayCheckButton_; }
    const std::shared_ptr<KAPIBuildOrderRequest>& buildOrderRequest() const { return request_; }

private:
    void setFortivaAndHelpPayButtonFromArray(const QDCreateTradeNodes& nodes);

    std::shared_ptr<QDCreateTradeInfo> createTradeInfo_;
    std::shared_ptr<QDCreateTradeData> createTradeData_;
    int32_t resultType_ = 0;
    std::shared_ptr<QDAddressAndPostageModel> selectedAddressAndPostage_;
    std::shared_ptr<QDKapiPostageModel> selectedPostage_;
    std::shared_ptr<QDCreateOrderInvalidNodeInfo> invalidInfo_;
    bool buyNow_ = false;
    CheckButton fortivaCheckButton_, helpPayCheckButton_;
    std::map<std::string, std::vector<CheckButton>> groups_;
    std::shared_ptr<KAPIBuildOrderRequest> request_;
};
