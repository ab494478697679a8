/*
 * Sends the profile lookup with the current fields and nick, discarding any earlier request, and
 * stores the answer's "user" only when the finishing request is the one still held in request_.
 */
#include "QDUserInfoModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_PROPERTIES(QDUserInfoModel, nick, fields)

QDUserInfoModel::~QDUserInfoModel() { QDRequestModelSupport::detachRequest(request_); }

void QDUserInfoModel::loadMore(unsigned, bool) {
    QDRequestModelSupport::detachRequest(request_);
    request_ = VOXRequest::requestWithMethod(kMethod);
    request_->setNeedsUserSession(false);
    request_->addParam(Value(fields.value_or("")), "fields");
    request_->addParam(Value(nick.value_or("")), "nick");
    QDRequestModelSupport::send(*this, request_);
}

void QDUserInfoModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // A finish from a different request leaves userInfo_ unchanged, but it is still passed on to
    // the base class.
    if (request && request == request_)
        userInfo_ = QDModel::modelWithJSON<QDUser>(QDRequestModelSupport::responseJSONOf(request)["user"]);
    QDSDKActionModel::requestDidFinishLoad(request);
}
