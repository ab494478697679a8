/*
 * Loads and holds the confirm-order form. loadMore builds one trade-query request from the
 * purchase, and requestDidFinishLoad reads the answer into the form and picks the default delivery
 * and postage. The other methods hand grouping, pricing and validation of that form to
 * QDCreateTradeFormSupport. Only the answer to the request held in queryTradeRequest_ is read, and
 * any earlier request is detached before a new one is sent.
 */
#include "QDXOrderConfirmModel.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Platform/Foundation/NSString.h"

QD_IMPLEMENT_CLASS(QDXOrderConfirmModel)

namespace Form = QDCreateTradeFormSupport;

QDXOrderConfirmModel::QDXOrderConfirmModel(std::shared_ptr<QDCreateTradeInfo> createTradeInfo)
    : createTradeInfo_(std::move(createTradeInfo)) {}

QDXOrderConfirmModel::~QDXOrderConfirmModel() { QDRequestModelSupport::detachRequest(queryTradeRequest_); }

void QDXOrderConfirmModel::loadMore(unsigned, bool) {
    // A running load wins; otherwise the old request is detached and dropped before a new one is
    // built.
    if (QDRequestModelSupport::isBusy(*this, queryTradeRequest_)) return;
    QDRequestModelSupport::detachRequest(queryTradeRequest_);
    queryTradeRequest_.reset();
    if (!createTradeInfo_) {
        // With no purchase there is nothing to ask for, so the load fails at once with code 0 in
        // the request error domain.
        didFailLoadWithError(NSError::errorWithDomainCodeUserInfo(kRequestErrorDomain, 0));
        return;
    }
    const auto& info = *createTradeInfo_;
    auto request = std::make_shared<KAPIQueryTradeBuyRequest>();
    if (info.selectedAddressId()) request->setAddress(info.selectedAddressId());
    // The swarm key is optional; without it no tg key is sent.
    if (auto swarm = info.extraProperties().find("swarmKey"); swarm != info.extraProperties().end())
        request->setTgKey(swarm->second);
    request->setIncludeDeliver(std::string("false"));
    request->setItemId(info.itemId());
    request->setSkuId(info.skuId());
    // The quantity is sent as decimal text, for example 3 as "3".
    request->setQuantity(NSString::stringWithFormat("%d", info.quantity()));
    queryTradeRequest_ = request;
    QDRequestModelSupport::send(*this, request);
}

void QDXOrderConfirmModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // Answers to other requests are not read but still reach the base handler.
    if (queryTradeRequest_ && request == queryTradeRequest_) {
        const Value& data = queryTradeRequest_->responseJSON();
        if (!data.isDictionary()) {
            // An answer without its form is a failed load, not an empty form.
            requestDidLoadFailed(request);
            return;
        }
        createDataWith(data);
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDXOrderConfirmModel::createDataWith(const Value& data) {
    createTradeData_ = QDModel::modelWithJSON<QDCreateTradeData>(data);
    // No secure-pay switch is shown or submitted, however many the answer lists.
    std::erase_if(createTradeData_->payInfo, [](const QDCreateTradeNodePtr& node) {
        auto button = Form::exactCheckButton(node);
        return button && QDDataItem::equals(button->key, "securityPay");
    });
    // The first delivery entry and its first postage become the defaults. An empty list keeps the
    // previous choice.
    if (!createTradeData_->deliverList.empty()) selectedAddressAndPostage_ = createTradeData_->deliverList.front();
    if (selectedAddressAndPostage_ && !selectedAddressAndPostage_->postage.empty())
        selectedPostage_ = selectedAddressAndPostage_->postage.front();
    // Groups are rebuilt from the form only after the secure-pay buttons are removed, so those
    // buttons never join a group.
    createGroupNode();
}

void QDXOrderConfirmModel::createGroupNode() {
    groupNode_ = Form::groupsOf(Form::formNodeLists(createTradeData_.get()));
}

bool QDXOrderConfirmModel::checkIfNodeInGroup(const CheckButton& node) const { return Form::isInGroup(groupNode_, node); }

void QDXOrderConfirmModel::checkButtonNodeSelected(const CheckButton& node, bool selected) {
    Form::selectInGroup(groupNode_, node, selected);
}

int32_t QDXOrderConfirmModel::auctionQuantity() const {
    if (!createTradeData_ || !createTradeData_->itemInfo) return 0;
    return QDDataItem::intOf(createTradeData_->itemInfo->quantity);
}

double QDXOrderConfirmModel::totalPrice() const {
    // Before any answer the total is 0; the selected postage is passed as null when none is
    // chosen.
    return createTradeData_ ? Form::formTotalPrice(*createTradeData_, selectedPostage_.get()) : 0;
}

QDCreateTradeNodes QDXOrderConfirmModel::nodesNeedToCheck() const {
    return Form::nodesNeedToCheck(Form::formNodeLists(createTradeData_.get()));
}

QDCreateTradeNodePtr QDXOrderConfirmModel::nodeForKey(const std::string& key) const {
    return Form::nodeForKey(nodesNeedToCheck(), key);
}

bool QDXOrderConfirmModel::checkCompareNodes() {
    auto checkable = nodesNeedToCheck();
    // A failure is kept in invalidInfo; a pass leaves any earlier info in place.
    if (auto failure = Form::compareFailure(checkable, checkable)) {
        invalidInfo_ = failure;
        return false;
    }
    return true;
}

bool QDXOrderConfirmModel::checkIfAllParamsLegal() {
    if (!createTradeData_) return false;
    // Unlike checkCompareNodes, this overwrites invalidInfo on every call and clears it when the
    // form passes.
    invalidInfo_ = Form::formFailure(*createTradeData_);
    return !invalidInfo_;
}

void QDXOrderConfirmModel::setSelectedAddressId(const QDText& addressId) {
    if (!createTradeInfo_) return;
    QDText current;
    if (selectedAddressAndPostage_ && selectedAddressAndPostage_->address)
        current = selectedAddressAndPostage_->address->deliverId;
    // The purchase changes only when there is no current delivery address or the id differs from
    // it. The next loadMore sends the new id.
    if (!current || addressId != current) createTradeInfo_->setSelectedAddressId(addressId);
}
