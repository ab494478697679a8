/*
 * Implements the lean upload request. Initialisation stores the delegate and URL suffix and sends
 * at once. doRequestWithParams copies the parameters, builds the exchange through
 * generateRequestWithUrlWithParameters, retains the request and starts it asynchronously. The HTTP
 * client's started, finished and failed reports are wired back to this object. A finished report
 * decodes the body through handleResultString, which stores resultString and resultDic, runs
 * processResult and only then tells the delegate. Both end reports use ExchangeEnd to drop the
 * exchange, the delegate and the self-retain after the delegate has been told.
 */
#include "XQMessengerKit/DataService/WebService/QVASIHTTPBaseRequest.h"

#include "Platform/Network/FormDataRequest.h"
#include "XQMessengerKit/DataService/WebService/ITTRequestResult.h"
#include "XQMessengerKit/DataService/WebService/WebServiceExchange.h"

QD_REGISTER_CLASS(QVASIHTTPBaseRequest, b) {
    b.readonlyProperty("resultDic", &QVASIHTTPBaseRequest::resultDic);
    b.readonlyProperty("resultString", &QVASIHTTPBaseRequest::resultString);
    b.readonlyProperty("requestParam", &QVASIHTTPBaseRequest::requestParam);
}

namespace {
// With a "type" entry present, "file_data" is sent as a file part instead of a plain field.
constexpr const char* kFileDataKey = "file_data";
constexpr const char* kFileTypeKey = "type";
}  // namespace

// Ends the exchange when the report is done, also when a delegate callback throws:
// the request lets go of the exchange, its delegate and itself.
struct QVASIHTTPBaseRequest::ExchangeEnd {
    QVASIHTTPBaseRequest& request;
    ~ExchangeEnd() {
        request.request_.reset();
        request.delegate_.reset();
        auto released = request.releaseSelf();
    }
};

template <class F>
void QVASIHTTPBaseRequest::tellDelegate(F&& call) {
    // The delegate pointer is copied, so a callback that clears delegate_ does not destroy the
    // delegate while it runs. With no delegate, nothing is called.
    auto keep = self<QVASIHTTPBaseRequest>();
    if (auto d = delegate_) call(*d, keep);
}

QVASIHTTPBaseRequest::~QVASIHTTPBaseRequest() {
    // Only an unfinished exchange is cancelled, and its delegates are cleared first so no report
    // reaches this object while it is being destroyed.
    if (request_ && !request_->isFinished()) request_->clearDelegatesAndCancel();
}

void QVASIHTTPBaseRequest::initWithDelegateWithParametersWithUrlParam(std::shared_ptr<QVDataRequestDelegate> delegate,
                                                                      const Value& parameters,
                                                                      const std::optional<std::string>& urlParam) {
    // A second call is ignored, so one object never sends twice.
    if (initialised_) return;
    initialised_ = true;
    delegate_ = std::move(delegate);
    // An absent suffix sends no suffix; an empty one is stored but adds nothing to the address.
    if (urlParam) strUrlParam_ = urlParam;
    doRequestWithParams(parameters);
}

std::string QVASIHTTPBaseRequest::encodeURL(std::string_view text) const {
    return WebServiceExchange::encodeURL(text, NSGB18030StringEncoding);
}

void QVASIHTTPBaseRequest::doRequestWithParams(const Value& parameters) {
    // The parameters are copied before sending, so requestParam shows what was sent.
    requestParam_ = parameters.copy();
    generateRequestWithUrlWithParameters(getRequestUrl(), parameters);
    // retainSelf keeps the request alive while the exchange runs; ExchangeEnd releases it on the
    // finished or failed report.
    retainSelf();
    request_->startAsynchronous();
}

