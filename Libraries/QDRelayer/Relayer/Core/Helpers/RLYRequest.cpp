/*
 * Runs an RLYRequest over an NSURLConnection. start builds a request that ignores caches, with
 * optional header fields and body, and opens the connection with the request as delegate. The
 * connection callbacks keep the last response head and collect the body bytes. finish then decides
 * success from the status and calls the delegate's selector with the request. A start that gets no
 * connection posts finish to the run loop instead.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/RLYRequest.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Network/NSMutableURLRequest.h"
#include "Platform/RunLoop/NSRunLoop.h"

// Exposes success and start to callers that use runtime names.
QD_REGISTER_CLASS(RLYRequest, b) {
    b.readonlyProperty("success", &RLYRequest::success);
    b.selector("start", &RLYRequest::start);
}

std::shared_ptr<RLYRequest> RLYRequest::initWithURLParamsDelegateIsFinishedSelectorMethodAutostart(
    std::shared_ptr<NSURL> url, std::optional<std::string> params, const std::shared_ptr<NSObject>& delegate,
    std::string isFinishedSelector, std::optional<std::string> method, bool autostart) {
    auto request = std::make_shared<RLYRequest>();
    request->url_ = std::move(url);
    request->params_ = std::move(params);
    request->delegate_ = delegate;
    request->isFinishedSelector_ = std::move(isFinishedSelector);
    request->method_ = std::move(method);
    // Even when the start fails, finish is only posted, so the delegate is called after this
    // returns.
    if (autostart) request->start();
    return request;
}

void RLYRequest::start() {
    // Cleared so that a restarted request keeps neither the previous run's body nor its failure.
    data_.clear();
    failed_ = false;
    auto request = NSMutableURLRequest::requestWithURLCachePolicyTimeoutInterval(
        url_, NSURLRequestReloadIgnoringLocalAndRemoteCacheData, kTimeoutInterval);
    if (headerFields_) request->setAllHTTPHeaderFields(*headerFields_);
    if (params_) {
        // The method is applied only together with a body. Without params the request keeps the
        // platform's default method.
        if (method_) request->setHTTPMethod(*method_);
        // The body is the params text's bytes as they are, with no encoding added.
        request->setHTTPBody(Bytes(params_->begin(), params_->end()));
    }
    // Cancels a connection still running from an earlier start before the new one replaces it.
    if (auto earlier = std::move(connection_)) earlier->cancel();
    // Dropped so that a response from an earlier run cannot decide this run's success.
    response_.reset();
    connection_ = NSURLConnection::connectionWithRequestDelegate(request, self<RLYRequest>());
    if (!connection_) {
        // Ends like a connection failure, once the caller's turn is over.
        failed_ = true;
        // A strong reference kept in the posted block keeps the request alive until finish runs.
        auto keep = self<RLYRequest>();
        NSRunLoop::currentRunLoop()->post([keep] { keep->finish(); });
    }
}

void RLYRequest::connectionDidReceiveResponse(const std::shared_ptr<NSURLConnection>& connection,
                                              const std::shared_ptr<NSHTTPURLResponse>& response) {
    response_ = response;
    headers_ = response->allHeaderFields();
    // Each new response head discards the bytes collected so far, so only the last response's body
    // is kept.
    data_.clear();
}

void RLYRequest::connectionDidReceiveData(const std::shared_ptr<NSURLConnection>& connection, const Bytes& data) {
    data_.insert(data_.end(), data.begin(), data.end());
}

void RLYRequest::connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection) {
    // Dropped before finish, so the delegate no longer sees a running connection.
    connection_.reset();
    finish();
}

void RLYRequest::connectionDidFailWithError(const std::shared_ptr<NSURLConnection>& connection,
                                            const std::shared_ptr<NSError>& error) {
    connection_.reset();
    failed_ = true;
    finish();
}

void RLYRequest::finish() {
    // A transfer that broke off after a 200 head is no success: its body is incomplete.
    int status = response_ && !failed_ ? response_->statusCode() : 0;
    // A 204 response, or a 200 response with failed_ set, both give false.
    success_ = status == 200 || status == 201;
    // The delegate is held weakly; one that has gone away gets no call.
    auto delegate = delegate_.lock();
    if (delegate && delegate->respondsToSelector(isFinishedSelector_))
        delegate->performSelectorWithObject(isFinishedSelector_, Value(self<RLYRequest>()));
}

std::optional<std::string> RLYRequest::getResult() {
    // The decoded text is cached after the first successful read. Data that arrives later does not
    // change it, though setResult does. Data that is not UTF-8 leaves nothing cached and is
    // decoded again on each call.
    if (!result_) result_ = NSString::initWithDataEncoding(data_, NSUTF8StringEncoding);
    return result_;
}
