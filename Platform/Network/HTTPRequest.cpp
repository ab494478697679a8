/*
 * Runs one HTTP exchange for a request and reports its end once. begin() checks the URL, reports
 * started, tries the download cache, then hands a transfer spec to the shared engine. A Handler
 * carries the engine's result back, either to the run loop (asynchronous) or to the thread blocked
 * in begin() (synchronous, through SyncState). deliverResult() turns the result into an error or
 * moves a finished download into place, and endRun() reports and tells the queue. cancel() works
 * on the same flags, the transfer id and SyncState, so a result or cancel that comes after the end
 * is dropped.
 */
#include "Platform/Network/HTTPRequest.h"

#include <filesystem>
#include <span>
#include <thread>

#include "Platform/Foundation/NSString.h"
#include "Platform/Network/DownloadCache.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/AtomicFile.h"

namespace fs = std::filesystem;

QD_REGISTER_CLASS(HTTPRequest, b) {
    b.readonlyProperty("responseStatusCode", &HTTPRequest::responseStatusCode);
    b.readonlyProperty("responseStatusMessage", &HTTPRequest::responseStatusMessage);
    b.property("userInfo", &HTTPRequest::userInfo, &HTTPRequest::setUserInfo);
    b.property("tag", &HTTPRequest::tag, &HTTPRequest::setTag);
    b.property("timeOutSeconds", &HTTPRequest::timeOutSeconds, &HTTPRequest::setTimeOutSeconds);
}

// Hears the engine on its I/O thread and hands the result to the request's loop
// (or to the thread waiting in startSynchronous).
class HTTPRequest::Handler final : public HTTPTransferHandler {
public:
    // A non-null sync means synchronous mode, with no loop; otherwise sync is null and results go
    // to loop.
    Handler(std::shared_ptr<HTTPRequest> request, std::shared_ptr<NSRunLoop> loop, std::shared_ptr<SyncState> sync)
        : request_(std::move(request)), loop_(std::move(loop)), sync_(std::move(sync)) {}

    // In synchronous mode the result is stored even after a cancel, and the waiting thread
    // decides. Otherwise a request that is gone or cancelled drops it. The result moves into a
    // shared_ptr so the posted closure stays copyable.
    void transferDidComplete(HTTPTransferResult result) override {
        if (sync_) {
            std::lock_guard lock(sync_->mutex);
            sync_->result = std::move(result);
            sync_->cv.notify_all();
            return;
        }
        auto request = request_.lock();
        if (!request || request->isCancelled()) return;
        auto shared = std::make_shared<HTTPTransferResult>(std::move(result));
        loop_->post([request, shared] { request->deliverResult(std::move(*shared)); });
    }

private:
    // Weak, so the engine holding this handler does not by itself keep the request alive; the
    // posted closure takes a strong reference.
    std::weak_ptr<HTTPRequest> request_;
    std::shared_ptr<NSRunLoop> loop_;
    std::shared_ptr<SyncState> sync_;
};

std::shared_ptr<HTTPRequest> HTTPRequest::requestWithURL(std::shared_ptr<NSURL> url) {
    return std::make_shared<HTTPRequest>(std::move(url));
}

// exchange(0) takes the id only once, so this and a concurrent cancel() never both cancel the same
// transfer.
HTTPRequest::~HTTPRequest() {
    if (uint64_t id = transferId_.exchange(0)) HTTPEngine::shared().cancel(id);
}

void HTTPRequest::addRequestHeaderValue(std::string header, std::string value) {
    headers_.set(std::move(header), Value(std::move(value)));
}

std::shared_ptr<NSError> HTTPRequest::makeError(int code, const std::string& message) const {
    Dictionary info;
    info.set(NSLocalizedDescriptionKey, Value(message));
    return NSError::errorWithDomainCodeUserInfo(HTTPRequestErrorDomain, code, Value(std::move(info)));
}

