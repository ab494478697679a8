/*
 * Runs a request's life cycle. begin marks it loading, bumps the run counter and retains it.
 * finish, fail and cancel each close the run through end and then tell the delegates.
 */
#include "Platform/TableFramework/Network/URLRequest.h"

#include "Platform/Network/HTTPRequest.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"

QD_IMPLEMENT_CLASS(URLRequest)

std::shared_ptr<URLRequest> URLRequest::requestWithURLDelegate(std::string urlPath,
                                                               const std::shared_ptr<URLRequestDelegate>& delegate) {
    auto request = std::make_shared<URLRequest>(std::move(urlPath));
    request->addDelegate(delegate);
    return request;
}

URLRequest::~URLRequest() {
    if (http_) http_->clearDelegatesAndCancel();
}

void URLRequest::setValueForHTTPHeaderField(const std::string& value, const std::string& field) {
    headers_.set(field, Value(value));
}

bool URLRequest::send() { return URLRequestQueue::mainQueue()->sendRequest(strongSelf()); }

void URLRequest::cancel() {
    if (!loading_) return;
    // keep holds the request alive while end drops its self-retain and the delegates run.
    auto keep = strongSelf();
    if (auto queue = queue_.lock()) queue->forget(this);
    if (http_) {
        http_->clearDelegatesAndCancel();
        http_.reset();
    }
    // Ending before the delegates hear of it means a delegate that calls send again starts a fresh
    // run.
    end();
    delegates_.forEach([&](URLRequestDelegate& d) { d.requestDidCancelLoad(keep); });
}

void URLRequest::begin(const std::shared_ptr<URLRequestQueue>& queue) {
    // run_ is bumped in both begin and end, so a report carrying an earlier run number no longer
    // matches.
    ++run_;
    loading_ = true;
    queue_ = queue;
    timestamp_.reset();
    respondedFromCache_ = false;
    httpStatusCode_ = 0;
    error_.reset();
    if (!response_) response_ = std::make_shared<URLDataResponse>();
    retainSelf();
}

void URLRequest::end() {
    loading_ = false;
    ++run_;
    // keep outlives the release, so the object is not destroyed inside its own method.
    auto keep = releaseSelf();
}

void URLRequest::finish(std::optional<Date> timestamp, bool fromCache) {
    auto keep = strongSelf();
    timestamp_ = timestamp;
    respondedFromCache_ = fromCache;
    end();
    delegates_.forEach([&](URLRequestDelegate& d) { d.requestDidFinishLoad(keep); });
}

void URLRequest::fail(std::shared_ptr<NSError> error) {
    auto keep = strongSelf();
    error_ = std::move(error);
    end();
    delegates_.forEach([&](URLRequestDelegate& d) { d.requestDidFailLoadWithError(keep, error_); });
}
