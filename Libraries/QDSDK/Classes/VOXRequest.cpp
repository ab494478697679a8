#include "VOXRequest.h"

#include <algorithm>

#include "NSDate+QDSKDFormatString.h"
#include "QDSDKShellServices.h"
#include "VOX.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/Cryptor.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"

QD_IMPLEMENT_CLASS(VOXRequest)

namespace {

constexpr const char* kSessionExpiredCode = "27";
constexpr const char* kJSONErrorMessage = "JSON parse failed";

void append(Bytes& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

// The bytes a parameter value contributes to a signature.
void appendValue(Bytes& out, const Value& v) {
    if (auto& data = v.dataPtr()) out.insert(out.end(), data->begin(), data->end());
    else append(out, v.asString().value_or(v.description()));
}

}  // namespace

VOXRequest::VOXRequest() { setup(); }

VOXRequest::VOXRequest(const std::string& method) : apiMethod_(method) {
    setup();
    params_.set("method", Value(method));
}

VOXRequest::~VOXRequest() = default;

void VOXRequest::setup() {
    params_.set("app_key", Value(VOX::appKey()));
    params_.set("format", Value("json"));
    params_.set("v", Value("2.0"));
    params_.set("sign_method", Value("md5"));
}

std::shared_ptr<VOXRequest> VOXRequest::copy() const {
    auto made = std::dynamic_pointer_cast<VOXRequest>(getClass()->createInstance());
    if (!made) made = std::make_shared<VOXRequest>();
    copyParametersTo(*made);
    made->setDelegate(delegate());
    made->userInfo_ = userInfo_;
    made->needsUserSession_ = needsUserSession_;
    made->startSelector_ = startSelector_;
    made->finishSelector_ = finishSelector_;
    made->failSelector_ = failSelector_;
    return made;
}

void VOXRequest::copyParametersTo(VOXRequest& copy) const {
    for (auto& [key, value] : params_) copy.addParam(value, key);
}

void VOXRequest::addParam(const Value& value, const std::string& key) {
    if (value.isString() || value.isData()) params_.set(key, value);
    else if (value.isNil()) params_.set(key, Value(""));
    else params_.set(key, Value(value.description()));
}

void VOXRequest::removeParam(const std::string& key) { params_.remove(key); }

// ---------------------------------------------------------------- delegate

void VOXRequest::setDelegate(const std::shared_ptr<NSObject>& delegate) {
    if (delegate.get() != delegate_.lock().get()) releaseDelegate();
    delegate_ = delegate;
}

void VOXRequest::retainDelegate() {
    if (auto d = delegate_.lock()) {
        heldDelegate_ = std::move(d);
        ++delegateHoldCount_;
    }
}

void VOXRequest::releaseDelegate() {
    heldDelegate_.reset();
    delegateHoldCount_ = 0;
}

// ---------------------------------------------------------------- building

void VOXRequest::processRequestParams() {
    for (auto& name : requestParamNames()) {
        Value v = valueForKey(name);
        if (v.isNil()) removeParam(name);
        else addParam(v, name);
    }
}

Bytes VOXRequest::signingSecret() {
    std::string keyText = Configuration::stringForKeyPath("serviceClient.signingKeyText");
    Bytes key = Cryptor::keyFromText(std::string_view(keyText).substr(0, kCCKeySizeAES128), kCCKeySizeAES128);
    auto decipher = [&](const Bytes& block) {
        auto plain = Cryptor::crypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, {}, block);
        return plain ? plain.value() : Bytes();
    };
    auto part = [](const Bytes& plain, size_t from, size_t count, Bytes& out) {
        if (plain.size() <= from) return;
        size_t end = std::min(plain.size(), from + count);
        out.insert(out.end(), plain.begin() + ptrdiff_t(from), plain.begin() + ptrdiff_t(end));
    };
    Bytes secret;
    secret.reserve(32);
    part(decipher(VOX::signingBlock1()), 2, 16, secret);
    part(decipher(VOX::signingBlock2()), 0, 16, secret);
    return secret;
}

Dictionary VOXRequest::dataForRequest() {
    std::string session = VOX::session();
    if (needsUserSession_ && !session.empty()) params_.set("session", Value(session));
    else params_.remove("session");
    params_.set("timestamp", Value(QDSKDFormatString::stringWithFormat(VOX::timestamp(), "yyyy-MM-dd HH:mm:ss")));
    params_.remove("sign");

    std::vector<const std::pair<std::string, Value>*> sorted;
    for (auto& entry : params_) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(),
              [](auto* a, auto* b) { return NSString::compare(a->first, b->first) == NSOrderedAscending; });

    Bytes secret = signingSecret();
    Bytes signed_ = secret;
    for (auto* entry : sorted) {
        append(signed_, entry->first);
        appendValue(signed_, entry->second);
    }
    signed_.insert(signed_.end(), secret.begin(), secret.end());
    params_.set("sign", Value(md5(signed_)));
    return params_;
}

std::string VOXRequest::urlForRequest() { return VOX::voxAPIURL(); }

std::string VOXRequest::urlForGetRequest() {
    std::string query = dictToQueryString(dataForRequest());
    std::string url = urlForRequest();
    if (query.empty()) return url;
    url += url.find('?') == std::string::npos ? '?' : '&';
    return url + query;
}

