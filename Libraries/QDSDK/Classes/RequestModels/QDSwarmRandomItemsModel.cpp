/*
 * Fetches the random group-buying items and turns the answer into QDSwarmItem models. Each load
 * first detaches the previous request, builds a new one with fields, terminal type and device id,
 * and sends it through QDRequestModelSupport. The finish callback parses before the base action
 * model reports.
 */
#include "QDSwarmRandomItemsModel.h"

#include "QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Libraries/QDSDK/Classes/QDSDKShellServices.h"

QD_IMPLEMENT_CLASS(QDSwarmRandomItemsModel)

QDSwarmRandomItemsModel::~QDSwarmRandomItemsModel() {
    QDRequestModelSupport::detachRequest(request_);
}

void QDSwarmRandomItemsModel::loadRandomSwarmSalleItems() {
    QDRequestModelSupport::detachRequest(request_);
    request_ = VOXRequest::requestWithMethod(kMethod);
    request_->addParam(Value(kFields), "fields");
    request_->addParam(Value("IPHONE"), "terminal_type");
    // With no device identifier, the empty text is sent as "uuid".
    request_->addParam(Value(QDSDKShellServices::globalDeviceIdentifier().value_or("")), "uuid");
    QDRequestModelSupport::send(*this, request_);
}

void QDSwarmRandomItemsModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // Runs before the base call, so anyone notified already sees the new itemArray.
    itemArray_ = QDModel::modelArrayWithJSON<QDSwarmItem>(QDRequestModelSupport::responseJSONOf(request)["item_list"]["item_data"]);
    QDSDKActionModel::requestDidFinishLoad(request);
}
