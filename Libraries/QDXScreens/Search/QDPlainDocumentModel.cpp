/*
 * request_ links each send to its callbacks. sendPlainRequest replaces it, and isLoading counts it
 * as loading. Each callback first checks the reporting request against it, and clears it once that
 * request finishes or fails. A finished request reaches the base as a success only after
 * readAnswer accepts its body.
 */
#include "QDPlainDocumentModel.h"

#include "Platform/Network/HTTPRequest.h"

QD_IMPLEMENT_CLASS(QDPlainDocumentModel)

namespace {

constexpr int kPlainDocumentFirstGoodStatus = 200, kPlainDocumentLastGoodStatus = 299;

}  // namespace

QDPlainDocumentModel::~QDPlainDocumentModel() {
    if (auto request = std::move(request_)) request->clearDelegatesAndCancel();
}

void QDPlainDocumentModel::sendPlainRequest(const std::string& address) {
    // The request is moved out first, so request_ no longer matches the earlier request and any
    // callback that request still sends is ignored.
    if (auto earlier = std::move(request_)) earlier->clearDelegatesAndCancel();
    request_ = HTTPRequest::requestWithURL(NSURL::URLWithString(address));
    request_->setMaxResponseDataLength(kMaxAnswerBytes);
    request_->setDelegate(weakSelf<NSObject>());
    setVOXRequestSelectors(request_);
    request_->startAsynchronous();
}

void QDPlainDocumentModel::cancel() {
    if (auto request = std::move(request_)) {
        request->clearDelegatesAndCancel();
        // request_ is already empty here, so any late callback from the cancelled request is
        // dropped by the checks below.
        if (!QDSDKRequestModel::isLoading()) didCancelLoad();  // it had not reported its start yet
    }
    QDSDKRequestModel::cancel();
}

void QDPlainDocumentModel::requestDidStartLoad(const std::shared_ptr<NSObject>& request) {
    if (request != request_) return;  // an earlier send's
    QDSDKRequestModel::requestDidStartLoad(request);
}

void QDPlainDocumentModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    if (request != request_) return;
    // request_ is cleared before the base hears of the result, so isLoading from this model no
    // longer counts the finished request when the base's success or failure runs.
    request_.reset();
    auto http = std::dynamic_pointer_cast<HTTPRequest>(request);
    // A request that is not an HTTPRequest gives status 0 and no body, which takes the failure
    // path below.
    const int status = http ? http->responseStatusCode() : 0;
    auto body = http ? http->responseString() : std::nullopt;
    // Example: a 304 answer, or a 200 answer whose body readAnswer rejects, both end here as
    // failures.
    if (status < kPlainDocumentFirstGoodStatus || status > kPlainDocumentLastGoodStatus || !body || !readAnswer(*body)) {
        // The model's failure; the request has no error of its own.
        QDSDKRequestModel::requestDidLoadFailed(request);
        return;
    }
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDPlainDocumentModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    if (request != request_) return;
    // This is the same clearing as on success, so the next send starts with no request held.
    request_.reset();
    QDSDKRequestModel::requestDidLoadFailed(request);
}
