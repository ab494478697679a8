/*
 * Sends each request through three tries in order: bundle or documents files, then the URL cache's
 * memory and fresh disk data, then an HTTP load on the network queue. File and cache answers
 * finish inside sendRequest. Network outcomes come back through blocks that carry the request's
 * run number, so reports from a cancelled or resent run are dropped. loading_ weakly lists network
 * loads only and is pruned of expired entries as it changes.
 */
#include "Platform/TableFramework/Network/URLRequestQueue.h"

#include <algorithm>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/AtomicFile.h"

QD_IMPLEMENT_CLASS(URLRequestQueue)

namespace {

// The function-local static is created by the first mainQueue call, and setMainQueue can replace
// or clear it.
std::shared_ptr<URLRequestQueue>& sharedSlot() {
    static std::shared_ptr<URLRequestQueue> queue;
    return queue;
}

// Local files are read whole up to this size.
constexpr size_t kMaxLocalFileSize = size_t(64) << 20;

Date now() { return Date{Clock::currentTimeIntervalSince1970()}; }

}  // namespace

URLRequestQueue::URLRequestQueue() : network_(NetworkQueue::queue()) {
    network_->setMaxConcurrentOperationCount(kMaxConcurrentLoads);
    // A failed load must not cancel the other loads sharing the network queue.
    network_->setShouldCancelAllRequestsOnFailure(false);
    network_->go();
}

URLRequestQueue::~URLRequestQueue() = default;

std::shared_ptr<URLRequestQueue> URLRequestQueue::mainQueue() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<URLRequestQueue>();
    return slot;
}

void URLRequestQueue::setMainQueue(std::shared_ptr<URLRequestQueue> queue) { sharedSlot() = std::move(queue); }

std::shared_ptr<URLCache> URLRequestQueue::cache() const { return cache_ ? cache_ : URLCache::sharedCache(); }

void URLRequestQueue::setSuspended(bool suspended) {
    suspended_ = suspended;
    network_->setSuspended(suspended);
}

size_t URLRequestQueue::loadingCount() const {
    // Expired entries are requests already destroyed, so they are not counted.
    return static_cast<size_t>(std::count_if(loading_.begin(), loading_.end(), [](const auto& w) { return !w.expired(); }));
}

bool URLRequestQueue::sendRequest(const std::shared_ptr<URLRequest>& request) {
    // Null and already-loading requests are refused without telling any delegate.
    if (!request || request->isLoading()) return false;
    auto self = std::static_pointer_cast<URLRequestQueue>(shared_from_this());
    request->begin(self);
    // Snapshot of run_: a delegate that cancels, or cancels and resends, changes it, which stops
    // both the loop and the send.
    const uint64_t run = request->run_;
    for (const auto& d : request->delegates()) {
        // The loop walks a copy of the list, so hasDelegate skips a delegate removed by an earlier
        // one.
        if (request->hasDelegate(d.get())) d->requestDidStartLoad(request);
        if (request->run_ != run) return false;  // cancelled by a delegate
    }
    // answered holds a value only for bundle and documents URLs, and its bool becomes send's
    // result.
    if (auto answered = answerLocally(request)) return *answered;
    if (answerFromCache(request)) return true;
    loadFromNetwork(request);
    return false;
}

