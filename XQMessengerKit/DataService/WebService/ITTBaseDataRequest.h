// The base of every messaging web-service request: it keeps the caller's
// parameters, reads the JSON answer into resultDic, builds the outcome (result)
// and tells its DataRequestDelegate. ASIBaseDataRequest adds the HTTP exchange;
// the request classes of the web API derive from that and override the hooks
// below (method, host, address, static parameters, processResult).
//
// A request is made and started in one call, by one of the class operations
// that ITT_DATA_REQUEST_FACTORIES(Self) declares in every request class:
//
//   auto r = GetUserSetting::requestWithDelegateWithParameters(delegate, Value::dictionary({{"settingKey", "all"}}));
//
// It keeps itself alive until its exchange has ended and holds its delegate until
// then; the caller may keep it to cancel it or to read it in the callbacks. A
// request is never reused. Everything runs on the main thread; a cancel
// notification posted on another thread cancels on the main thread.
//
// Answers: a JSON object whose "code" (200 = success) and "msg" are read from its
// "result" object when it has one, else from the top level. A body that is a list
// is read as {"data": list}. An empty or non-JSON body fails with NSURLErrorDomain
// code 0; an object whose code is not 200 still finishes (test isSuccess()).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/NSObject.h"
#include "XQMessengerKit/DataService/WebService/DataRequestDelegate.h"
#include "XQMessengerKit/DataService/WebService/ITTRequestResult.h"

class UIView;

// The class operations that make and start a request of the class Self; put in the
// public part of every request class.
#define ITT_DATA_REQUEST_FACTORIES(Self)                                                                              \
    static std::shared_ptr<Self> requestWithDelegate(std::shared_ptr<DataRequestDelegate> delegate) {                 \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), std::nullopt, Value(), nullptr,            \
                                                      std::nullopt, false);                                           \
    }                                                                                                                 \
    static std::shared_ptr<Self> requestWithDelegateWithParameters(std::shared_ptr<DataRequestDelegate> delegate,     \
                                                                   const Value& parameters) {                         \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), std::nullopt, parameters, nullptr,         \
                                                      std::nullopt, false);                                           \
    }                                                                                                                 \
    static std::shared_ptr<Self> requestWithDelegateWithCancelSubject(std::shared_ptr<DataRequestDelegate> delegate,  \
                                                                      const std::string& cancelSubject) {             \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), std::nullopt, Value(), nullptr,            \
                                                      cancelSubject, false);                                          \
    }                                                                                                                 \
    static std::shared_ptr<Self> requestWithDelegateWithParametersWithCancelSubject(                                 \
        std::shared_ptr<DataRequestDelegate> delegate, const Value& parameters, const std::string& cancelSubject) {   \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), std::nullopt, parameters, nullptr,         \
                                                      cancelSubject, false);                                          \
    }                                                                                                                 \
    static std::shared_ptr<Self> requestWithDelegateWithIndicatorView(std::shared_ptr<DataRequestDelegate> delegate,  \
                                                                      std::shared_ptr<UIView> indicatorView) {        \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), std::nullopt, Value(),                     \
                                                      std::move(indicatorView), std::nullopt, false);                 \
    }                                                                                                                 \
    static std::shared_ptr<Self> requestWithDelegateWithIndicatorViewWithCancelSubject(                              \
        std::shared_ptr<DataRequestDelegate> delegate, std::shared_ptr<UIView> indicatorView,                         \
        const std::string& cancelSubject) {                                                                           \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), std::nullopt, Value(),                     \
                                                      std::move(indicatorView), cancelSubject, false);                \
    }                                                                                                                 \
    static std::shared_ptr<Self> requestWithDelegateWithParametersWithIndicatorView(                                 \
        std::shared_ptr<DataRequestDelegate> delegate, const Value& parameters, std::shared_ptr<UIView> indicatorView) { \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), std::nullopt, parameters,                  \
                                                      std::move(indicatorView), std::nullopt, false);                 \
    }                                                                                                                 \
    static std::shared_ptr<Self> requestWithDelegateWithParametersWithIndicatorViewWithCancelSubject(                \
        std::shared_ptr<DataRequestDelegate> delegate, const Value& parameters, std::shared_ptr<UIView> indicatorView, \
        const std::string& cancelSubject) {                                                                           \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), std::nullopt, parameters,                  \
                                                      std::move(indicatorView), cancelSubject, false);                \
    }                                                                                                                 \
    static std::shared_ptr<Self> silentRequestWithDelegate(std::shared_ptr<DataRequestDelegate> delegate) {           \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), std::nullopt, Value(), nullptr,            \
                                                      std::nullopt, true);                                            \
    }                                                                                                                 \
    static std::shared_ptr<Self> silentRequestWithDelegateWithParameters(std::shared_ptr<DataRequestDelegate> delegate, \
                                                                         const Value& parameters) {                   \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), std::nullopt, parameters, nullptr,         \
                                                      std::nullopt, true);                                            \
    }                                                                                                                 \
    static std::shared_ptr<Self> requestWithDelegateWithSpecialUrlWithParameters(                                    \
        std::shared_ptr<DataRequestDelegate> delegate, const std::string& specialUrl, const Value& parameters) {      \
        return ITTBaseDataRequest::startRequest<Self>(std::move(delegate), specialUrl, parameters, nullptr,           \
                                                      std::nullopt, false);                                           \
    }

