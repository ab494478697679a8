/*
 * Builds and runs one HTTP exchange per request. doRequestWithParams keeps a copy of the
 * parameters, builds the exchange through generateRequestWithUrlWithParameters, holds itself and
 * starts the exchange asynchronously. The HTTP client reports back through requestStarted,
 * requestFinished and requestFailed. The last two end the exchange through ExchangeEnd, which
 * drops request_, the delegate and the self-hold. cancelRequest cancels a live exchange, so that
 * the failure report does the cleanup; with no exchange it falls back to the base cancellation.
 */
#include "XQMessengerKit/DataService/WebService/ASIBaseDataRequest.h"

#include "Platform/Network/FormDataRequest.h"
#include "Platform/UIKit/UIImage.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/WebService/WebServiceExchange.h"

QD_IMPLEMENT_CLASS(ASIBaseDataRequest)

ASIBaseDataRequest::~ASIBaseDataRequest() {
    // Only an exchange that is still running is detached from its delegates and cancelled, so that
    // no report can reach a request that is being destroyed.
    if (request_ && !request_->isFinished()) request_->clearDelegatesAndCancel();
}

void ASIBaseDataRequest::doRequestWithParams(const Value& parameters) {
    setRequestParam(parameters.copy());
    generateRequestWithUrlWithParameters(getRequestUrl(), parameters);
    // The self-hold keeps the request alive while the exchange runs; endExchange hands it back
    // once a finish or failure report arrives.
    retainSelf();
    request_->startAsynchronous();
}

void ASIBaseDataRequest::generateRequestWithUrlWithParameters(const std::string& url, const Value& parameters) {
    Dictionary all;
    // The caller's parameters go in first and the static ones are set after them, so a static key
    // replaces a caller key of the same name.
    if (auto given = parameters.dictionaryPtr()) all = *given;
    for (const auto& [key, value] : getStaticParams()) all.set(key, value);

    std::shared_ptr<FormDataRequest> exchange;
    // Every method other than GET is sent as POST.
    if (getRequestMethod() != kRequestMethodGet) {
        requestURL_ = url;
        exchange = WebServiceExchange::makeExchange(url, getResponseEncoding());
        exchange->setRequestMethod("POST");
        exchange->setRedirectIsError(true);  // a call is never sent twice
        for (const auto& [key, value] : all) {
            // The image test comes before the "sound" test, so an image under the key "sound"
            // still goes as the JPEG part; if JPEG conversion yields nothing, that key sends no
            // part at all.
            if (auto image = value.objectAs<UIImage>()) {
                if (auto jpeg = UIImageJPEGRepresentation(image.get(), kImageJPEGQuality))
                    exchange->addDataWithFileNameAndContentTypeForKey(std::move(*jpeg), "image.jpg", "image/jpeg", key);
            } else if (key == "sound" && value.isData()) {
                exchange->addDataWithFileNameForKey(*value.dataPtr(), "sound", "sound");
            } else {
                exchange->addPostValueForKey(Value(WebServiceExchange::parameterText(value)), key);
            }
        }
    } else {
        // The path constants end in "?" or "&", so the pairs are appended directly; requestURL_
        // keeps the full address including the query.
        requestURL_ = url + WebServiceExchange::queryString(all, [this](std::string_view t) { return encodeURL(t); });
        exchange = WebServiceExchange::makeExchange(requestURL_, getResponseEncoding());
    }

    WebServiceExchange::connectReports(exchange, self<ASIBaseDataRequest>(), &ASIBaseDataRequest::requestStarted,
                                       &ASIBaseDataRequest::requestFinished, &ASIBaseDataRequest::requestFailed);
    request_ = std::move(exchange);
}

void ASIBaseDataRequest::cancelRequest() {
    // Held because the cancelled-failure report can end the exchange and release the self-hold
    // before this call returns.
    auto keep = self<ASIBaseDataRequest>();
    if (auto exchange = request_) {
        exchange->cancel();  // reports the cancelled failure (code 4) through requestFailed
        return;
    }
    // No exchange exists yet, so the base cancellation handles it (the delegate is told
    // requestDidCancelLoad).
    ITTBaseDataRequest::cancelRequest();
}

std::shared_ptr<NSObject> ASIBaseDataRequest::endExchange() {
    // The exchange is dropped, then the delegate; the self-hold is returned last so the caller's
    // variable keeps the object alive until the caller is done.
    request_.reset();
    releaseDelegate();
    return releaseSelf();
}

void ASIBaseDataRequest::requestStarted(const std::shared_ptr<HTTPRequest>&) {
    showIndicator(true);
    tellDelegate([](DataRequestDelegate& d, const auto& r) { d.requestDidStartLoad(r); });
}

// Ends the exchange when the report is done, also when a delegate callback throws.
struct ASIBaseDataRequest::ExchangeEnd {
    ASIBaseDataRequest& request;
    // released holds what may be the last reference until this destructor returns.
    ~ExchangeEnd() { auto released = request.endExchange(); }
};

void ASIBaseDataRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = self<ASIBaseDataRequest>();
    ExchangeEnd end{*this};
    showIndicator(false);
    // An undecodable body is treated as empty text, which the base handling reports as a failure
    // with NSURLErrorDomain code 0.
    handleResultString(WebServiceExchange::decodeAnswer(*request).value_or(""));
}

void ASIBaseDataRequest::requestFailed(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = self<ASIBaseDataRequest>();
    ExchangeEnd end{*this};
    showIndicator(false);
    std::shared_ptr<NSError> error = request->error();
    MessengerLog::logFormat("%s(%d): http request error:\n request:%@\n error:%@", "ASIBaseDataRequest::requestFailed",
                            __LINE__, WebServiceExchange::loggableURL(requestURL_), error ? Value(error) : Value());
    tellDelegate([&](DataRequestDelegate& d, const auto& r) { d.requestDidFailLoadWithError(r, error); });
    // The extra detail and code lines are written only for HTTP client errors other than
    // cancellation (code 4).
    if (error && error->domain() == HTTPRequestErrorDomain && error->code() != HTTPRequestCancelledErrorType) {
        MessengerLog::logFormat("%s(%d): error detail:%@\n", "ASIBaseDataRequest::requestFailed", __LINE__,
                                error->userInfo());
        MessengerLog::logFormat("%s(%d): error code:%d", "ASIBaseDataRequest::requestFailed", __LINE__, error->code());
    }
}