// "bundle://" and "documents://": the file, never the network or the disk cache.
// Answers nothing for other URLs, else whether the file answered (NO: it failed).
std::optional<bool> URLRequestQueue::answerLocally(const std::shared_ptr<URLRequest>& request) {
    const std::string& url = request->urlPath();
    std::optional<std::string> path;
    // path stays empty when the scheme matches but names no file, which leads to the bad-URL
    // failure below.
    if (URLCache::isBundleURL(url)) path = URLCache::pathForBundleURL(url);
    else if (URLCache::isDocumentsURL(url)) path = URLCache::pathForDocumentsURL(url);
    else return std::nullopt;

    auto store = cache();
    const std::string key = request->cacheKey();
    // The memory lookup needs the memory bit and no NoCache bit. The disk cache is never read for
    // local URLs.
    if ((request->cachePolicy() & URLRequestCachePolicyMemory) && !(request->cachePolicy() & URLRequestCachePolicyNoCache) &&
        request->response()->requestProcessMemoryCache(*request, *store, key)) {
        request->finish(now(), true);
        return true;
    }
    std::shared_ptr<NSError> error;
    if (!path) {
        error = NSError::make(URLRequestErrorDomain, URLRequestErrorBadURL, "The URL names no file of the application");
    } else {
        // The read is capped at kMaxLocalFileSize, 64 MiB.
        auto data = AtomicFile::read(*path, kMaxLocalFileSize);
        if (!data) error = data.error();
        else if ((error = request->response()->requestProcessResponseData(*request, *data)) == nullptr) {
            request->response()->requestDidStoreResponse(*request, *store, key);
            request->finish(now(), true);
            return true;
        }
    }
    // A missing path, a failed read and unusable bytes all end here, and send reports NO.
    request->fail(error);
    return false;
}

bool URLRequestQueue::answerFromCache(const std::shared_ptr<URLRequest>& request) {
    const unsigned policy = request->cachePolicy();
    // Policies that do not read the cache go straight to the network.
    if (!URLRequestCachePolicyReadsCache(policy)) return false;
    auto store = cache();
    const std::string key = request->cacheKey();
    // An empty key, meaning no URL and no cache key, cannot be looked up.
    if (key.empty()) return false;
    if ((policy & URLRequestCachePolicyMemory) && request->response()->requestProcessMemoryCache(*request, *store, key)) {
        request->finish(now(), true);
        return true;
    }
    // An age of 0 or less never counts as fresh.
    const double age = request->cacheExpirationAge();
    if (!(policy & URLRequestCachePolicyDisk) || !(age > 0)) return false;
    double stamp = 0;
    // stamp receives the stored data's time, which becomes the answer's timestamp.
    auto data = store->dataForURL(key, age, &stamp);
    if (!data) return false;
    if (request->response()->requestProcessResponseData(*request, *data)) {
        // Stored bytes the response cannot use are dropped; the network answers instead.
        store->removeURL(key, true);
        return false;
    }
    // Lets the response keep its decoded object in memory so a later memory lookup skips decoding.
    request->response()->requestDidStoreResponse(*request, *store, key);
    request->finish(Date{stamp}, true);
    return true;
}

void URLRequestQueue::loadFromNetwork(const std::shared_ptr<URLRequest>& request) {
    const uint64_t run = request->run_;
    auto url = NSURL::URLWithString(request->urlPath());
    // Anything but http or https, such as an unparsable string or another scheme, fails without an
    // HTTP request.
    auto scheme = url ? url->scheme() : std::string();
    if (!url || (scheme != "http" && scheme != "https")) {
        // Reported from the run loop, like every network outcome.
        std::weak_ptr<URLRequest> weak = request;
        NSRunLoop::mainRunLoop()->post([weak, run] {
            auto r = weak.lock();
            if (!r || r->run_ != run) return;
            r->fail(NSError::make(URLRequestErrorDomain, URLRequestErrorBadURL, "The URL cannot be loaded"));
        });
        return;
    }
    auto http = HTTPRequest::requestWithURL(url);
    http->setRequestMethod(request->httpMethod());
    if (!request->httpBody().empty()) http->setPostBody(request->httpBody());
    for (const auto& [field, value] : request->headers()) http->addRequestHeaderValue(field, value.stringValue());
    if (!request->contentType().empty()) http->addRequestHeaderValue("Content-Type", request->contentType());
    // A time-out of 0 or less falls back to defaultTimeout_, which is 20 seconds unless changed.
    http->setTimeOutSeconds(request->timeoutInterval() > 0 ? request->timeoutInterval() : defaultTimeout_);

    std::weak_ptr<URLRequestQueue> weakQueue = std::static_pointer_cast<URLRequestQueue>(shared_from_this());
    std::weak_ptr<URLRequest> weakRequest = request;
    // Weak captures keep the HTTP request from holding the queue or the request alive.
    // networkDidEnd ignores a stale run.
    auto done = [weakQueue, weakRequest, run] {
        auto q = weakQueue.lock();
        auto r = weakRequest.lock();
        if (q && r) q->networkDidEnd(r, run);
    };
    http->setCompletionBlock(done);
    // Success and failure share one handler, which tells them apart by the HTTP error.
    http->setFailedBlock(done);
    request->http_ = http;
    request->sentAt_ = Clock::currentTimeIntervalSince1970();
    // Pruning here keeps loading_ from growing with requests destroyed mid-load.
    std::erase_if(loading_, [](const auto& w) { return w.expired(); });
    loading_.push_back(request);
    network_->addOperation(http);
}

