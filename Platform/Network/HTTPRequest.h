// One HTTP exchange with a delegate: the plain request class of the HTTP client.
//
//   auto r = HTTPRequest::requestWithURL(NSURL::URLWithString("http://host/a?b=1"));
//   r->setDelegate(self);                 // not retained
//   r->setDidFinishSelector("done:");     // defaults: requestStarted: requestFinished: requestFailed:
//   r->startAsynchronous();               // on NetworkQueue::sharedQueue(); or queue->addOperation(r)
//   ...
//   r->responseStatusCode(), r->responseHeaders(), r->responseData(), r->responseString()
//
// Asynchronous requests report on the main run loop: started, then finished or
// failed, each once; a request keeps itself alive until it has reported. An answer
// with any HTTP status is "finished"; "failed" means no usable answer (connection
// failure, time-out, cancel, other). startSynchronous() runs the exchange on the
// calling thread and reports there before it returns.
//
// cancel() reports failure with the cancelled error (code 4) at once;
// clearDelegatesAndCancel() cancels without any report. Nothing is reported after
// either.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

class NSRunLoop;
class NetworkQueue;
class DownloadCache;

// The error domain and codes of the HTTP client.
inline constexpr const char* HTTPRequestErrorDomain = "HTTPRequestErrorDomain";
enum HTTPRequestErrorType : int {
    HTTPConnectionFailureErrorType = 1,      // no connection, refused, TLS failure, connection lost
    HTTPRequestTimedOutErrorType = 2,        // no progress for timeOutSeconds
    HTTPRequestFailedErrorType = 3,          // any other transport failure
    HTTPRequestCancelledErrorType = 4,       // cancel()
    HTTPUnableToCreateRequestErrorType = 5,  // no URL, not http(s), unreadable file part
};

// How a request uses its download cache (bits).
enum HTTPCachePolicy : unsigned {
    HTTPUseDefaultCachePolicy = 0,           // the cache's default policy
    HTTPDoNotReadFromCacheCachePolicy = 1,   // always ask the server
    HTTPDoNotWriteToCacheCachePolicy = 2,    // keep nothing
    HTTPUseCacheIfFreshCachePolicy = 4,      // use stored data only while fresh by its Cache-Control max-age
    HTTPOnlyLoadIfNotCachedCachePolicy = 8,  // use stored data of any age without asking the server
};

// How long a download cache keeps an answer.
enum HTTPCacheStoragePolicy : int {
    HTTPCacheForSessionDurationCacheStoragePolicy = 0,  // until the process ends (cleared at the next start)
    HTTPCachePermanentlyCacheStoragePolicy = 1,
};

class HTTPRequest : public NSObject {
    QD_CLASS(HTTPRequest, NSObject)
public:
    using Block = std::function<void()>;
    static constexpr double kDefaultTimeOutSeconds = 10.0;

    HTTPRequest() = default;
    explicit HTTPRequest(std::shared_ptr<NSURL> url) : url_(std::move(url)) {}
    static std::shared_ptr<HTTPRequest> requestWithURL(std::shared_ptr<NSURL> url);
    ~HTTPRequest() override;

    // ----- the request
    const std::shared_ptr<NSURL>& url() const { return url_; }
    void setURL(std::shared_ptr<NSURL> url) { url_ = std::move(url); }
    // "GET" unless set (a form request with fields becomes "POST").
    const std::string& requestMethod() const { return method_; }
    void setRequestMethod(std::string method) { method_ = std::move(method); }
    // Header fields sent with the request (and again on every redirect).
    const Dictionary& requestHeaders() const { return headers_; }
    // Replaces all header fields.
    void setRequestHeaders(Dictionary headers) { headers_ = std::move(headers); }
    void addRequestHeaderValue(std::string header, std::string value);
    const Bytes& postBody() const { return postBody_; }
    void setPostBody(Bytes body) { postBody_ = std::move(body); }
    void appendPostData(const Bytes& data) { postBody_.insert(postBody_.end(), data.begin(), data.end()); }

