/*
 * Keeps the last gateway request of a voz-up model: each newRequest replaces it, and destruction
 * detaches it from the model.
 */
#include "QDChargeRequestModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_IMPLEMENT_CLASS(QDChargeRequestModel)

QDChargeRequestModel::~QDChargeRequestModel() { QDRequestModelSupport::detachRequest(request_); }

KAPIRequest& QDChargeRequestModel::newRequest(const char* method) {
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, method);
    return *request_;
}
