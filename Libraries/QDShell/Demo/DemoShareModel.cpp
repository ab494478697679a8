/*
 * Sends a POST to the share address and holds back the report of its finish. share builds and
 * sends an uncached request. requestDidFinishLoad passes a request without a response to the base
 * at once; otherwise it schedules the base report on the main run loop and keeps the timer in
 * finishTimer_. cancel and the destructor invalidate that timer, so no delayed report comes after
 * either.
 */
#include "DemoShareModel.h"

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"

QD_REGISTER_CLASS(DemoShareModel, b) {
    b.property("shareURL", &DemoShareModel::shareURL, &DemoShareModel::setShareURL);
    b.selector("share", &DemoShareModel::share);
}

DemoShareModel::~DemoShareModel() {
    if (finishTimer_) finishTimer_->invalidate();
}

void DemoShareModel::share() {
    if (isLoading()) return;
    auto request = URLRequest::requestWithURLDelegate(shareURL_, requestDelegate());
    request->setHttpMethod("POST");
    request->setCachePolicy(URLRequestCachePolicyNoCache);
    request->setCacheExpirationAge(0);
    request->setResponse(URLDataResponse::response());
    request->send();
}

void DemoShareModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    // No response object: the finish is reported at once, with no delay.
    if (!request->response()) {
        QDActionModel::requestDidFinishLoad(request);
        return;
    }
    finishTimer_ = NSRunLoop::mainRunLoop()->performBlockAfterDelay(
        kFinishDelay, [weak = weakSelf<DemoShareModel>(), request] {
            auto self = weak.lock();
            if (!self) return;
            // Cleared first, so a later cancel finds no timer for a report already delivered.
            self->finishTimer_.reset();
            self->QDActionModel::requestDidFinishLoad(request);
        });
}

void DemoShareModel::cancel() {
    if (finishTimer_) finishTimer_->invalidate();
    finishTimer_.reset();
    QDActionModel::cancel();
}
