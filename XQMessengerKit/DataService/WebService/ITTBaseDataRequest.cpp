/*
 * Serves as the base of the data requests. An init method records the delegate, indicator,
 * optional special URL and cancel subject, starts observing that subject, then calls
 * doRequestWithParams, which subclasses implement to send. When answer text arrives,
 * handleResultString parses it, stores it in resultDic_, runs the processResult chain and then
 * tells the delegate requestDidFinishLoad. An empty or unreadable answer is reported as a failure
 * instead, and processResult is skipped. Subclasses override the host, URL and processResult
 * hooks, and call the base processResult first so that result_ exists before isSuccess is asked.
 */
#include "XQMessengerKit/DataService/WebService/ITTBaseDataRequest.h"

#include "Platform/Foundation/NSDate.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/UIView.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/WebServiceExchange.h"

// Exposes the result fields, loading state and tag to the runtime's property lookup, and exposes
// cancelRequest as a selector.
QD_REGISTER_CLASS(ITTBaseDataRequest, b) {
    b.readonlyProperty("resultDic", &ITTBaseDataRequest::resultDic);
    b.readonlyProperty("resultString", &ITTBaseDataRequest::resultString);
    b.readonlyProperty("requestParam", &ITTBaseDataRequest::requestParam);
    b.readonlyProperty("result", &ITTBaseDataRequest::result);
    b.readonlyProperty("isLoading", &ITTBaseDataRequest::isLoading);
    b.property("tag", &ITTBaseDataRequest::tag, &ITTBaseDataRequest::setTag);
    b.selector("cancelRequest", &ITTBaseDataRequest::cancelRequest);
}