// Non-string header values are sent as their description(). Any method but GET and HEAD carries
// postBody_, even when it is empty. downloadPath and resumeOffset are left for begin() to fill.
HTTPTransferSpec HTTPRequest::transferSpec() const {
    HTTPTransferSpec xfer;
    xfer.url = url_ ? url_->absoluteString() : std::string();
    xfer.method = method_.empty() ? "GET" : method_;
    for (const auto& [name, value] : headers_) xfer.headers.emplace_back(name, value.isString() ? value.stringValue() : value.description());
    if (xfer.method != "GET" && xfer.method != "HEAD") xfer.body = std::make_shared<const Bytes>(postBody_);
    xfer.timeoutSeconds = timeOutSeconds_;
    xfer.deadlineSeconds = deadlineSeconds_;
    xfer.maxFileLength = maxDownloadFileLength_;
    xfer.acceptCompressed = allowCompressedResponse_;
    xfer.followRedirects = shouldRedirect_;
    xfer.redirectIsError = redirectIsError_;
    xfer.useCookies = useCookiePersistence_;
    xfer.maxBodyLength = maxResponseDataLength_;
    return xfer;
}

bool HTTPRequest::onDeliveryThread() const {
    // Until a loop is set, every thread counts as the delivery thread.
    if (synchronous_) return true;  // a synchronous request only reports on its own thread
    return !deliveryLoop_ || deliveryLoop_->isCurrent();
}

void HTTPRequest::startAsynchronous() {
    auto queue = NetworkQueue::sharedQueue();
    queue->addOperation(self<HTTPRequest>());
}

// Asynchronous requests always report on the main run loop.
bool HTTPRequest::startFromQueue() {
    if (started_ || finished_ || cancelled_) return false;
    synchronous_ = false;
    deliveryLoop_ = NSRunLoop::mainRunLoop();
    return begin(false);
}

// When begin() refuses because cancelled_ was already set, nothing was reported, so the cancel
// failure is reported here. sync_ is cleared at the end so a later cancel() no longer sees a
// pending synchronous run.
void HTTPRequest::startSynchronous() {
    if (started_ || finished_ || cancelled_) return;
    synchronous_ = true;
    deliveryLoop_.reset();
    // The state exists before the request counts as started, so that a cancel() from
    // another thread always finds it.
    {
        std::lock_guard lock(syncMutex_);
        sync_ = std::make_shared<SyncState>();
    }
    begin(true);
    if (cancelled_ && !finished_) {
        // Cancelled before the exchange could begin: reported here all the same.
        error_ = makeError(HTTPRequestCancelledErrorType, "The request was cancelled");
        endRun(true);
    }
    std::lock_guard lock(syncMutex_);
    sync_.reset();
}

// started_.exchange lets only the first caller through. retainSelf() keeps the request alive until
// endRun() releases it.
bool HTTPRequest::begin(bool synchronous) {
    if (started_.exchange(true) || finished_ || cancelled_) return false;
    executing_ = true;
    retainSelf();
    responseHead_ = HTTPResponseHead();
    responseData_.clear();
    error_.reset();
    didUseCachedResponse_ = false;

    std::shared_ptr<NSError> problem;
    if (!url_ || (url_->scheme() != "http" && url_->scheme() != "https") || url_->host().empty())
        problem = makeError(HTTPUnableToCreateRequestErrorType, "Unable to start HTTP connection: not an http or https URL");
    if (!problem) problem = buildPostBody();
    // Synchronous steps run at once on this thread. Asynchronous ones are posted in order, so
    // started always comes before finished or failed.
    auto post = [this](std::function<void()> step) {
        if (synchronous_) step();
        else deliveryLoop_->post(std::move(step));
    };
    auto keep = self<HTTPRequest>();
    if (problem) {
        post([keep, problem] {
            if (keep->finished_ || keep->cancelled_) return;
            keep->error_ = problem;
            keep->endRun(true);
        });
        return true;
    }
    post([keep] {
        if (!keep->finished_ && !keep->cancelled_) keep->reportStarted();
    });
    // A cache hit finishes without the engine, after the started report.
    if (tryCachedResponse()) {
        post([keep] {
            if (!keep->finished_ && !keep->cancelled_) keep->endRun(false);
        });
        return true;
    }

    HTTPTransferSpec xfer = transferSpec();
    // A temporary file is continued only when resume is allowed. For example, a 4096-byte partial
    // file gives resumeOffset 4096 and so "Range: bytes=4096-". Otherwise a stale file is removed
    // so nothing is appended to it. A size that cannot be read falls back to 0.
    if (!downloadDestinationPath_.empty()) {
        std::string temp = temporaryFileDownloadPath_.empty() ? downloadDestinationPath_ + ".download" : temporaryFileDownloadPath_;
        std::error_code ec;
        if (allowResume_ && fs::is_regular_file(temp, ec)) {
            xfer.resumeOffset = fs::file_size(temp, ec);
            if (ec) xfer.resumeOffset = 0;
        } else {
            fs::remove(temp, ec);
        }
        xfer.downloadPath = temp;
    }

    // If cancel() comes before the transfer starts, it has already set state->cancelled (sync_
    // existed before started_), so the wait below still ends. A cancel wins over a result that
    // came at the same time.
    if (synchronous) {
        std::shared_ptr<SyncState> state;
        {
            std::lock_guard lock(syncMutex_);
            state = sync_;
        }
        if (!cancelled_) {
            transferId_ = HTTPEngine::shared().start(std::move(xfer), std::make_shared<Handler>(keep, nullptr, state));
            // A cancel() that came while the transfer was being started could not stop it.
            if (cancelled_)
                if (uint64_t id = transferId_.exchange(0)) HTTPEngine::shared().cancel(id);
        }
        std::unique_lock lock(state->mutex);
        state->cv.wait(lock, [&] { return state->result.has_value() || state->cancelled; });
        bool cancelled = state->cancelled;
        std::optional<HTTPTransferResult> result = std::move(state->result);
        lock.unlock();
        // The transfer has ended, so there is nothing left for cancel() to stop.
        transferId_ = 0;
        if (cancelled) {
            error_ = makeError(HTTPRequestCancelledErrorType, "The request was cancelled");
            endRun(true);
        } else {
            deliverResult(std::move(*result));
        }
        return true;
    }
    transferId_ = HTTPEngine::shared().start(std::move(xfer), std::make_shared<Handler>(keep, deliveryLoop_, nullptr));
    return true;
}

