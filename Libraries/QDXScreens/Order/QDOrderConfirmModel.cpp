/*
 * Drives the order-confirmation load. loadMore builds a build-order request from the purchase
 * info. requestDidFinishLoad picks the answer's shape from "iType", and createDataWith rebuilds
 * every derived field from "realData". The chosen delivery entry and postage, the fortiva and
 * help-pay switches and the exclusion groups all come from the held shape and are cleared and
 * derived again on each parsed answer. Price, quantity, item, look-up and validation methods
 * branch on whether a form is held, else use the build-order result; validation leaves its failure
 * in invalidInfo.
 */
#include "QDOrderConfirmModel.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDOrderConfirmModel)

namespace Form = QDCreateTradeFormSupport;

QDOrderConfirmModel::QDOrderConfirmModel(std::shared_ptr<QDCreateTradeInfo> createTradeInfo)
    : createTradeInfo_(std::move(createTradeInfo)) {}

QDOrderConfirmModel::~QDOrderConfirmModel() { QDRequestModelSupport::detachRequest(request_); }

void QDOrderConfirmModel::loadMore(unsigned, bool) {
    // A call while a load runs is dropped. Otherwise the previous request is detached before a new
    // one replaces it. buildOrderResult is cleared at once, while a form held from earlier stays
    // until the next answer is parsed.
    if (QDRequestModelSupport::isBusy(*this, request_)) return;
    QDRequestModelSupport::detachRequest(request_);
    buildOrderResult_.reset();
    request_ = std::make_shared<KAPIBuildOrderRequest>();
    // Without purchase info the request goes out with no parameters set. Buy-now sends the single
    // item's identifiers and its quantity as text (3 becomes "3"); otherwise only the cart entries
    // go. The delivery id goes only when one is set.
    if (auto& info = createTradeInfo_) {
        if (info->selectedAddressId()) request_->setDeliveryId(info->selectedAddressId());
        request_->setBuyNow(info->buyNow());
        if (QDDataItem::isTrue(info->buyNow())) {
            request_->setItemId(info->itemId());
            request_->setSkuId(info->skuId());
            request_->setQuantity(std::to_string(info->quantity()));
            request_->setActivityId(info->activityId());
            request_->setServiceId(info->serviceId());
            request_->setTgKey(info->tgKey());
        } else {
            request_->setCartIds(info->cartIds());
        }
    }
    QDRequestModelSupport::send(*this, request_);
}

void QDOrderConfirmModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // Answers of any other request skip parsing and only reach the base class.
    if (request_ && request == request_) {
        const Value& data = request_->responseJSON();
        const Value payload = data["realData"];
        if (!payload.isDictionary()) {
            // Neither a form nor a result: a failed load, not an empty order.
            requestDidLoadFailed(request);
            return;
        }
        // Only "iType" equal to "1" selects the build-order result; any other value selects the
        // form. resultType is set after the payload check, so a failed load leaves it as it was.
        resultType_ = QDDataItem::equals(data["iType"].asString(), "1") ? 1 : 0;
        createDataWith(payload);
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDOrderConfirmModel::createDataWith(const Value& payload) {
    // Everything derived is cleared first, so a result answer leaves no address, postage or groups
    // from an earlier form behind.
    createTradeData_.reset();
    buildOrderResult_.reset();
    selectedAddressAndPostage_.reset();
    selectedPostage_.reset();
    fortivaCheckButton_.reset();
    helpPayCheckButton_.reset();
    groups_.clear();
    if (resultType_ == 1) {
        buildOrderResult_ = QDModel::modelWithJSON<KAPIBuildOrderResult>(payload);
        // For a result, groups_ stays empty and no delivery entry or postage is chosen.
        setFortivaAndHelpPayButtonFromArray(buildOrderResult_->payInfo);
        return;
    }
    createTradeData_ = QDModel::modelWithJSON<QDCreateTradeData>(payload);
    if (!createTradeData_->deliverList.empty()) {
        // The first delivery entry and its first postage option are preselected; either stays
        // unset when its list is empty, and totalPostage is then 0.
        selectedAddressAndPostage_ = createTradeData_->deliverList.front();
        if (!selectedAddressAndPostage_->postage.empty()) selectedPostage_ = selectedAddressAndPostage_->postage.front();
    }
    createGroupNode();
    setFortivaAndHelpPayButtonFromArray(createTradeData_->payInfo);
}

void QDOrderConfirmModel::setFortivaAndHelpPayButtonFromArray(const QDCreateTradeNodes& nodes) {
    // Only exact check-button nodes count; when a key repeats, the last such node wins.
    for (const auto& node : nodes) {
        auto button = Form::exactCheckButton(node);
        if (!button) continue;
        if (QDDataItem::equals(button->key, "securityPay")) fortivaCheckButton_ = button;
        else if (QDDataItem::equals(button->key, "helpPay")) helpPayCheckButton_ = button;
    }
}

Form::NodeLists QDOrderConfirmModel::formNodeLists() const { return Form::formNodeLists(createTradeData_.get()); }

Form::NodeLists QDOrderConfirmModel::buildOrderNodesArray() const {
    Form::NodeLists lists;
    if (!buildOrderResult_) return lists;
    Form::addList(lists, buildOrderResult_->payInfo);
    Form::addList(lists, buildOrderResult_->extInfo);
    for (const auto& trade : buildOrderResult_->tradeGroup) {
        Form::addList(lists, trade->extInfo);
        for (const auto& order : trade->orderGroup) {
            Form::addList(lists, order->extInfo);
            for (const auto& item : order->itemCell) Form::addList(lists, item->extInfo);
        }
    }
    return lists;
}

void QDOrderConfirmModel::createGroupNode() { groups_ = Form::groupsOf(formNodeLists()); }

bool QDOrderConfirmModel::checkIfNodeInGroup(const CheckButton& node) const { return Form::isInGroup(groups_, node); }

// Switching off only clears the flag. Switching on excludes others, first among the result's
// payment nodes, then in groups_.
void QDOrderConfirmModel::checkButtonNodeSelected(const CheckButton& node, bool selected) {
    if (!node) return;
    node->selected = selected;
    if (!selected) return;
    checkPayInfoGroup(node);
    Form::selectInGroup(groups_, node, true);
}

void QDOrderConfirmModel::checkPayInfoGroup(const CheckButton& node) {
    if (!node || !buildOrderResult_) return;
    const auto& pay = buildOrderResult_->payInfo;
    // Only a result with at least two payment nodes takes part, and the node must be one of them
    // as the same object, not just the same key.
    if (pay.size() < 2 || std::find(pay.begin(), pay.end(), node) == pay.end()) return;
    auto group = Form::groupOf(*node);
    if (!group) return;  // switches without a group exclude nothing
    // With payment switches A, B and C where A and C share a group, selecting A unselects C and
    // leaves B as it was.
    for (const auto& other : pay)
        if (auto button = Form::exactCheckButton(other); button && button != node && Form::groupOf(*button) == group)
            button->selected = false;
}

// With no chosen entry or address, current stays unset. The id is stored only when it differs, so
// picking the address already shown leaves the purchase unchanged.
void QDOrderConfirmModel::setSelectedAddressId(const QDText& addressId) {
    if (!createTradeInfo_) return;
    QDText current;
    if (selectedAddressAndPostage_ && selectedAddressAndPostage_->address)
        current = selectedAddressAndPostage_->address->deliverId;
    if (addressId != current) createTradeInfo_->setSelectedAddressId(addressId);
}

// A held form decides alone: with no item summary it gives 0 rather than using a result. For a
// result, trade groups of 2 and 3 items give 5.
int64_t QDOrderConfirmModel::auctionQuantity() const {
    if (createTradeData_) return createTradeData_->itemInfo ? QDDataItem::intOf(createTradeData_->itemInfo->quantity) : 0;
    int64_t quantity = 0;
    if (buildOrderResult_)
        for (const auto& trade : buildOrderResult_->tradeGroup) quantity += trade->totalQuantity();
    return quantity;
}

double QDOrderConfirmModel::totalPrice() const {
    // The form's total also takes the selected postage; a result's total adds its extra and
    // payment node prices to each trade group's total.
    if (createTradeData_) return Form::formTotalPrice(*createTradeData_, selectedPostage_.get());
    if (!buildOrderResult_) return 0;
    double total = QDCreateTradeNodesPrice(buildOrderResult_->extInfo) + QDCreateTradeNodesPrice(buildOrderResult_->payInfo);
    for (const auto& trade : buildOrderResult_->tradeGroup) total += trade->totalPrice();
    return total;
}

double QDOrderConfirmModel::totalPostage() const {
    // A parsed result leaves the postage unset, so it gives 0 here.
    return selectedPostage_ ? QDDataItem::doubleOf(selectedPostage_->price) : 0;
}

QDText QDOrderConfirmModel::lastItemId() const {
    if (createTradeData_) return createTradeData_->hidden()["itemId"].asString();
    if (!buildOrderResult_ || buildOrderResult_->tradeGroup.empty()) return std::nullopt;
    const auto& orders = buildOrderResult_->tradeGroup.back()->orderGroup;
    if (orders.empty() || orders.back()->itemCell.empty()) return std::nullopt;
    return orders.back()->itemCell.back()->itemId;
}

bool QDOrderConfirmModel::checkIfAllParamsLegal() {
    // With neither shape held, checkNewDataLegal returns false without touching invalidInfo.
    return createTradeData_ ? checkOldDataLegal() : checkNewDataLegal();
}

bool QDOrderConfirmModel::checkOldDataLegal() {
    if (!createTradeData_) return false;
    // invalidInfo is overwritten either way, so a passing form clears an earlier failure.
    invalidInfo_ = Form::formFailure(*createTradeData_);
    return !invalidInfo_;
}

bool QDOrderConfirmModel::checkNewDataLegal() {
    if (!buildOrderResult_) return false;
    auto lists = buildOrderNodesArray();
    // Per-node failures are checked before the comparison; the first failure found is kept and the
    // later checks are skipped.
    if (auto failure = Form::firstNodeFailure(lists)) {
        invalidInfo_ = failure;
        return false;
    }
    // With no form held, nodesNeedToCheck() inside the comparison is built from the same result,
    // so both sides hold the same nodes.
    if (!checkCompareNodes(Form::nodesNeedToCheck(lists))) return false;
    invalidInfo_.reset();
    return true;
}

QDCreateTradeNodes QDOrderConfirmModel::nodesNeedToCheck() const {
    // A held form wins even when a result is also set.
    return Form::nodesNeedToCheck(createTradeData_ ? formNodeLists() : buildOrderNodesArray());
}

QDCreateTradeNodePtr QDOrderConfirmModel::nodeForKey(const std::string& key) const {
    return Form::nodeForKey(nodesNeedToCheck(), key);
}

bool QDOrderConfirmModel::checkCompareNodes(const QDCreateTradeNodes& nodes) {
    // Success leaves invalidInfo as it was; checkNewDataLegal clears it afterwards.
    if (auto failure = Form::compareFailure(nodes, nodesNeedToCheck())) {
        invalidInfo_ = failure;
        return false;
    }
    return true;
}
