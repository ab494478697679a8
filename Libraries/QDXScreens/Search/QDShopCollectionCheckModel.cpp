#include "QDShopCollectionCheckModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDShopCollectionCheckModel)

QDShopCollectionCheckModel::~QDShopCollectionCheckModel() { QDRequestModelSupport::detachRequest(request_); }

void QDShopCollectionCheckModel::checkoutShopIsCollected(const std::string& shopId) {
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod, kVersion);
    request_->addParam(Value(shopId), "itemId");
    request_->addParam(Value(kShopType), "type");
    request_->sendRequest();
}

void QDShopCollectionCheckModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (auto sent = std::dynamic_pointer_cast<VOXRequest>(request))
        isCollected_ = sent->responseJSON()["isCollect"].boolValue();
    QDSDKActionModel::requestDidFinishLoad(request);
}