std::string VOXRequest::dictToQueryString(const Dictionary& params) {
    std::string out;
    for (auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        std::string text = value.isString() ? value.stringValue() : JSON::write(value);
        out += NSString::stringByAddingPercentEscapes(key, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
        out += '=';
        out += NSString::stringByAddingPercentEscapes(text, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
    }
    return out;
}

std::string VOXRequest::md5(const Bytes& data) { return Digest::hex(Digest::md5(data), true); }
Bytes VOXRequest::md5Data(const Bytes& data) { return Digest::md5(data); }

// ---------------------------------------------------------------- answers

void VOXRequest::requestStarted() {
    auto d = delegate_.lock();
    if (d && !startSelector_.empty() && d->respondsToSelector(startSelector_))
        d->performSelectorWithObject(startSelector_, Value(self<VOXRequest>()));
}

void VOXRequest::requestFinished(const std::string& text, const Bytes& data, const std::string& statusLine) {
    auto keep = self<VOXRequest>();
    std::string cleaned = NSString::stringByReplacingOccurrencesOfString(text, "\n", "");
    cleaned = NSString::stringByReplacingOccurrencesOfString(cleaned, "\r", "");
    cleaned = NSString::stringByReplacingOccurrencesOfString(cleaned, "\t", "    ");
    responseString_ = cleaned;

    auto parsed = JSON::parse(cleaned);
    if (!parsed) {
        auto error = std::make_shared<QDErrorResponse>();
        error->setCode(Value("JSON"));
        error->setMsg(std::string(kJSONErrorMessage));
        error->setSub_msg(statusLine);
        responseError_ = std::move(error);
        reportFailure();
        return;
    }
    const Value& answer = parsed.value();
    Value errorResponse = answer["error_response"];
    if (!errorResponse.isNil()) {
        responseError_ = QDErrorResponse::modelWithJSON(errorResponse.isDictionary() ? errorResponse : Value::dictionary());
        reportFailure();
        return;
    }
    std::string method = params_.get("method").asString().value_or("");
    std::string key = NSString::stringByReplacingOccurrencesOfString(method, "quenda.", "");
    key = NSString::stringByReplacingOccurrencesOfString(key, ".", "_") + "_response";
    Value payload = answer[key];
    if (!payload.isNil()) {
        responseJSON_ = payload;
        responseData_ = data;
    }
    reportSuccess();
}

void VOXRequest::requestFailed(TransportFailure kind, const std::optional<std::string>& statusLine) {
    auto keep = self<VOXRequest>();
    auto error = std::make_shared<QDErrorResponse>();
    switch (kind) {
        case TransportFailure::Connection: error->setCode(Value("httprequest-failed")); break;
        case TransportFailure::Timeout: error->setCode(Value("httprequest-timeout")); break;
        case TransportFailure::Other: error->setCode(Value("")); break;
    }
    error->setMsg(std::string(QDErrorResponse::kNetworkErrorMessage));
    if (statusLine && !statusLine->empty()) error->setSub_msg(*statusLine);
    responseError_ = std::move(error);
    reportFailure();
}

// ---------------------------------------------------------------- completion

void VOXRequest::reportSuccess() {
    auto keep = self<VOXRequest>();
    reported_ = false;
    try {
        responseSuccess();
    } catch (...) {
        // A callback threw. When nobody was told yet, the call is reported as failed;
        // the delegate is never told twice.
        if (!reported_) {
            responseError_ = std::make_shared<QDErrorResponse>();
            reportFailure();
        } else {
            endRun();
        }
    }
}

void VOXRequest::reportFailure() {
    auto keep = self<VOXRequest>();
    reported_ = false;
    try {
        responseFailed();
    } catch (...) {
        endRun();
    }
}

void VOXRequest::responseSuccess() {
    addTraceRecord();
    if (successBlock_) {
        callBlock(successBlock_);
        return;
    }
    responseSelector(finishSelector_);
}

void VOXRequest::responseFailed() {
    addTraceRecord();
    if (responseError_ && responseError_->code() == std::optional<std::string>(kSessionExpiredCode))
        QDSDKShellServices::reactivateSession();
    if (failBlock_) {
        callBlock(failBlock_);
        return;
    }
    responseSelector(failSelector_);
}

void VOXRequest::callBlock(const Block& block) {
    auto keep = self<VOXRequest>();
    Block b = block;  // the block may replace itself
    reported_ = true;
    b(keep);
    endRun();
}

void VOXRequest::responseSelector(const std::string& selector) {
    auto keep = self<VOXRequest>();
    if (auto d = delegate_.lock()) {
        // Holders besides this request (and the reference taken just now).
        long others = d.use_count() - 1 - (heldDelegate_ == d ? 1 : 0);
        bool tell = others > 0 || dynamic_cast<VOXRequest*>(d.get()) != nullptr;
        if (tell && !selector.empty() && d->respondsToSelector(selector)) {
            reported_ = true;
            performOnMainThread([&] { d->performSelectorWithObject(selector, Value(keep)); }, true);
        }
    }
    endRun();
}

void VOXRequest::endRun() {
    running_ = false;
    releaseDelegate();
    auto released = releaseSelf();
}

void VOXRequest::clearResults() {
    responseData_.reset();
    responseError_.reset();
    responseString_.reset();
    responseJSON_ = Value();
}

// ---------------------------------------------------------------- sending

void VOXRequest::sendRequest() {
    if (running_) cancel();
    if (running_) return;
    clearResults();
    retainSelf();
    retainDelegate();
    running_ = true;
    processRequestParams();
    std::string url = urlForRequest();
    // The exchange is added with the HTTP client.
    (void)url;
}

void VOXRequest::cancel() {
    bool wasRunning = running_;
    releaseDelegate();
    running_ = false;
    if (wasRunning) auto released = releaseSelf();
}
