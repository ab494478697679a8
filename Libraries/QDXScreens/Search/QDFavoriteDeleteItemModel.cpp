/*
 * Sends one delete-favourite request at a time through the gateway, with no version given, and
 * passes its last request to detachRequest when the model is destroyed.
 */
#include "QDFavoriteDeleteItemModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDFavoriteDeleteItemModel)

QDFavoriteDeleteItemModel::~QDFavoriteDeleteItemModel() { QDRequestModelSupport::detachRequest(request_); }

void QDFavoriteDeleteItemModel::deleteFavoriteItemType(const std::string& infoId, const std::string& type) {
    if (QDRequestModelSupport::isBusy(*this, request_)) return;
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod);
    request_->addParam(Value(infoId), "infoId");
    request_->addParam(Value(type), "type");
    request_->sendRequest();
}