class ITTBaseDataRequest : public NSObject {
    QD_CLASS(ITTBaseDataRequest, NSObject)
public:
    // Methods of getRequestMethod.
    static constexpr int kRequestMethodGet = 0;
    static constexpr int kRequestMethodPost = 1;

    ITTBaseDataRequest() = default;
    ~ITTBaseDataRequest() override;
    ITT_DATA_REQUEST_FACTORIES(ITTBaseDataRequest)

    // The designated initialiser: holds the delegate and the indicator view, observes
    // the cancel subject (a non-empty name), stamps the start time and sends
    // (doRequestWithParams). Runs once; later calls do nothing.
    void initWithDelegateWithSpecialUrlWithParametersWithIndicatorViewWithIndicatorViewTextWithCancelSubjectWithSilentAlert(
        std::shared_ptr<DataRequestDelegate> delegate, const std::optional<std::string>& specialUrl, const Value& parameters,
        std::shared_ptr<UIView> indicatorView, const std::optional<std::string>& indicatorText,
        const std::optional<std::string>& cancelSubject, bool silentAlert);
    void initWithDelegateWithParametersWithIndicatorViewWithCancelSubjectWithSilentAlert(
        std::shared_ptr<DataRequestDelegate> delegate, const Value& parameters, std::shared_ptr<UIView> indicatorView,
        const std::optional<std::string>& cancelSubject, bool silentAlert);
    void initWithDelegateWithSpecialUrlWithParametersWithIndicatorViewWithCancelSubjectWithSilentAlert(
        std::shared_ptr<DataRequestDelegate> delegate, const std::optional<std::string>& specialUrl,
        const Value& parameters, std::shared_ptr<UIView> indicatorView, const std::optional<std::string>& cancelSubject,
        bool silentAlert);

    // ---- What a request class overrides (base behaviour in brackets).
    // 0 GET, anything else POST [0].
    virtual int getRequestMethod() const { return kRequestMethodGet; }
    // The messaging web-service base address, scheme and host [the account environment's urlRequestHost].
    virtual std::string getRequestHost() const;
    // The whole address up to its query [the fixed address given at creation, else ""].
    virtual std::string getRequestUrl() const;
    // Added to every request, replacing the caller's value of the same key [{"token", "userId"};
    // nothing at all without a stored token].
    virtual Dictionary getStaticParams() const;
    // Builds result from resultDic; a request class calls this first, then tests isSuccess().
    virtual void processResult();
    virtual NSStringEncoding getResponseEncoding() const { return NSUTF8StringEncoding; }
    // Sends [the base only logs that a request class should send].
    virtual void doRequestWithParams(const Value& parameters);
    // Cancels the exchange (the failure with code 4 follows); without one, tells the
    // delegate requestDidCancelLoad.
    virtual void cancelRequest();

