/*
 * Registers tradeTid as a property. Each load sends one reminder, and nothing is sent while
 * QDRequestModelSupport::isBusy reports the current request.
 */
#include "QDNotifyDeliveryModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_REGISTER_CLASS(QDNotifyDeliveryModel, b) {
    b.property("tradeTid", &QDNotifyDeliveryModel::tradeTid, &QDNotifyDeliveryModel::setTradeTid);
}

QDNotifyDeliveryModel::~QDNotifyDeliveryModel() { QDRequestModelSupport::detachRequest(request_); }

void QDNotifyDeliveryModel::loadMore(unsigned, bool) {
    if (QDRequestModelSupport::isBusy(*this, request_)) return;
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod);
    // tradeTid_ goes out as a string under the key orderId.
    request_->addParam(Value(tradeTid_), "orderId");
    request_->sendRequest();
}