ITTBaseDataRequest::~ITTBaseDataRequest() {
    // An observer exists only when a non-empty cancel subject was given, so only then is there one
    // to remove.
    if (cancelSubject_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ITTBaseDataRequest::initWithDelegateWithSpecialUrlWithParametersWithIndicatorViewWithIndicatorViewTextWithCancelSubjectWithSilentAlert(
    std::shared_ptr<DataRequestDelegate> delegate, const std::optional<std::string>& specialUrl, const Value& parameters,
    std::shared_ptr<UIView> indicatorView, const std::optional<std::string>& indicatorText,
    const std::optional<std::string>& cancelSubject, bool silentAlert) {
    // A second init call on the same object is ignored, so parameters are never sent twice.
    if (initialised_) return;
    initialised_ = true;
    indicatorView_ = std::move(indicatorView);
    // A nullopt text or URL keeps whatever value was already set.
    if (indicatorText) indicatorText_ = indicatorText;
    isLoading_ = false;
    delegate_ = std::move(delegate);
    resultDic_ = Value();
    result_.reset();
    useSilentAlert_ = silentAlert;
    if (specialUrl) strSpecialUrl_ = specialUrl;
    // An empty subject is treated like none: no observer is added.
    if (cancelSubject && !cancelSubject->empty()) {
        cancelSubject_ = cancelSubject;
        observeCancelSubject();
    }
    // The start time is taken just before the send.
    requestStartTime_ = NSDateNow();
    doRequestWithParams(parameters);
}

void ITTBaseDataRequest::initWithDelegateWithParametersWithIndicatorViewWithCancelSubjectWithSilentAlert(
    std::shared_ptr<DataRequestDelegate> delegate, const Value& parameters, std::shared_ptr<UIView> indicatorView,
    const std::optional<std::string>& cancelSubject, bool silentAlert) {
    initWithDelegateWithSpecialUrlWithParametersWithIndicatorViewWithIndicatorViewTextWithCancelSubjectWithSilentAlert(
        std::move(delegate), std::nullopt, parameters, std::move(indicatorView), std::nullopt, cancelSubject,
        silentAlert);
}

void ITTBaseDataRequest::initWithDelegateWithSpecialUrlWithParametersWithIndicatorViewWithCancelSubjectWithSilentAlert(
    std::shared_ptr<DataRequestDelegate> delegate, const std::optional<std::string>& specialUrl, const Value& parameters,
    std::shared_ptr<UIView> indicatorView, const std::optional<std::string>& cancelSubject, bool silentAlert) {
    initWithDelegateWithSpecialUrlWithParametersWithIndicatorViewWithIndicatorViewTextWithCancelSubjectWithSilentAlert(
        std::move(delegate), specialUrl, parameters, std::move(indicatorView), std::nullopt, cancelSubject,
        silentAlert);
}

void ITTBaseDataRequest::observeCancelSubject() {
    // The observer holds the request weakly. A cancel posted after the request is gone does
    // nothing, and the observer does not keep the request alive.
    std::weak_ptr<ITTBaseDataRequest> weak = self<ITTBaseDataRequest>();
    NSNotificationCenter::defaultCenter()->addObserver(
        self(), *cancelSubject_, Value(), [weak](const std::shared_ptr<NSNotification>&) {
            // The request lives on the main thread; a cancel posted elsewhere goes there.
            auto cancel = [weak] {
                if (auto request = weak.lock()) request->cancelRequest();
            };
            if (NSThread::isMainThread()) cancel();
            else performOnMainThread(cancel, false);
        });
}

// ---------------------------------------------------------------- hooks

std::string ITTBaseDataRequest::getRequestHost() const { return DataEnvironment::sharedDataEnvironment()->urlRequestHost(); }

// With no special URL, the address is "". Subclasses that build their own URL from the host and a
// path override this.
std::string ITTBaseDataRequest::getRequestUrl() const { return strSpecialUrl_.value_or(""); }

Dictionary ITTBaseDataRequest::getStaticParams() const {
    auto env = DataEnvironment::sharedDataEnvironment();
    auto token = env->getToken();
    // Without a token, no static parameters are sent at all, not even the user id.
    if (!token) return {};
    return Dictionary{{"token", Value(*token)}, {"userId", Value(env->getUserId())}};
}

void ITTBaseDataRequest::processResult() {
    // A nested object wins. For example, {"result":{"code":…,"msg":…}} is read from "result",
    // while {"code":…} is read from the top level.
    Value outcome = resultDic_["result"].isDictionary() ? resultDic_["result"] : resultDic_;
    result_ = std::make_shared<ITTRequestResult>(outcome["code"], outcome["msg"]);
    if (!result_->isSuccess())
        MessengerLog::logFormat("%s(%d): request[%@] failed with message %@", "ITTBaseDataRequest::processResult",
                                __LINE__, className(), result_->message() ? Value(*result_->message()) : Value());
}

// The default only logs; a subclass that sends must override it.
void ITTBaseDataRequest::doRequestWithParams(const Value&) {
    MessengerLog::logFormat("%s(%d): should implement request logic here!", "ITTBaseDataRequest::doRequestWithParams",
                            __LINE__);
}

void ITTBaseDataRequest::cancelRequest() {
    // The strong reference keeps the request alive while the delegate is told and released, even
    // if that drops its last owner.
    auto keep = self<ITTBaseDataRequest>();
    tellDelegate([](DataRequestDelegate& d, const auto& r) { d.requestDidCancelLoad(r); });
    releaseDelegate();
}

// ---------------------------------------------------------------- answers

bool ITTBaseDataRequest::isSuccess() const { return result_ && result_->isSuccess(); }

std::string ITTBaseDataRequest::encodeURL(std::string_view text) const {
    return WebServiceExchange::encodeURL(text, NSUTF8StringEncoding);
}

bool ITTBaseDataRequest::handleResultString(std::string_view text) {
    auto keep = self<ITTBaseDataRequest>();
    auto answer = WebServiceExchange::readAnswer(text);
    resultString_ = answer.text;
    // An empty answer and an unparseable answer both fail the same way; they differ only in what
    // is logged.
    if (answer.empty) {
        MessengerLog::logFormat("%s(%d): !empty response error with Request:%@", "ITTBaseDataRequest::handleResultString",
                                __LINE__, className());
        auto error = WebServiceExchange::unreadableAnswerError();
        tellDelegate([&](DataRequestDelegate& d, const auto& r) { d.requestDidFailLoadWithError(r, error); });
        return false;
    }
    if (answer.object.isNil()) {
        auto error = WebServiceExchange::unreadableAnswerError();
        tellDelegate([&](DataRequestDelegate& d, const auto& r) { d.requestDidFailLoadWithError(r, error); });
        MessengerLog::logFormat("%s(%d): http request:%@\n with error:%@\n raw result:%@",
                                "ITTBaseDataRequest::handleResultString", __LINE__,
                                WebServiceExchange::loggableURL(getRequestUrl()), answer.problem, loggableResultString());
        return false;
    }
    // The answer is stored and processed before the delegate is told, so the delegate sees the
    // final resultDic and result. Finish is reported even when the code is a failure.
    resultDic_ = answer.object;
    processResult();
    tellDelegate([](DataRequestDelegate& d, const auto& r) { d.requestDidFinishLoad(r); });
    return true;
}

std::string ITTBaseDataRequest::loggableResultString() const {
    // The current token is cut out of the text before it reaches the log.
    return WebServiceExchange::withoutSecret(resultString_.value_or(""), DataEnvironment::sharedDataEnvironment()->getToken());
}

// Lookup order: first a "data" string parsed as JSON, then a "data" object, otherwise the top
// level. For example, {"data":"{\"settingKey\":\"all\"}"} gives "all" for "settingKey".
Value ITTBaseDataRequest::getParamForKey(std::string_view key) const {
    Value data = requestParam_["data"];
    if (data.isString()) return getDicFromString(data.stringValue())[key];
    if (data.isDictionary()) return data[key];
    return requestParam_[key];
}

Value ITTBaseDataRequest::getDicFromString(std::string_view text) {
    auto parsed = JSON::parse(text);
    // Invalid JSON, or JSON that is not an object such as "[1,2]", gives an empty Value.
    if (!parsed || !parsed->isDictionary()) return {};
    return *parsed;
}
