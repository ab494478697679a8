/*
 * Sends a favourites check and stores the answer's isCollect flag before the action delegate is
 * told.
 */
#include "QDCollectionCheckModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDCollectionCheckModel)

QDCollectionCheckModel::~QDCollectionCheckModel() { QDRequestModelSupport::detachRequest(request_); }

void QDCollectionCheckModel::checkoutIsCollected(const std::string& id, const std::string& type) {
    // makeGatewayRequest already attaches the model and swaps the envelope's "v" for "1.0", so
    // only the business parameters remain.
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod, kVersion);
    request_->addParam(Value(id), "itemId");
    request_->addParam(Value(type), "type");
    request_->sendRequest();
}

void QDCollectionCheckModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    isCollected_ = QDRequestModelSupport::responseJSONOf(request)["isCollect"].boolValue();
    QDSDKActionModel::requestDidFinishLoad(request);
}