    // ---- Answer handling.
    // A result exists and is successful.
    bool isSuccess() const;
    // Percent-escapes a value for the query (UTF-8; only letters, digits, "-", "." and "_" stay).
    virtual std::string encodeURL(std::string_view text) const;
    // Reads an answer body; YES when it was a JSON object.
    bool handleResultString(std::string_view text);
    void showIndicator(bool show) { isLoading_ = show; }
    // The parameter's value; when the parameters carry "data" as JSON text, the key is
    // looked up in the object that text holds.
    Value getParamForKey(std::string_view key) const;
    // The JSON object a text holds; nil for anything else.
    static Value getDicFromString(std::string_view text);

    // ---- Accessors.
    const std::shared_ptr<ITTRequestResult>& result() const { return result_; }
    // A dictionary (shared: changes are seen by every holder); nil before an answer.
    const Value& resultDic() const { return resultDic_; }
    const std::optional<std::string>& resultString() const { return resultString_; }
    // resultString for log lines: the stored token masked.
    std::string loggableResultString() const;
    bool isLoading() const { return isLoading_; }
    const std::shared_ptr<UIView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<DataRequestDelegate>& delegate() const { return delegate_; }
    const std::optional<std::string>& tag() const { return tag_; }
    void setTag(std::optional<std::string> tag) { tag_ = std::move(tag); }
    const Value& requestParam() const { return requestParam_; }
    const std::optional<std::string>& indicatorText() const { return indicatorText_; }
    const std::optional<std::string>& cancelSubject() const { return cancelSubject_; }
    bool useSilentAlert() const { return useSilentAlert_; }
    Date requestStartTime() const { return requestStartTime_; }
    const std::optional<std::string>& strSpecialUrl() const { return strSpecialUrl_; }

    // Makes, starts and answers a request of class T (what the class operations call).
    template <class T>
    static std::shared_ptr<T> startRequest(std::shared_ptr<DataRequestDelegate> delegate,
                                           const std::optional<std::string>& specialUrl, const Value& parameters,
                                           std::shared_ptr<UIView> indicatorView,
                                           const std::optional<std::string>& cancelSubject, bool silentAlert) {
        auto request = std::make_shared<T>();
        request->initWithDelegateWithSpecialUrlWithParametersWithIndicatorViewWithIndicatorViewTextWithCancelSubjectWithSilentAlert(
            std::move(delegate), specialUrl, parameters, std::move(indicatorView), std::nullopt, cancelSubject,
            silentAlert);
        return request;
    }

protected:
    void setRequestParam(Value parameters) { requestParam_ = std::move(parameters); }
    void setResultDic(Value dictionary) { resultDic_ = std::move(dictionary); }
    // Entries a request class adds to (or drops from) the answer it parsed.
    void setResultDicValue(std::string key, Value value) { resultDic_.setObjectForKey(std::move(value), std::move(key)); }
    void removeResultDicValue(std::string_view key) { resultDic_.removeObjectForKey(key); }
    // Tells the delegate (when there is one) through the call.
    template <class F>
    void tellDelegate(F&& call) {
        auto keep = self<ITTBaseDataRequest>();
        if (auto d = delegate_) call(*d, keep);
    }
    // The exchange has ended: the delegate is let go.
    void releaseDelegate() { delegate_.reset(); }

private:
    void observeCancelSubject();

    std::shared_ptr<DataRequestDelegate> delegate_;
    Value requestParam_;
    Value resultDic_;
    std::optional<std::string> resultString_;
    std::optional<std::string> cancelSubject_;
    bool isLoading_ = false;
    std::shared_ptr<UIView> indicatorView_;
    std::optional<std::string> indicatorText_;
    std::shared_ptr<ITTRequestResult> result_;
    bool useSilentAlert_ = false;
    Date requestStartTime_;
    std::optional<std::string> strSpecialUrl_;
    std::optional<std::string> tag_;
    bool initialised_ = false;
};
