/*
 * Builds and sends the create-order request from the fields set on the model. On an answer it
 * stores the trade number before passing the answer on to the base model.
 */
#include "QDChargeCreateOrderModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/VOX.h"

QD_IMPLEMENT_CLASS(QDChargeCreateOrderModel)

void QDChargeCreateOrderModel::loadMore(unsigned, bool) {
    KAPIRequest& request = newRequest(kMethod);
    request.addParam(QDDataItem::textValue(account_), "account");
    request.addParam(QDDataItem::textValue(type_), "type");
    request.addParam(QDDataItem::textValue(itemId_), "itemId");
    // The session id and the channel id are read afresh on every load instead of being kept on the
    // model.
    request.addParam(Value(VOX::wapSID()), "sid");
    request.addParam(Value(VOX::wapTTID()), "ttid");
    // These four optional parameters go through addParamWhenSet, so unset ones are left out of the
    // request entirely instead of being sent as empty values.
    QDRequestModelSupport::addParamWhenSet(request, fstSectionId_, "fstSectionId");
    QDRequestModelSupport::addParamWhenSet(request, secSectionId_, "secSectionId");
    QDRequestModelSupport::addParamWhenSet(request, skuId_, "skuId");
    QDRequestModelSupport::addParamWhenSet(request, zwAccount_, "zwAccount");
    request.sendRequest();
}

void QDChargeCreateOrderModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // tradeNo is stored before the base class runs, so delegates told of the finish already read
    // the new number.
    tradeNo_ = QDDataItem::textOf(QDRequestModelSupport::responseJSONOf(request)["tradeNo"]);
    QDChargeRequestModel::requestDidFinishLoad(request);
}