    // No progress for this many seconds fails the request (HTTPRequestTimedOutErrorType).
    double timeOutSeconds() const { return timeOutSeconds_; }
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    // The whole exchange, redirects included, must end within this many seconds of its
    // start however steadily bytes arrive, or it fails as timed out; 0 (the default): a few
    // times timeOutSeconds ("network.deadlineTimeOutMultiple" in the configuration, 4 unless set).
    double deadlineSeconds() const { return deadlineSeconds_; }
    void setDeadlineSeconds(double seconds) { deadlineSeconds_ = seconds; }
    // Ask for compressed answers and inflate them (default YES).
    bool allowCompressedResponse() const { return allowCompressedResponse_; }
    void setAllowCompressedResponse(bool allow) { allowCompressedResponse_ = allow; }
    bool shouldRedirect() const { return shouldRedirect_; }
    void setShouldRedirect(bool redirect) { shouldRedirect_ = redirect; }
    // A redirect answer fails the request (HTTPRequestFailedErrorType) instead of being
    // followed or handed over (default NO): service calls that must not run twice.
    bool redirectIsError() const { return redirectIsError_; }
    void setRedirectIsError(bool error) { redirectIsError_ = error; }
    // Send and keep cookies through the shared cookie store (default YES).
    bool useCookiePersistence() const { return useCookiePersistence_; }
    void setUseCookiePersistence(bool use) { useCookiePersistence_ = use; }
    // Largest answer kept in memory, after inflating (default 64 MiB); a larger one fails.
    size_t maxResponseDataLength() const { return maxResponseDataLength_; }
    void setMaxResponseDataLength(size_t length) { maxResponseDataLength_ = length; }
    // Largest download to a file, after inflating and with a resumed part (default
    // 256 MiB); a larger one fails and its partial file is removed.
    uint64_t maxDownloadFileLength() const { return maxDownloadFileLength_; }
    void setMaxDownloadFileLength(uint64_t length) { maxDownloadFileLength_ = length; }

    const Value& userInfo() const { return userInfo_; }
    void setUserInfo(Value userInfo) { userInfo_ = std::move(userInfo); }
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }

    // ----- reporting
    std::shared_ptr<NSObject> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NSObject> delegate) { delegate_ = std::move(delegate); }
    // Registered selectors of the delegate, each called with the request.
    const std::string& didStartSelector() const { return didStartSelector_; }
    void setDidStartSelector(std::string selector) { didStartSelector_ = std::move(selector); }
    const std::string& didFinishSelector() const { return didFinishSelector_; }
    void setDidFinishSelector(std::string selector) { didFinishSelector_ = std::move(selector); }
    const std::string& didFailSelector() const { return didFailSelector_; }
    void setDidFailSelector(std::string selector) { didFailSelector_ = std::move(selector); }
    // Blocks, called after the delegate's selector.
    void setStartedBlock(Block block) { startedBlock_ = std::move(block); }
    void setCompletionBlock(Block block) { completionBlock_ = std::move(block); }
    void setFailedBlock(Block block) { failedBlock_ = std::move(block); }

    // ----- running
    // Adds the request to NetworkQueue::sharedQueue().
    void startAsynchronous();
    // Runs the exchange on the calling thread; reports (delegate and blocks) on this
    // thread before returning.
    void startSynchronous();
    // Ends a running or queued request and reports the cancelled failure (code 4); a
    // synchronous request ends at once and reports on its own thread. Safe from any
    // thread. Does nothing for a request that has not been started or has ended.
    void cancel();
    // Forgets the delegate and the blocks, then cancels: nothing is reported.
    void clearDelegatesAndCancel();
    bool isExecuting() const { return executing_.load(); }
    bool isFinished() const { return finished_.load(); }
    bool isCancelled() const { return cancelled_.load(); }

    // ----- the answer
    int responseStatusCode() const { return responseHead_.statusCode; }
    // The status line, "HTTP/1.1 200 OK"; empty when no answer came.
    const std::string& responseStatusMessage() const { return responseHead_.statusLine; }
    const Dictionary& responseHeaders() const { return responseHead_.headers; }
    // Every Set-Cookie field of the answer, one entry each, in the order received.
    const std::vector<std::string>& responseSetCookies() const { return responseHead_.setCookies; }
    // A response header by name, without regard to case; empty when absent.
    std::string responseHeader(std::string_view name) const { return responseHead_.header(name); }
    const Bytes& responseData() const { return responseData_; }
    // The answer as text in responseEncoding(); nullopt when the bytes do not decode.
    std::optional<std::string> responseString() const;
    std::optional<std::string> responseStringWithEncoding(NSStringEncoding encoding) const;
    // The charset of the answer's Content-Type (UTF-8, or GB 18030 for gb2312/gbk/gb18030),
    // else defaultResponseEncoding().
    NSStringEncoding responseEncoding() const;
    NSStringEncoding defaultResponseEncoding() const { return defaultResponseEncoding_; }
    void setDefaultResponseEncoding(NSStringEncoding encoding) { defaultResponseEncoding_ = encoding; }
    // The URL the answer came from (after redirects).
    std::shared_ptr<NSURL> finalURL() const;
    const std::shared_ptr<NSError>& error() const { return error_; }

    // ----- downloads to a file
    // The body of a 2xx answer goes to temporaryFileDownloadPath (default: the destination
    // + ".download", created 0600) and is moved to the destination when the request
    // finishes; a failed download leaves the temporary file, except one that passed
    // maxDownloadFileLength. With resume allowed, an existing temporary file is continued
    // with a range request.
    const std::string& downloadDestinationPath() const { return downloadDestinationPath_; }
    void setDownloadDestinationPath(std::string path) { downloadDestinationPath_ = std::move(path); }
    const std::string& temporaryFileDownloadPath() const { return temporaryFileDownloadPath_; }
    void setTemporaryFileDownloadPath(std::string path) { temporaryFileDownloadPath_ = std::move(path); }
    bool allowResumeForFileDownloads() const { return allowResume_; }
    void setAllowResumeForFileDownloads(bool allow) { allowResume_ = allow; }

    // ----- download cache (none unless set)
    const std::shared_ptr<DownloadCache>& downloadCache() const { return downloadCache_; }
    void setDownloadCache(std::shared_ptr<DownloadCache> cache) { downloadCache_ = std::move(cache); }
    unsigned cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(unsigned policy) { cachePolicy_ = policy; }
    HTTPCacheStoragePolicy cacheStoragePolicy() const { return cacheStoragePolicy_; }
    void setCacheStoragePolicy(HTTPCacheStoragePolicy policy) { cacheStoragePolicy_ = policy; }
    // YES when the answer came from the download cache.
    bool didUseCachedResponse() const { return didUseCachedResponse_; }

    // ----- used by NetworkQueue
    void setQueue(const std::shared_ptr<NetworkQueue>& queue) { queue_ = queue; }
    std::shared_ptr<NetworkQueue> queue() const { return queue_.lock(); }
    // Starts the exchange now, reporting on the main run loop (the queue calls it).
    // Answers NO when the request had already been started, cancelled or ended.
    bool startFromQueue();
    // The queue was told to hold the request (added, not yet started).
    void markQueued() { queued_ = true; }

