/*
 * Builds and sends the card-info request from the four fields, and turns a finished answer into
 * mobileEcard before the base class reports the finish.
 */
#include "QDMobileEcardModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDMobileEcardModel)

void QDMobileEcardModel::loadMore(unsigned, bool) {
    KAPIRequest& request = newRequest(kMethod);
    request.addParam(QDDataItem::textValue(account_), "account");
    request.addParam(QDDataItem::textValue(faceVid_), "faceVid");
    QDRequestModelSupport::addParamWhenSet(request, catId_, "catId");
    QDRequestModelSupport::addParamWhenSet(request, areaId_, "areaId");
    request.setNeedsUserSession(false);
    request.sendRequest();
}

void QDMobileEcardModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // The card is set before the base call, so delegates told of the finish already read the new
    // one.
    mobileEcard_ = QDModel::modelWithJSON<QDMobileEcard>(QDRequestModelSupport::responseJSONOf(request)["itemData"]);
    QDChargeRequestModel::requestDidFinishLoad(request);
}