// The cache decides from this request whether a stored answer may be used. With a download
// destination the bytes are written there and dropped from memory; if that write fails, the
// exchange goes to the network.
bool HTTPRequest::tryCachedResponse() {
    if (!downloadCache_) return false;
    auto cached = downloadCache_->usableCachedResponseForRequest(*this);
    if (!cached) return false;
    responseHead_.statusCode = cached->statusCode;
    responseHead_.statusLine = cached->statusLine;
    responseHead_.headers = cached->headers;
    responseHead_.url = url_->absoluteString();
    responseData_ = std::move(cached->data);
    didUseCachedResponse_ = true;
    if (!downloadDestinationPath_.empty()) {
        if (!AtomicFile::write(downloadDestinationPath_, std::span<const uint8_t>(responseData_))) return false;
        responseData_.clear();
    }
    return true;
}

// Engine errors map to codes 1, 2 and 3, and only a connection failure gets the "A connection
// failure occurred: " prefix before the engine's message.
void HTTPRequest::deliverResult(HTTPTransferResult result) {
    if (finished_ || cancelled_) return;
    transferId_ = 0;
    responseHead_ = std::move(result.head);
    responseData_ = std::move(result.body);
    if (result.error != HTTPTransferError::None) {
        int code = result.error == HTTPTransferError::ConnectionFailure ? HTTPConnectionFailureErrorType
                   : result.error == HTTPTransferError::TimedOut         ? HTTPRequestTimedOutErrorType
                                                                         : HTTPRequestFailedErrorType;
        std::string prefix = code == HTTPConnectionFailureErrorType ? "A connection failure occurred: " : "";
        error_ = makeError(code, prefix + result.message);
        endRun(true);
        return;
    }
    int status = responseHead_.statusCode;
    // Only a 2xx body went to the file. When no temporary file exists, an empty one is written so
    // the destination exists, empty. The old destination is removed first. Only the rename's error
    // is checked, because it overwrites ec.
    if (!downloadDestinationPath_.empty() && status >= 200 && status < 300) {
        std::string temp = temporaryFileDownloadPath_.empty() ? downloadDestinationPath_ + ".download" : temporaryFileDownloadPath_;
        std::error_code ec;
        if (!fs::exists(temp, ec)) AtomicFile::write(temp, std::string_view());  // an empty answer
        fs::remove(downloadDestinationPath_, ec);
        fs::rename(temp, downloadDestinationPath_, ec);
        if (ec) {
            error_ = makeError(HTTPRequestFailedErrorType, "Unable to move the download to " + downloadDestinationPath_ + ": " + ec.message());
            endRun(true);
            return;
        }
    }
    // Only 200 answers kept in memory are stored; file downloads are not.
    if (downloadCache_ && status == 200 && downloadDestinationPath_.empty()) downloadCache_->storeResponseForRequest(*this);
    endRun(false);
}

