/*
 * Ties one network request at a time to a model's load state. setVOXRequestSelectors points a
 * VOXRequest's or HTTPRequest's start, finish and fail callbacks at the selectors registered
 * below, and those handlers track the loading request, record times, and tell the model delegates.
 * cancel and the destructor detach the request before cancelling it, so it sends no further
 * callbacks. reset clears the paging counters and both times.
 */
#include "QDSDKRequestModel.h"

#include "VOXRequest.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Network/HTTPRequest.h"

// These are the names setVOXRequestSelectors gives to requests, so a request can call back into
// the model by name.
QD_REGISTER_CLASS(QDSDKRequestModel, b) {
    b.selector("requestDidStartLoad:", &QDSDKRequestModel::requestDidStartLoad);
    b.selector("requestDidFinishLoad:", &QDSDKRequestModel::requestDidFinishLoad);
    b.selector("requestDidLoadFailed:", &QDSDKRequestModel::requestDidLoadFailed);
    b.selector("requestDidCancelLoad:", &QDSDKRequestModel::requestDidCancelLoad);
}

namespace {

// Cancels a request without any report and detaches it from its delegate.
void cancelQuietly(const std::shared_ptr<NSObject>& request) {
    if (auto service = std::dynamic_pointer_cast<VOXRequest>(request)) {
        service->setDelegate(nullptr);
        service->cancel();
    } else if (auto http = std::dynamic_pointer_cast<HTTPRequest>(request)) {
        http->clearDelegatesAndCancel();
    }
}

}  // namespace

QDSDKRequestModel::~QDSDKRequestModel() {
    // Cancels silently, with no report to delegates.
    if (auto request = std::move(loadingRequest_)) cancelQuietly(request);
}

void QDSDKRequestModel::cancel() {
    // A cancel is reported only when a request is in flight; a second call finds loadingRequest_
    // empty and does nothing.
    auto request = std::move(loadingRequest_);
    if (!request) return;
    cancelQuietly(request);
    didCancelLoad();
}

void QDSDKRequestModel::reset() {
    currentPage_ = 0;
    totalCount_ = 0;
    requestStartedTime_.reset();
    loadedTime_.reset();
}

bool QDSDKRequestModel::hasNextPage() const {
    // Example: page 2 of size 20 with 45 items gives 40 < 45, so there is another page; both sides
    // are compared as unsigned.
    return uint32_t(currentPage_ * pageSize()) < uint32_t(totalCount_);
}

void QDSDKRequestModel::setVOXRequestSelectors(const std::shared_ptr<NSObject>& request) {
    if (auto service = std::dynamic_pointer_cast<VOXRequest>(request)) {
        service->setRequestDidStartSelector("requestDidStartLoad:");
        service->setRequestDidFinishSelector("requestDidFinishLoad:");
        service->setRequestDidFailedSelector("requestDidLoadFailed:");
    } else if (auto http = std::dynamic_pointer_cast<HTTPRequest>(request)) {
        http->setDidStartSelector("requestDidStartLoad:");
        http->setDidFinishSelector("requestDidFinishLoad:");
        http->setDidFailSelector("requestDidLoadFailed:");
    }
}

void QDSDKRequestModel::requestDidStartLoad(const std::shared_ptr<NSObject>& request) {
    loadingRequest_ = request;
    // The start time is kept for loadedTime_ in case the finished request is not a VOXRequest.
    requestStartedTime_ = NSDateNow();
    didStartLoad();
}

void QDSDKRequestModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // Loading a further page keeps the loaded time of the first load.
    if (!isLoadingMore()) {
        if (auto service = std::dynamic_pointer_cast<VOXRequest>(request))
            loadedTime_ = Date{service->requestStartTime()};
        else
            loadedTime_ = requestStartedTime_;
    }
    loadingRequest_.reset();
    didFinishLoad();
}

void QDSDKRequestModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    loadingRequest_.reset();
    std::shared_ptr<NSError> error;
    if (auto service = std::dynamic_pointer_cast<VOXRequest>(request)) error = service->responseError();
    else if (auto http = std::dynamic_pointer_cast<HTTPRequest>(request)) error = http->error();
    // When the request gives no error, a kRequestErrorDomain error with code 0 is reported, so
    // delegates always receive one.
    if (!error) error = NSError::errorWithDomainCodeUserInfo(kRequestErrorDomain, 0);
    didFailLoadWithError(error);
}

void QDSDKRequestModel::requestDidCancelLoad(const std::shared_ptr<NSObject>&) {
    // Forgets the request before telling delegates of the cancel.
    loadingRequest_.reset();
    didCancelLoad();
}
