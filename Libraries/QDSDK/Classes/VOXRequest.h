// One call of a service API, and the base of every request: it keeps the call's
// parameters, signs them, sends them as an HTTP form request on the shared network
// queue, decodes the JSON answer, maps every failure to a QDErrorResponse and
// reports the outcome to its delegate through three selectors (or to two blocks).
// Used directly it speaks the open platform: a POST of "method", "app_key",
// "format", "v", "sign_method", "timestamp", "session" and the call's own
// parameters, signed with an upper-case MD5. KAPIRequest (the gateway) derives from it.
//
// Concrete requests either create one for a method and add parameters, or derive,
// name the method in their constructor, declare properties (registered by name) and
// list them in requestParamNames(): their values become parameters at every send.
//
// While it runs, a request keeps itself and its delegate alive. When it ends, the
// delegate is told only when someone besides the request still holds it, or when the
// delegate is itself a request: a screen released during a call is never called back.
// Every callback runs on the main thread. A failure with the code "27" (the session has
// lapsed; the server carried nothing out) of a call that carried the user's session starts
// the session's silent re-login (QDSDKShellServices::reactivateSession) and waits for it:
// once it has renewed the session the call is sent once more and only that answer is
// reported; a re-login that renews nothing reports the refusal, and one that failed on the
// way (offline, a time-out, an answer it could not read) reports a network failure
// (networkFailureOfRenewal). Any other failure is reported as it comes and never sent again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QDErrorResponse.h"
#include "Platform/Runtime/NSObject.h"

class FormDataRequest;
class HTTPRequest;

class VOXRequest : public NSObject {
    QD_CLASS(VOXRequest, NSObject)
public:
    using Block = std::function<void(const std::shared_ptr<VOXRequest>&)>;

    static constexpr const char* kDefaultStartSelector = "qdRequestStart:";
    static constexpr const char* kDefaultFinishSelector = "qdRequestSuccess:";
    static constexpr const char* kDefaultFailSelector = "qdRequestFailed:";

    // init: the default parameters only (no "method").
    VOXRequest();
    // initWithMethod: the defaults, "method" = the name, apiMethod = the name.
    explicit VOXRequest(const std::string& method);
    ~VOXRequest() override;

    // A new request of class T for the method.
    template <class T = VOXRequest>
    static std::shared_ptr<T> requestWithMethod(const std::string& method) {
        return std::make_shared<T>(method);
    }

    // The names of the (registered) properties that become parameters at send time.
    virtual std::vector<std::string> requestParamNames() const { return {}; }
    // "app_key", "format" = "json", "v" = "2.0", "sign_method" = "md5".
    virtual void setup();

    // A new request of the same class with copies of the parameters, the same delegate,
    // userInfo, needsUserSession and selectors (not apiMethod, usePOST, the blocks or
    // the results).
    std::shared_ptr<VOXRequest> copy() const;

    // Parameters: texts and byte data; any other value becomes its description, nil "".
    virtual void addParam(const Value& value, const std::string& key);
    virtual void removeParam(const std::string& key);
    const Dictionary& params() const { return params_; }

    // ---- running
    // Builds, signs and starts the call; a running call is cancelled first.
    virtual void sendRequest();
    // Ends a running call without any report, now or later.
    void cancel();
    bool isRunning() const { return running_; }

    // ---- building (overridden by the gateway request)
    // The signed parameters.
    virtual Dictionary dataForRequest();
    // The endpoint (the open platform's).
    virtual std::string urlForRequest();
    // The endpoint with the signed parameters as its query ("?" or "&").
    std::string urlForGetRequest();
    // Runs requestParamNames(): a value is added under its name, nil removes the name.
    void processRequestParams();

    // Called just before the exchange starts; empty here (a hook for callers' subclasses).
    virtual void customizeRequest(FormDataRequest& request) {}

    // ---- the exchange's reports (on the main thread)
    // Performs the delegate's start selector.
    void requestStarted(const std::shared_ptr<HTTPRequest>& request);
    // The open platform's decoding: line feeds and carriage returns removed, tabs made four
    // spaces, then "error_response" or the method's "<name>_response".
    virtual void requestFinished(const std::shared_ptr<HTTPRequest>& request);
    // "httprequest-failed" (connection), "httprequest-timeout" or "" (other), msg
    // "HTTPRequest failed", sub_msg the status line when there was an answer.
    void requestFailed(const std::shared_ptr<HTTPRequest>& request);

    // ---- completion
    virtual void responseSuccess();
    virtual void responseFailed();
    // Clears sentData.
    void addTraceRecord() { sentData_.reset(); }

    // ---- utilities
    // MD5 as 32 upper-case hexadecimal characters / as 16 bytes.
    static std::string md5(const Bytes& data);
    static Bytes md5Data(const Bytes& data);
    // key=value pairs in the dictionary's order, percent-escaped as UTF-8 including the
    // URL-reserved characters; values that are not text are written as JSON first.
    static std::string dictToQueryString(const Dictionary& params);