void URLRequestQueue::networkDidEnd(const std::shared_ptr<URLRequest>& request, uint64_t run) {
    // An empty http_ means cancel already ran for this run, or this end was already handled.
    if (request->run_ != run || !request->http_) return;
    auto http = std::move(request->http_);
    // The request leaves loading_ before any delegate runs, so loadingCount and the cancel lists
    // no longer include it.
    forget(request.get());
    // The status is kept even for failures, so delegates can read it after a transport error or a
    // 404.
    request->httpStatusCode_ = http->responseStatusCode();
    if (auto error = http->error()) {
        request->fail(error);
        return;
    }
    const int status = http->responseStatusCode();
    // Any status outside 200-299 fails with the status as code, for example 304 or 404, and
    // nothing is stored.
    if (status < 200 || status > 299) {
        request->fail(NSError::errorWithDomainCodeUserInfo(
            URLRequestHTTPErrorDomain, status,
            Value::dictionary({{NSLocalizedDescriptionKey, Value("HTTP status " + std::to_string(status))}})));
        return;
    }
    const Bytes& data = http->responseData();
    // A limit of 0 means none. With a limit of 1000, a 1001-byte answer fails.
    if (maxContentLength_ > 0 && data.size() > maxContentLength_) {
        request->fail(NSError::make(URLRequestErrorDomain, URLRequestErrorContentTooLarge, "The answer is too long"));
        return;
    }
    if (auto error = request->response()->requestProcessResponseData(*request, data)) {
        request->fail(error);
        return;
    }
    // The raw bytes go to the store first, and requestDidStoreResponse then lets the response add
    // its decoded object.
    if (URLRequestCachePolicyWritesCache(request->cachePolicy()) && !request->cacheKey().empty()) {
        auto store = cache();
        store->storeDataForURL(data, request->cacheKey());
        request->response()->requestDidStoreResponse(*request, *store, request->cacheKey());
    }
    request->finish(Date{request->sentAt_}, false);
}

void URLRequestQueue::forget(const URLRequest* request) {
    // Expired entries are dropped during the same search. Comparing addresses needs no ownership
    // of request.
    std::erase_if(loading_, [&](const auto& w) { return w.expired() || w.lock().get() == request; });
}

void URLRequestQueue::cancelRequest(const std::shared_ptr<URLRequest>& request) {
    if (request) request->cancel();
}

void URLRequestQueue::cancelRequestsWithDelegate(const URLRequestDelegate* delegate) {
    // Works on a copy because each cancel calls forget, which erases from loading_.
    auto list = loading_;
    for (const auto& w : list)
        if (auto r = w.lock(); r && r->hasDelegate(delegate)) r->cancel();
}

void URLRequestQueue::cancelAllRequests() {
    // A copy again, since a request cancelled by an earlier delegate is skipped because cancel
    // returns when not loading.
    auto list = loading_;
    for (const auto& w : list)
        if (auto r = w.lock()) r->cancel();
}
