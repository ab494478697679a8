// The request model of the earlier order-confirmation screen: asks the gateway to build
// the order ("kapi.trade.buildOrder") for one item bought at once or for cart entries,
// and holds whichever shape the answer carries: an order form (resultType() 0) or a
// build-order result ("iType" "1", resultType() 1: trade groups of orders of item cells,
// each level with its own nodes). It keeps the chosen delivery entry and postage, groups
// the check buttons that exclude each other, computes quantity and total price and
// validates every node before submission.
//
// Each answer replaces the shape held before (the other one is let go). An answer whose
// "realData" is not an object is a failed load that keeps what was held. Amounts are in
// yuan, double precision.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPIBuildOrderRequest.h"
#include "Libraries/QDXScreens/Order/KAPIBuildOrderResult.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderInvalidNodeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeData.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeFormSupport.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCheckButton.h"

class QDOrderConfirmModel : public QDSDKRequestModel {
    QD_CLASS(QDOrderConfirmModel, QDSDKRequestModel)
public:
    using CheckButton = QDCreateTradeFormSupport::CheckButton;
    using NodeLists = QDCreateTradeFormSupport::NodeLists;

    QDOrderConfirmModel() = default;
    // initWithCreateOrderData:
    explicit QDOrderConfirmModel(std::shared_ptr<QDCreateTradeInfo> createTradeInfo);
    ~QDOrderConfirmModel() override;

    // Sends a new build-order request for the purchase; nothing while a load runs.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    // Reads an answer's "realData" per resultType().
    void createDataWith(const Value& payload);

    // Switches a check button; switching one on switches off the others of its group
    // and, in a build-order result's payment nodes, those of the same feature group.
    void checkButtonNodeSelected(const CheckButton& node, bool selected);
    void checkPayInfoGroup(const CheckButton& node);
    // Another delivery address for the next load (kept in the purchase).
    void setSelectedAddressId(const QDText& addressId);

    // The form's checks when a form is held, else the build-order result's.
    bool checkIfAllParamsLegal();
    bool checkOldDataLegal();
    bool checkNewDataLegal();

    // Form: the item summary's quantity; result: every item cell's quantity.
    int64_t auctionQuantity() const;
    // Form: item, postage and promotion switches; result: its payment and extra nodes
    // plus every trade group's total.
    double totalPrice() const;
    double totalPostage() const;
    // Form: the hidden "itemId"; result: the item of the last cell of the last order of
    // the last trade group (nil when one of them has none).
    QDText lastItemId() const;

    // The form's node lists, each only when non-empty: promotions, payment, the extra
    // part's message nodes, virtual goods.
    NodeLists formNodeLists() const;
    // Every non-empty node list of the build-order result: its payment nodes, its extra
    // nodes, then per trade group its nodes, per order its nodes and per item cell its nodes.
    NodeLists buildOrderNodesArray() const;
    // The nodes that checks and look-ups search: of the form when one is held, else of
    // the build-order result.
    QDCreateTradeNodes nodesNeedToCheck() const;
    QDCreateTradeNodePtr nodeForKey(const std::string& key) const;
    bool checkCompareNodes(const QDCreateTradeNodes& nodes);
    bool checkIfNodeInGroup(const CheckButton& node) const;
    void createGroupNode();

    const std::shared_ptr<QDCreateTradeInfo>& createTradeInfo() const { return createTradeInfo_; }
    void setCreateTradeInfo(std::shared_ptr<QDCreateTradeInfo> v) { createTradeInfo_ = std::move(v); }
    const std::shared_ptr<QDCreateTradeData>& createTradeData() const { return createTradeData_; }
    void setCreateTradeData(std::shared_ptr<QDCreateTradeData> v) { createTradeData_ = std::move(v); }
    const std::shared_ptr<KAPIBuildOrderResult>& buildOrderResult() const { return buildOrderResult_; }
    void setBuildOrderResult(std::shared_ptr<KAPIBuildOrderResult> v) { buildOrderResult_ = std::move(v); }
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
    std::shared_ptr<KAPIBuildOrderResult> buildOrderResult_;
    int32_t resultType_ = 0;
    std::shared_ptr<QDAddressAndPostageModel> selectedAddressAndPostage_;
    std::shared_ptr<QDKapiPostageModel> selectedPostage_;
    std::shared_ptr<QDCreateOrderInvalidNodeInfo> invalidInfo_;
    bool buyNow_ = false;
    CheckButton fortivaCheckButton_, helpPayCheckButton_;
    QDCreateTradeFormSupport::Groups groups_;
    std::shared_ptr<KAPIBuildOrderRequest> request_;
};
