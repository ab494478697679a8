// The lean request base of file uploads, reporting to a QVDataRequestDelegate.
// It sends the caller's parameters only (no token, no user id), to the address
// followed by the URL suffix given at creation.
//
// POST: when the parameters have a "type", the bytes of "file_data" go as the
// part "dataFile" without content type (the body is multipart; a "file_data" that
// is not bytes is then left out); every other entry, and "file_data" without
// "type", is a field of a URL-encoded body. GET as ASIBaseDataRequest, with values
// escaped in GB 18030.
//
// Like ASIBaseDataRequest it starts when made, keeps itself and its delegate until
// the exchange has ended, and runs on the main thread. It cannot be cancelled and
// logs nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/NSObject.h"
#include "XQMessengerKit/DataService/WebService/DataRequestDelegate.h"

class FormDataRequest;
class HTTPRequest;

// The class operation that makes and starts a request of the class Self (the cancel
// subject is accepted and not used).
#define QV_HTTP_REQUEST_FACTORIES(Self)                                                                                \
    static std::shared_ptr<Self> requestWithDelegateWithParametersWithUrlParamWithCancelSubject(                       \
        std::shared_ptr<QVDataRequestDelegate> delegate, const Value& parameters,                                      \
        const std::optional<std::string>& urlParam, const std::optional<std::string>& cancelSubject) {                 \
        auto request = std::make_shared<Self>();                                                                       \
        request->initWithDelegateWithParametersWithUrlParam(std::move(delegate), parameters, urlParam);                \
        return request;                                                                                                \
    }

class QVASIHTTPBaseRequest : public NSObject {
    QD_CLASS(QVASIHTTPBaseRequest, NSObject)
public:
    QVASIHTTPBaseRequest() = default;
    ~QVASIHTTPBaseRequest() override;
    QV_HTTP_REQUEST_FACTORIES(QVASIHTTPBaseRequest)

    // Holds the delegate, copies the URL suffix and sends. Runs once.
    void initWithDelegateWithParametersWithUrlParam(std::shared_ptr<QVDataRequestDelegate> delegate,
                                                    const Value& parameters, const std::optional<std::string>& urlParam);

    // ---- What a request class overrides (base behaviour in brackets).
    virtual std::string getRequestUrl() const { return {}; }                   // [""]
    virtual int getRequestMethod() const { return 0; }                          // [0: GET]
    virtual Dictionary getStaticParams() const { return {}; }                   // [none; not sent]
    virtual NSStringEncoding getResponseEncoding() const { return NSUTF8StringEncoding; }
    virtual void processResult() {}                                             // [nothing]

    // Percent-escapes a value in GB 18030 (only letters, digits, "-", "." and "_" stay).
    std::string encodeURL(std::string_view text) const;
    void generateRequestWithUrlWithParameters(const std::string& url, const Value& parameters);
    void doRequestWithParams(const Value& parameters);
    void doRequestWithParams() {}
    // Reads an answer body (as ITTBaseDataRequest, without logging); YES for a JSON object.
    bool handleResultString(std::string_view text);
    // The top-level "code" of the answer exists and its integer value is 200.
    bool isSuccess() const;

    // The HTTP client's reports (main thread).
    void requestStarted(const std::shared_ptr<HTTPRequest>& request);
    void requestFinished(const std::shared_ptr<HTTPRequest>& request);
    void requestFailed(const std::shared_ptr<HTTPRequest>& request);

    const std::shared_ptr<FormDataRequest>& request() const { return request_; }
    const std::shared_ptr<QVDataRequestDelegate>& delegate() const { return delegate_; }
    const std::optional<std::string>& resultString() const { return resultString_; }
    const Value& resultDic() const { return resultDic_; }
    const std::optional<std::string>& strUrlParam() const { return strUrlParam_; }
    const Value& requestParam() const { return requestParam_; }

private:
    struct ExchangeEnd;
    template <class F>
    void tellDelegate(F&& call);

    std::shared_ptr<FormDataRequest> request_;
    std::shared_ptr<QVDataRequestDelegate> delegate_;
    std::optional<std::string> resultString_;
    Value resultDic_;
    std::optional<std::string> strUrlParam_;
    Value requestParam_;
    bool initialised_ = false;
};