void QVASIHTTPBaseRequest::generateRequestWithUrlWithParameters(const std::string& url, const Value& parameters) {
    std::string address = url;
    // The suffix goes directly after the URL with no separator, and before any GET query string.
    if (strUrlParam_ && !strUrlParam_->empty()) address += *strUrlParam_;
    Dictionary all;
    // Parameters that are not a dictionary (nil, a list or a text) send no fields at all.
    if (auto given = parameters.dictionaryPtr()) all = *given;

    std::shared_ptr<FormDataRequest> exchange;
    // Any nonzero method, 1 or 2 alike, is sent as POST; only 0 builds a GET.
    if (getRequestMethod() != 0) {
        exchange = WebServiceExchange::makeExchange(address, getResponseEncoding());
        exchange->setRequestMethod("POST");
        exchange->setRedirectIsError(true);  // a call is never sent twice
        // For example, {type: "jpg", file_data: bytes} sends the bytes as the part "dataFile"
        // under key "file_data", while "type" goes as a plain field.
        const bool typed = all.contains(kFileTypeKey);
        for (const auto& [key, value] : all) {
            if (typed && key == kFileDataKey) {
                // When typed, a "file_data" that is not bytes is skipped entirely.
                if (value.isData()) exchange->addDataWithFileNameForKey(*value.dataPtr(), "dataFile", key);
                continue;
            }
            // Every other value is turned into text by parameterText.
            exchange->addPostValueForKey(Value(WebServiceExchange::parameterText(value)), key);
        }
        if (typed && all.contains(kFileDataKey)) exchange->setPostFormat(FormDataRequest::MultipartFormDataPostFormat);
    } else {
        address += WebServiceExchange::queryString(all, [this](std::string_view t) { return encodeURL(t); });
        exchange = WebServiceExchange::makeExchange(address, getResponseEncoding());
    }
    // The reports are bound to this object here, but the exchange is started only later, by
    // doRequestWithParams.
    WebServiceExchange::connectReports(exchange, self<QVASIHTTPBaseRequest>(), &QVASIHTTPBaseRequest::requestStarted,
                                       &QVASIHTTPBaseRequest::requestFinished, &QVASIHTTPBaseRequest::requestFailed);
    request_ = std::move(exchange);
}

bool QVASIHTTPBaseRequest::handleResultString(std::string_view text) {
    auto answer = WebServiceExchange::readAnswer(text);
    resultString_ = answer.text;
    // An unreadable body still keeps its text in resultString, but resultDic is left as it was,
    // processResult is not run, and the delegate gets a failure.
    if (answer.object.isNil()) {
        auto error = WebServiceExchange::unreadableAnswerError();
        tellDelegate([&](QVDataRequestDelegate& d, const auto& r) { d.requestDidFailLoadWithError(r, error); });
        return false;
    }
    resultDic_ = answer.object;
    // processResult runs before requestDidFinishLoad, so the delegate already sees any change a
    // subclass made to resultDic.
    processResult();
    tellDelegate([](QVDataRequestDelegate& d, const auto& r) { d.requestDidFinishLoad(r); });
    return true;
}

bool QVASIHTTPBaseRequest::isSuccess() const { return ITTRequestResult::isSuccessCode(resultDic_["code"]); }

void QVASIHTTPBaseRequest::requestStarted(const std::shared_ptr<HTTPRequest>&) {
    tellDelegate([](QVDataRequestDelegate& d, const auto& r) { d.requestDidStartLoad(r); });
}

void QVASIHTTPBaseRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    // keep is declared before end, so it is destroyed after end and the object survives the
    // releaseSelf inside ExchangeEnd's destructor.
    auto keep = self<QVASIHTTPBaseRequest>();
    ExchangeEnd end{*this};
    // A body that cannot be decoded is passed on as empty text.
    handleResultString(WebServiceExchange::decodeAnswer(*request).value_or(""));
}

void QVASIHTTPBaseRequest::requestFailed(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = self<QVASIHTTPBaseRequest>();
    ExchangeEnd end{*this};
    // The exchange's own error goes to the delegate unchanged; resultString and resultDic are not
    // touched.
    std::shared_ptr<NSError> error = request->error();
    tellDelegate([&](QVDataRequestDelegate& d, const auto& r) { d.requestDidFailLoadWithError(r, error); });
}