// Each block is copied before the call, so a block that clears or replaces its own slot does not
// destroy itself while it runs.
void HTTPRequest::reportStarted() {
    callDelegate(didStartSelector_);
    if (startedBlock_) {
        auto block = startedBlock_;
        block();
    }
}

void HTTPRequest::reportFinished() {
    callDelegate(didFinishSelector_);
    if (completionBlock_) {
        auto block = completionBlock_;
        block();
    }
}

void HTTPRequest::reportFailed() {
    callDelegate(didFailSelector_);
    if (failedBlock_) {
        auto block = failedBlock_;
        block();
    }
}

// A gone delegate, an empty selector or one the delegate does not implement is skipped without
// notice.
void HTTPRequest::callDelegate(const std::string& selector) {
    auto delegate = delegate_.lock();
    if (!delegate || selector.empty() || !delegate->respondsToSelector(selector)) return;
    delegate->performSelectorWithObject(selector, Value(self<HTTPRequest>()));
}

// finished_ is set before reporting, so a cancel() from inside a report returns early. A cancel is
// not counted as a failure by the queue. keep and released hold the request until this returns.
void HTTPRequest::endRun(bool failed) {
    auto keep = self<HTTPRequest>();
    finished_ = true;
    executing_ = false;
    if (failed) reportFailed();
    else reportFinished();
    if (auto queue = queue_.lock()) queue->requestDidEnd(keep, failed && !cancelled_);
    auto released = releaseSelf();
}

void HTTPRequest::cancel() {
    bool synchronousPending;
    {
        std::lock_guard lock(syncMutex_);
        synchronousPending = sync_ != nullptr;
    }
    // A request still waiting in a queue can be cancelled too; its deliveryLoop_ is then unset and
    // the main loop reports.
    if ((!started_ && !queued_ && !synchronousPending) || finished_) return;
    if (cancelled_.exchange(true)) return;
    if (uint64_t id = transferId_.exchange(0)) HTTPEngine::shared().cancel(id);
    std::shared_ptr<SyncState> state;
    {
        std::lock_guard lock(syncMutex_);
        state = sync_;
    }
    // The waiting synchronous thread makes the report itself.
    if (state) {
        // The thread waiting in startSynchronous reports.
        std::lock_guard lock(state->mutex);
        state->cancelled = true;
        state->cv.notify_all();
        return;
    }
    auto keep = self<HTTPRequest>();
    // finished_ is checked again when the closure runs, since the request may have ended in
    // between.
    auto finishCancel = [keep] {
        if (keep->finished_) return;
        keep->error_ = keep->makeError(HTTPRequestCancelledErrorType, "The request was cancelled");
        keep->endRun(true);
    };
    auto loop = deliveryLoop_ ? deliveryLoop_ : NSRunLoop::mainRunLoop();
    if (loop->isCurrent()) finishCancel();
    else loop->post(finishCancel);
}

// Clearing comes first, so the cancel's endRun() finds nothing to call.
void HTTPRequest::clearDelegatesAndCancel() {
    delegate_.reset();
    startedBlock_ = nullptr;
    completionBlock_ = nullptr;
    failedBlock_ = nullptr;
    cancel();
}

// For example "text/html; charset=GBK" gives "gbk" and so GB 18030. Any other charset, or none,
// uses the default.
NSStringEncoding HTTPRequest::responseEncoding() const {
    std::string charset = responseHead_.charset();
    if (charset == "utf-8" || charset == "utf8") return NSUTF8StringEncoding;
    if (charset == "gb2312" || charset == "gbk" || charset == "gb18030") return NSGB18030StringEncoding;
    return defaultResponseEncoding_;
}

std::optional<std::string> HTTPRequest::responseString() const { return responseStringWithEncoding(responseEncoding()); }

std::optional<std::string> HTTPRequest::responseStringWithEncoding(NSStringEncoding encoding) const {
    return NSString::initWithDataEncoding(responseData_, encoding);
}

// With no answer URL (no answer yet), the request's own URL is given.
std::shared_ptr<NSURL> HTTPRequest::finalURL() const {
    if (responseHead_.url.empty()) return url_;
    return NSURL::URLWithString(responseHead_.url);
}
