/*
 * Sends one add-favourite request at a time through the gateway, with no version given, and passes
 * its last request to detachRequest when the model is destroyed.
 */
#include "QDFavoriteAddItemModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDFavoriteAddItemModel)

QDFavoriteAddItemModel::~QDFavoriteAddItemModel() { QDRequestModelSupport::detachRequest(request_); }

void QDFavoriteAddItemModel::addFavoriteItemType(const std::string& itemId, const std::string& type) {
    if (QDRequestModelSupport::isBusy(*this, request_)) return;
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod);
    request_->addParam(Value(itemId), "itemId");
    request_->addParam(Value(type), "type");
    request_->sendRequest();
}
