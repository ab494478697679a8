// A one-shot HTTP request that reports its end to a delegate selector, given the
// request. It runs on the run loop of the thread that starts it, keeps itself alive
// while it runs, and does not retain its delegate.
//
//   auto request = RLYRequest::initWithURLParamsDelegateIsFinishedSelectorMethodAutostart(
//       url, "status=hello", delegate, "requestFinished:", "POST", true);
//   ... delegate's "requestFinished:" → request->success(), request->getResult()
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Network/NSURLConnection.h"

class RLYRequest : public NSObject, public NSURLConnectionDelegate {
    QD_CLASS(RLYRequest, NSObject)
public:
    static constexpr double kTimeoutInterval = 90.0;

    RLYRequest() = default;
    // params: the body text (none: no body); method: used only with a body.
    static std::shared_ptr<RLYRequest> initWithURLParamsDelegateIsFinishedSelectorMethodAutostart(
        std::shared_ptr<NSURL> url, std::optional<std::string> params, const std::shared_ptr<NSObject>& delegate,
        std::string isFinishedSelector, std::optional<std::string> method, bool autostart);

    // Starts the exchange. A request that cannot start (no http or https URL) ends at
    // once, from the run loop, unsuccessfully.
    void start();
    // success: a completed transfer with status 200 or 201; then the delegate's
    // selector, when it has it.
    void finish();
    // The body as text: result when set, else data read as UTF-8 (nothing when it is no UTF-8).
    std::optional<std::string> getResult();
    // Ignores nothing.
    void setResult(std::optional<std::string> result) {
        if (result) result_ = std::move(result);
    }

    const std::shared_ptr<NSURL>& url() const { return url_; }
    void setUrl(std::shared_ptr<NSURL> url) { url_ = std::move(url); }
    const std::optional<std::string>& params() const { return params_; }
    void setParams(std::optional<std::string> params) { params_ = std::move(params); }
    const std::optional<std::string>& method() const { return method_; }
    void setMethod(std::optional<std::string> method) { method_ = std::move(method); }
    // Replaces every header field of the request when set.
    const std::optional<Dictionary>& headerFields() const { return headerFields_; }
    void setHeaderFields(std::optional<Dictionary> fields) { headerFields_ = std::move(fields); }
    std::shared_ptr<NSObject> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<NSObject>& delegate) { delegate_ = delegate; }
    const std::string& isFinishedSelector() const { return isFinishedSelector_; }
    void setIsFinishedSelector(std::string selector) { isFinishedSelector_ = std::move(selector); }
    const std::shared_ptr<NSURLConnection>& connection() const { return connection_; }
    const std::shared_ptr<NSHTTPURLResponse>& response() const { return response_; }
    const Dictionary& headers() const { return headers_; }
    const Bytes& data() const { return data_; }
    bool success() const { return success_; }

    void connectionDidReceiveResponse(const std::shared_ptr<NSURLConnection>& connection,
                                      const std::shared_ptr<NSHTTPURLResponse>& response) override;
    void connectionDidReceiveData(const std::shared_ptr<NSURLConnection>& connection, const Bytes& data) override;
    void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection) override;
    void connectionDidFailWithError(const std::shared_ptr<NSURLConnection>& connection,
                                    const std::shared_ptr<NSError>& error) override;

private:
    std::shared_ptr<NSURL> url_;
    std::optional<std::string> params_;
    std::optional<std::string> method_;
    std::optional<Dictionary> headerFields_;
    std::weak_ptr<NSObject> delegate_;
    std::string isFinishedSelector_;
    std::shared_ptr<NSURLConnection> connection_;
    std::shared_ptr<NSHTTPURLResponse> response_;
    Dictionary headers_;
    Bytes data_;
    std::optional<std::string> result_;
    bool success_ = false;
    bool failed_ = false;
};
