/*
 * loadMore builds a fresh request each time no load is running, and requestDidFinishLoad digs
 * "item"."desc" out of the JSON and wraps it before the base reports the finish. The destructor
 * detaches the request so it is let go along with the model.
 */
#include "QDItemDetailWebDescModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_REGISTER_CLASS(QDItemDetailWebDescModel, b) {
    b.readonlyProperty("itemId", &QDItemDetailWebDescModel::itemId);
    b.readonlyProperty("webDesc", &QDItemDetailWebDescModel::webDesc);
}

QDItemDetailWebDescModel::~QDItemDetailWebDescModel() { QDRequestModelSupport::detachRequest(request_); }

void QDItemDetailWebDescModel::loadMore(unsigned, bool) {
    // A second call while the first request runs is dropped rather than replacing request_.
    if (QDRequestModelSupport::isBusy(*this, request_)) return;
    request_ = VOXRequest::requestWithMethod(kMethod);
    QDRequestModelSupport::attach(*this, request_);
    request_->setNeedsUserSession(false);
    request_->addParam(Value(std::string(kFields)), "fields");
    request_->addParam(Value(itemId_), "num_iid");
    request_->sendRequest();
}

void QDItemDetailWebDescModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    const Value answer = QDRequestModelSupport::responseJSONOf(request);
    // If any level is missing (the answer or "item" is not a dictionary, or "desc" is not a
    // string), webDesc_ stays as it was, yet the base still reports a finished load.
    if (answer.isDictionary()) {
        const Value item = answer["item"];
        if (item.isDictionary()) {
            const Value desc = item["desc"];
            if (desc.isString()) webDesc_ = "<html><body>" + desc.stringValue() + "</body></html>";
        }
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}