protected:
    // Builds the body and method before the exchange (form requests). Answers an error
    // when the request cannot be built.
    virtual std::shared_ptr<NSError> buildPostBody() { return nullptr; }
    // The exchange as the engine runs it.
    HTTPTransferSpec transferSpec() const;

private:
    class Handler;
    friend class Handler;

    // Common start: answers NO when the request already ended (reported).
    bool begin(bool synchronous);
    void deliverResult(HTTPTransferResult result);
    bool tryCachedResponse();
    void reportStarted();
    void reportFinished();
    void reportFailed();
    void endRun(bool failed);
    bool onDeliveryThread() const;
    void callDelegate(const std::string& selector);
    std::shared_ptr<NSError> makeError(int code, const std::string& message) const;

    std::shared_ptr<NSURL> url_;
    std::string method_ = "GET";
    Dictionary headers_;
    Bytes postBody_;
    double timeOutSeconds_ = kDefaultTimeOutSeconds;
    bool allowCompressedResponse_ = true;
    bool shouldRedirect_ = true;
    bool redirectIsError_ = false;
    bool useCookiePersistence_ = true;
    double deadlineSeconds_ = 0;
    size_t maxResponseDataLength_ = HTTPTransferSpec::kDefaultMaxBodyLength;
    uint64_t maxDownloadFileLength_ = HTTPTransferSpec::kDefaultMaxFileLength;
    Value userInfo_;
    int64_t tag_ = 0;
    NSStringEncoding defaultResponseEncoding_ = NSUTF8StringEncoding;

    std::weak_ptr<NSObject> delegate_;
    std::string didStartSelector_ = "requestStarted:";
    std::string didFinishSelector_ = "requestFinished:";
    std::string didFailSelector_ = "requestFailed:";
    Block startedBlock_, completionBlock_, failedBlock_;

    std::string downloadDestinationPath_;
    std::string temporaryFileDownloadPath_;
    bool allowResume_ = false;

    std::shared_ptr<DownloadCache> downloadCache_;
    unsigned cachePolicy_ = HTTPUseDefaultCachePolicy;
    HTTPCacheStoragePolicy cacheStoragePolicy_ = HTTPCacheForSessionDurationCacheStoragePolicy;
    bool didUseCachedResponse_ = false;

    // Running state.
    std::weak_ptr<NetworkQueue> queue_;
    std::shared_ptr<NSRunLoop> deliveryLoop_;
    bool synchronous_ = false;
    bool queued_ = false;
    std::atomic<bool> started_{false};
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<uint64_t> transferId_{0};
    // Synchronous mode: the result handed over by the engine.
    struct SyncState {
        std::mutex mutex;
        std::condition_variable cv;
        std::optional<HTTPTransferResult> result;
        bool cancelled = false;
    };
    std::shared_ptr<SyncState> sync_;  // guarded by syncMutex_ (cancel may come from another thread)
    std::mutex syncMutex_;

    HTTPResponseHead responseHead_;
    Bytes responseData_;
    std::shared_ptr<NSError> error_;
};
