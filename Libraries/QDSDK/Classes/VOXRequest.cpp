/*
 * Builds, signs, sends and reports one call to the open platform. The constructor seeds the fixed
 * parameters. sendRequest opens a run (a new runId_, holding itself and its delegate), gathers
 * property values, signs them in dataForRequest, and sends them as a POST form or a GET query
 * through a FormDataRequest. The exchange's blocks route back to requestStarted, requestFinished
 * or requestFailed only while that exchange is current. Answers become responseJSON_ or
 * responseError_ and are reported through a block or a delegate selector, and endRun closes the
 * run. A session-expired refusal may trigger one silent renewal and resend.
 */
#include "VOXRequest.h"

#include <algorithm>
#include <utility>

#include "NSDate+QDSKDFormatString.h"
#include "QDSDKShellServices.h"
#include "VOX.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/FormDataRequest.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/Cryptor.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"

QD_IMPLEMENT_CLASS(VOXRequest)

namespace {

// Error code compared in responseFailed to decide whether a session renewal applies.
constexpr const char* kSessionExpiredCode = "27";
constexpr const char* kJSONErrorMessage = "JSON parse failed";

void append(Bytes& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

// The bytes a parameter value contributes to a signature.
void appendValue(Bytes& out, const Value& v) {
    // Data values add their raw bytes to the signature. Any other value adds its string form, or
    // its description when it is not a string.
    if (auto& data = v.dataPtr()) out.insert(out.end(), data->begin(), data->end());
    else append(out, v.asString().value_or(v.description()));
}

}  // namespace

VOXRequest::VOXRequest() { setup(); }

// Only this constructor sets "method". The default constructor leaves it to be added later with
// addParam.
VOXRequest::VOXRequest(const std::string& method) : apiMethod_(method) {
    setup();
    params_.set("method", Value(method));
}

// An unfinished exchange has its delegates cleared and is cancelled, so it cannot report into a
// destroyed request.
VOXRequest::~VOXRequest() { detachExchange(); }

void VOXRequest::setup() {
    // app_key is captured at construction. A later QDSDKConfigureApp does not change requests that
    // already exist.
    params_.set("app_key", Value(VOX::appKey()));
    params_.set("format", Value("json"));
    params_.set("v", Value("2.0"));
    params_.set("sign_method", Value("md5"));
}

std::shared_ptr<VOXRequest> VOXRequest::copy() const {
    // The copy is made from the object's own class, so a subclass copy keeps its overrides. It
    // falls back to a plain VOXRequest if the class cannot create one.
    auto made = std::dynamic_pointer_cast<VOXRequest>(getClass()->createInstance());
    if (!made) made = std::make_shared<VOXRequest>();
    // Parameters pass through addParam, so they are normalized the same way as new ones. Blocks,
    // results, run state and send options are not copied here.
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
    // Strings and data are kept as they are, nil becomes "", and every other value becomes its
    // description text. This keeps each stored parameter either text or data.
    if (value.isString() || value.isData()) params_.set(key, value);
    else if (value.isNil()) params_.set(key, Value(""));
    else params_.set(key, Value(value.description()));
}

void VOXRequest::removeParam(const std::string& key) { params_.remove(key); }

// ---------------------------------------------------------------- delegate

void VOXRequest::setDelegate(const std::shared_ptr<NSObject>& delegate) {
    // Switching to a different delegate drops the strong hold taken for a run. Setting the same
    // delegate again keeps it.
    if (delegate.get() != delegate_.lock().get()) releaseDelegate();
    delegate_ = delegate;
}

void VOXRequest::retainDelegate() {
    // The weak delegate is held strongly for the length of a run, so it cannot disappear before
    // the answer is reported. Nothing is held when it is already gone.
    if (auto d = delegate_.lock()) {
        heldDelegate_ = std::move(d);
        ++delegateHoldCount_;
    }
}

void VOXRequest::releaseDelegate() {
    // The hold count is reset to zero, not decremented: one release ends every hold.
    heldDelegate_.reset();
    delegateHoldCount_ = 0;
}

// ---------------------------------------------------------------- building

void VOXRequest::processRequestParams() {
    for (auto& name : requestParamNames()) {
        Value v = valueForKey(name);
        // A property that is nil now removes its key, so a value from an earlier run is not sent
        // again.
        if (v.isNil()) removeParam(name);
        else addParam(v, name);
    }
}

Bytes VOXRequest::signingSecret() {
    std::string keyText = Configuration::stringForKeyPath("serviceClient.signingKeyText");
    // The key text is cut to 16 bytes before being turned into an AES-128 key.
    Bytes key = Cryptor::keyFromText(std::string_view(keyText).substr(0, kCCKeySizeAES128), kCCKeySizeAES128);
    auto decipher = [&](const Bytes& block) {
        auto plain = Cryptor::crypt(kCCDecrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, {}, block);
        // A block that fails to decipher contributes nothing, giving a shorter secret instead of
        // an error.
        return plain ? plain.value() : Bytes();
    };
    auto part = [](const Bytes& plain, size_t from, size_t count, Bytes& out) {
        // If the plaintext is too short the part is skipped, and the end is clamped. An 18-byte
        // plaintext gives bytes 2–17 (16 bytes); a 10-byte one gives bytes 2–9 (8 bytes).
        if (plain.size() <= from) return;
        size_t end = std::min(plain.size(), from + count);
        out.insert(out.end(), plain.begin() + ptrdiff_t(from), plain.begin() + ptrdiff_t(end));
    };
    Bytes secret;
    secret.reserve(32);
    // The secret is bytes 2–17 of the first block's plaintext followed by bytes 0–15 of the
    // second, at most 32 bytes.
    part(decipher(VOX::signingBlock1()), 2, 16, secret);
    part(decipher(VOX::signingBlock2()), 0, 16, secret);
    return secret;
}

Dictionary VOXRequest::dataForRequest() {
    std::string session = VOX::session();
    // "session" is sent only when this call needs one and one is stored. Otherwise a stale key is
    // removed.
    if (needsUserSession_ && !session.empty()) params_.set("session", Value(session));
    else params_.remove("session");
    // Every call takes a fresh server-adjusted timestamp, so each call produces a new signature.
    params_.set("timestamp", Value(QDSKDFormatString::stringWithFormat(VOX::timestamp(), "yyyy-MM-dd HH:mm:ss")));
    // The old signature is removed before sorting, so it is never part of what gets signed.
    params_.remove("sign");

    std::vector<const std::pair<std::string, Value>*> sorted;
    for (auto& entry : params_) sorted.push_back(&entry);
    // Keys are sorted with NSString::compare so the order is the same on every run, whatever order
    // the dictionary iterates in.
    std::sort(sorted.begin(), sorted.end(),
              [](auto* a, auto* b) { return NSString::compare(a->first, b->first) == NSOrderedAscending; });

    Bytes secret = signingSecret();
    // The signed bytes are secret + key1 value1 key2 value2 … + secret. For {a:"1", b:"2"} that is
    // secret "a1b2" secret; its MD5 in hexadecimal becomes "sign".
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
    // Signing happens here, so a GET URL always carries a fresh timestamp and signature.
    std::string query = dictToQueryString(dataForRequest());
    std::string url = urlForRequest();
    if (query.empty()) return url;
    // A URL with no query yet gets "?", and one that already has a query gets "&", e.g.
    // ".../router/rest" becomes ".../router/rest?format=json&…".
    url += url.find('?') == std::string::npos ? '?' : '&';
    return url + query;
}

std::string VOXRequest::dictToQueryString(const Dictionary& params) {
    std::string out;
    for (auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        // Non-string values are written as JSON. Keys and values are both escaped with
        // URL-reserved characters included, so a value holding "&" or "=" stays one value.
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

void VOXRequest::requestStarted(const std::shared_ptr<HTTPRequest>&) {
    // A strong reference to this request is held for the whole callback, so the request cannot be
    // destroyed while it runs.
    auto keep = self<VOXRequest>();
    auto d = delegate_.lock();
    // The start callback is sent only when the delegate still exists, a start selector is set, and
    // the delegate responds to it.
    if (!d || startSelector_.empty() || !d->respondsToSelector(startSelector_)) return;
    try {
        d->performSelectorWithObject(startSelector_, Value(keep));
    } catch (...) {
        // A start callback that throws changes nothing of the call.
    }
}

void VOXRequest::requestFinished(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = self<VOXRequest>();
    std::string cleaned = request->responseString().value_or(std::string());
    // Newlines and carriage returns are dropped and tabs become four spaces before parsing.
    // responseString_ keeps the cleaned text, not the raw body.
    cleaned = NSString::stringByReplacingOccurrencesOfString(cleaned, "\n", "");
    cleaned = NSString::stringByReplacingOccurrencesOfString(cleaned, "\r", "");
    cleaned = NSString::stringByReplacingOccurrencesOfString(cleaned, "\t", "    ");
    responseString_ = cleaned;

    auto parsed = JSON::parse(cleaned);
    // Unparseable text is reported as code "JSON", with the HTTP status line as sub_msg.
    if (!parsed) {
        auto error = std::make_shared<QDErrorResponse>();
        error->setCode(Value("JSON"));
        error->setMsg(std::string(kJSONErrorMessage));
        error->setSub_msg(request->responseStatusMessage());
        responseError_ = std::move(error);
        reportFailure();
        return;
    }
    const Value& answer = parsed.value();
    Value errorResponse = answer["error_response"];
    if (!errorResponse.isNil()) {
        // Any "error_response" is a failure. If it is not a dictionary, the model is built from an
        // empty dictionary instead.
        responseError_ = QDErrorResponse::modelWithJSON(errorResponse.isDictionary() ? errorResponse : Value::dictionary());
        reportFailure();
        return;
    }
    std::string method = params_.get("method").asString().value_or("");
    // The answer key comes from the method: "quenda.item.get" gives "item_get_response", and
    // "kapi.common.getTimestamp" gives "kapi_common_getTimestamp_response".
    std::string key = NSString::stringByReplacingOccurrencesOfString(method, "quenda.", "");
    key = NSString::stringByReplacingOccurrencesOfString(key, ".", "_") + "_response";
    Value payload = answer[key];
    // A missing payload is still reported as success, with nil responseJSON_. responseData_ is
    // filled only when the payload is present.
    if (!payload.isNil()) {
        responseJSON_ = payload;
        responseData_ = request->responseData();
    }
    reportSuccess();
}

std::shared_ptr<QDErrorResponse> VOXRequest::networkFailureOfRenewal(const std::shared_ptr<NSError>& failure) {
    auto given = std::dynamic_pointer_cast<QDErrorResponse>(failure);
    // A renewal that already failed with a network error is passed through unchanged.
    if (given && given->isNetworkError()) return given;
    // An answer the re-login could not read (an error page, an empty answer): told as the
    // network's failure, with its status line when there was one.
    auto error = std::make_shared<QDErrorResponse>();
    error->setCode(Value("httprequest-failed"));
    error->setMsg(std::string(QDErrorResponse::kNetworkErrorMessage));
    if (given && given->sub_msg() && !given->sub_msg()->empty()) error->setSub_msg(given->sub_msg());
    return error;
}

void VOXRequest::requestFailed(const std::shared_ptr<HTTPRequest>& request) {
    auto keep = self<VOXRequest>();
    auto& cause = request->error();
    // The transport's error itself (domain, code, what went wrong), with the texts screens read.
    auto error = cause ? std::make_shared<QDErrorResponse>(*cause) : std::make_shared<QDErrorResponse>();
    // Only errors in HTTPRequestErrorDomain pick a code. Errors from any other domain get code "".
    int64_t kind = cause && cause->domain() == HTTPRequestErrorDomain ? cause->code() : 0;
    if (kind == HTTPConnectionFailureErrorType) error->setCode(Value("httprequest-failed"));
    else if (kind == HTTPRequestTimedOutErrorType) error->setCode(Value("httprequest-timeout"));
    else error->setCode(Value(""));
    error->setMsg(std::string(QDErrorResponse::kNetworkErrorMessage));
    // The status line replaces sub_msg only when the server sent one.
    if (!request->responseStatusMessage().empty()) error->setSub_msg(request->responseStatusMessage());
    responseError_ = std::move(error);
    reportFailure();
}

// ---------------------------------------------------------------- completion

void VOXRequest::reportSuccess() {
    auto keep = self<VOXRequest>();
    uint64_t run = runId_;
    // reported_ is cleared so a throw can tell whether a callback had already been told.
    reported_ = false;
    try {
        responseSuccess();
    } catch (...) {
        // A callback threw. When nobody was told yet, the call is reported as failed;
        // the delegate is never told twice.
        if (run != runId_) return;  // the callback already started the next run
        if (!reported_) {
            // Nobody was told, so the call is reported as failed with an empty error. This covers
            // a throw that happens before any callback ran.
            responseError_ = std::make_shared<QDErrorResponse>();
            reportFailure();
        } else {
            endRun(run);
        }
    }
}

void VOXRequest::reportFailure() {
    auto keep = self<VOXRequest>();
    uint64_t run = runId_;
    reported_ = false;
    try {
        responseFailed();
    } catch (...) {
        // A throwing failure callback only ends the run. A failure is never reported twice.
        endRun(run);
    }
}

void VOXRequest::responseSuccess() {
    // A trace record is added before any callback on both the success and failure paths.
    addTraceRecord();
    // A block takes precedence over the delegate selector. A request with a block never calls its
    // delegate.
    if (successBlock_) {
        callBlock(successBlock_);
        return;
    }
    responseSelector(finishSelector_);
}

void VOXRequest::responseFailed() {
    addTraceRecord();
    if (responseError_ && responseError_->code() == std::optional<std::string>(kSessionExpiredCode)) {
        // For example, on the first "27" of a call that was sent with a session, renewal runs and
        // the call is resent. That resend starts with renewalTried_ true, so a second "27" is
        // reported without another renewal.
        if (sentWithSession_ && !renewalTried_ && renewsLapsedSession_) {
            sendAgainAfterRenewal();
            return;
        }
        // A call sent once more on a renewed session is not renewed again.
        if (!renewalTried_) QDSDKShellServices::reactivateSession();
    }
    if (failBlock_) {
        callBlock(failBlock_);
        return;
    }
    responseSelector(failSelector_);
}

// The server refused the call for the lapsed session alone and carried nothing out: the
// run stays open while the silent re-login runs, the call goes once more on the renewed
// session, and only a re-login that renews nothing reports the refusal. A re-login that
// failed on the way is what this call met: it reports a network failure (the stored login
// stays, and the next call tries the renewal again).
void VOXRequest::sendAgainAfterRenewal() {
    // The flag is set before the asynchronous renewal, so a failure reported from inside the
    // renewal's callback cannot start another one.
    renewalTried_ = true;
    auto keep = self<VOXRequest>();
    const uint64_t run = runId_;
    QDSDKShellServices::reactivateSession([keep, run](const SessionRenewal& renewal) {
        // cancel leaves runId_ unchanged but clears running_, so a cancelled run is recognized
        // here as well as a newer run.
        if (keep->runId_ != run || !keep->running_) return;  // cancelled or sent anew meanwhile
        if (renewal.failedOnTheWay()) {
            keep->responseError_ = networkFailureOfRenewal(renewal.error);
            keep->reportFailure();
            return;
        }
        if (!renewal.renewed()) {
            keep->reportFailure();
            return;
        }
        // sendRequest consumes this flag into renewalTried_. Because the run is still open,
        // sendRequest first cancels it, which closes it before the new run starts.
        keep->resendingAfterRenewal_ = true;
        keep->sendRequest();
    });
}

void VOXRequest::callBlock(const Block& block) {
    auto keep = self<VOXRequest>();
    // The block is copied because it may replace the stored block while it runs.
    Block b = block;  // the block may replace itself
    uint64_t run = runId_;
    // reported_ is set before the call, so a throwing block counts as already told.
    reported_ = true;
    b(keep);
    // The run is ended only if the block did not start a new one.
    endRun(run);
}

void VOXRequest::responseSelector(const std::string& selector) {
    auto keep = self<VOXRequest>();
    uint64_t run = runId_;
    if (auto d = delegate_.lock()) {
        // Holders besides this request (and the reference taken just now).
        long others = d.use_count() - 1 - (heldDelegate_ == d ? 1 : 0);
        bool tell = others > 0 || dynamic_cast<VOXRequest*>(d.get()) != nullptr;
        if (tell && !selector.empty() && d->respondsToSelector(selector)) {
            reported_ = true;
            performOnMainThread([&] { d->performSelectorWithObject(selector, Value(keep)); }, true);
        }
    }
    // The run ends whether or not a delegate was told, so the self and delegate holds are always
    // dropped.
    endRun(run);
}

// Ends the run that reported; a callback that sent the request again started a new
// run, which goes on.
void VOXRequest::endRun(uint64_t run) {
    // An old run ending late leaves the current run's state and holds untouched.
    if (run != runId_) return;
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

void VOXRequest::detachExchange() {
    // An exchange that has already finished is dropped without a cancel.
    if (httpRequest_ && !httpRequest_->isFinished()) httpRequest_->clearDelegatesAndCancel();
    httpRequest_.reset();
}

void VOXRequest::sendRequest() {
    // A running request is cancelled first. The second check returns when the run is still open
    // after cancel.
    if (running_) cancel();
    if (running_) return;
    clearResults();
    // renewalTried_ is true only for the resend that follows a renewal, and the flag is cleared.
    // Every other send starts with renewal allowed.
    renewalTried_ = std::exchange(resendingAfterRenewal_, false);
    ++runId_;
    // The request and its delegate stay alive until endRun or cancel, even if the caller drops its
    // reference.
    retainSelf();
    retainDelegate();
    running_ = true;
    processRequestParams();

    std::string url = urlForRequest();
    // This is decided from isLoggedIn, not only a non-empty session, and before signing. It
    // decides whether a "27" can be renewed.
    sentWithSession_ = needsUserSession_ && VOX::isLoggedIn();
    detachExchange();
    std::shared_ptr<FormDataRequest> exchange;
    if (usePOST_) {
        exchange = FormDataRequest::requestWithURL(NSURL::URLWithString(url));
        std::string sent = url + "?";
        bool first = true;
        for (auto& [key, value] : dataForRequest()) {
            if (auto& data = value.dataPtr()) {
                // Data values go as file parts named by their key, with content type
                // "application/octet-stream", and are left out of sentData_.
                exchange->addDataWithFileNameAndContentTypeForKey(*data, key, "application/octet-stream", key);
                continue;
            }
            exchange->addPostValueForKey(value, key);
            if (!first) sent += '&';
            first = false;
            // sentData_ records unescaped key=value pairs of the text values only, e.g.
            // "url?a=1&b=2", as a readable record of what was sent.
            sent += key + "=" + value.asString().value_or(value.description());
        }
        exchange->setRequestMethod("POST");
        sentData_ = std::move(sent);
    } else {
        std::string address = urlForGetRequest();
        exchange = FormDataRequest::requestWithURL(NSURL::URLWithString(address));
        sentData_ = address;
    }
    // A call is never sent twice, whatever its method (the gateway creates orders with a
    // GET): a redirect fails it as any other transport failure (web pages read with GET may
    // allow it in customizeRequest).
    exchange->setRedirectIsError(true);
    // httpRequest_ is set before any block can fire, because the forwarding blocks compare against
    // it.
    httpRequest_ = exchange;
    customizeRequest(*exchange);
    requestStartTime_ = NSDateTimeIntervalSince1970();

    // The blocks hold only weak references: the request owns the exchange, so strong captures
    // would keep both alive.
    std::weak_ptr<VOXRequest> weak = self<VOXRequest>();
    std::weak_ptr<HTTPRequest> weakExchange = exchange;
    auto forward = [weak, weakExchange](void (VOXRequest::*report)(const std::shared_ptr<HTTPRequest>&)) {
        return [weak, weakExchange, report] {
            auto request = weak.lock();
            auto http = weakExchange.lock();
            // Only the exchange in flight reports.
            if (request && http && request->httpRequest_ == http) ((*request).*report)(http);
        };
    };
    exchange->setStartedBlock(forward(&VOXRequest::requestStarted));
    exchange->setCompletionBlock(forward(&VOXRequest::requestFinished));
    exchange->setFailedBlock(forward(&VOXRequest::requestFailed));
    if (useSynchronousRequest_) {
        exchange->startSynchronous();
    } else {
        exchange->startAsynchronous();  // the process-wide queue: a failure does not cancel the others
    }
}

void VOXRequest::cancel() {
    if (httpRequest_ && !httpRequest_->isFinished()) {
        httpRequest_->clearDelegatesAndCancel();
        // The delegate hold is dropped only when an unfinished exchange is cut off.
        releaseDelegate();
    }
    httpRequest_.reset();
    bool wasRunning = running_;
    running_ = false;
    // Self is released only for an open run, so calling cancel twice releases it once.
    if (wasRunning) auto released = releaseSelf();
}