    // ---- configuration and results
    // The exchange in flight, or the last one.
    const std::shared_ptr<FormDataRequest>& httpRequest() const { return httpRequest_; }
    const std::optional<std::string>& apiMethod() const { return apiMethod_; }
    void setApiMethod(std::optional<std::string> method) { apiMethod_ = std::move(method); }
    std::shared_ptr<NSObject> delegate() const { return delegate_.lock(); }
    // Not owned; a different delegate first ends every hold on the old one.
    void setDelegate(const std::shared_ptr<NSObject>& delegate);
    bool usePOST() const { return usePOST_; }
    void setUsePOST(bool value) { usePOST_ = value; }
    bool needsUserSession() const { return needsUserSession_; }
    void setNeedsUserSession(bool value) { needsUserSession_ = value; }
    // NO: a lapsed session's refusal is reported at once (the re-login still starts), for
    // calls that check the session themselves.
    bool renewsLapsedSession() const { return renewsLapsedSession_; }
    void setRenewsLapsedSession(bool value) { renewsLapsedSession_ = value; }
    // What a call reports when the silent re-login it waited for failed on the way: that
    // failure when it was the network's, else a connection failure ("httprequest-failed",
    // "HTTPRequest failed") carrying the failure's status line.
    static std::shared_ptr<QDErrorResponse> networkFailureOfRenewal(const std::shared_ptr<NSError>& failure);
    const std::string& requestDidStartSelector() const { return startSelector_; }
    void setRequestDidStartSelector(std::string selector) { startSelector_ = std::move(selector); }
    const std::string& requestDidFinishSelector() const { return finishSelector_; }
    void setRequestDidFinishSelector(std::string selector) { finishSelector_ = std::move(selector); }
    const std::string& requestDidFailedSelector() const { return failSelector_; }
    void setRequestDidFailedSelector(std::string selector) { failSelector_ = std::move(selector); }
    const Value& userInfo() const { return userInfo_; }
    void setUserInfo(Value info) { userInfo_ = std::move(info); }
    const Value& responseJSON() const { return responseJSON_; }
    void setResponseJSON(Value json) { responseJSON_ = std::move(json); }
    const std::optional<std::string>& responseString() const { return responseString_; }
    void setResponseString(std::optional<std::string> text) { responseString_ = std::move(text); }
    const std::optional<Bytes>& responseData() const { return responseData_; }
    void setResponseData(std::optional<Bytes> data) { responseData_ = std::move(data); }
    const std::shared_ptr<QDErrorResponse>& responseError() const { return responseError_; }
    void setResponseError(std::shared_ptr<QDErrorResponse> error) { responseError_ = std::move(error); }
    const std::optional<std::string>& sentData() const { return sentData_; }
    double requestStartTime() const { return requestStartTime_; }
    bool useSynchronousRequest() const { return useSynchronousRequest_; }
    void setUseSynchronousRequest(bool value) { useSynchronousRequest_ = value; }
    const Block& successBlock() const { return successBlock_; }
    void setSuccessBlock(Block block) { successBlock_ = std::move(block); }
    const Block& failBlock() const { return failBlock_; }
    void setFailBlock(Block block) { failBlock_ = std::move(block); }

protected:
    // The 32-byte signing secret: the two signing blocks of VOX deciphered (AES-128-CBC,
    // PKCS#7, zero IV) under the configured run-time key; bytes 2-17 of the first
    // plaintext, then bytes 0-15 of the second. A block that does not decipher adds nothing.
    static Bytes signingSecret();
    // Copies this request's parameters into a copy (the gateway copies its envelope and data).
    virtual void copyParametersTo(VOXRequest& copy) const;
    Dictionary& mutableParams() { return params_; }

    // Reports a success / failure, guarded: an exception thrown by the delegate or a
    // block never escapes, and the delegate is never told twice.
    void reportSuccess();
    void reportFailure();

private:
    void retainDelegate();
    void releaseDelegate();
    // Performs a selector on the delegate under the holder rule, then ends the run.
    void responseSelector(const std::string& selector);
    void callBlock(const Block& block);
    void endRun(uint64_t run);
    void clearResults();
    void detachExchange();
    void sendAgainAfterRenewal();

    std::optional<std::string> apiMethod_;
    std::shared_ptr<FormDataRequest> httpRequest_;
    Dictionary params_;
    bool running_ = false;
    uint64_t runId_ = 0;     // counts the sends
    bool reported_ = false;  // the delegate or a block was called in this run
    std::weak_ptr<NSObject> delegate_;
    std::shared_ptr<NSObject> heldDelegate_;
    int32_t delegateHoldCount_ = 0;
    bool usePOST_ = true;
    bool needsUserSession_ = true;
    bool renewsLapsedSession_ = true;
    bool sentWithSession_ = false;        // the run's call carried the user's session
    bool renewalTried_ = false;           // the run's call went again after a renewal (or waits for one)
    bool resendingAfterRenewal_ = false;  // the next send is that second call
    std::string startSelector_ = kDefaultStartSelector;
    std::string finishSelector_ = kDefaultFinishSelector;
    std::string failSelector_ = kDefaultFailSelector;
    Value userInfo_;
    Value responseJSON_;
    std::optional<std::string> responseString_;
    std::optional<Bytes> responseData_;
    std::shared_ptr<QDErrorResponse> responseError_;
    std::optional<std::string> sentData_;
    double requestStartTime_ = 0;
    bool useSynchronousRequest_ = false;
    Block successBlock_;
    Block failBlock_;
};
