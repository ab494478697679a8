// The shared queue of the table framework's URL requests: answers from the URL
// cache or local files at once, sends the rest to the network a few at a time.
//
// - suspended: while YES, no further network load starts (answers from the cache
//   still come at once); loads wait in order and start when it goes back to NO.
//   Screens suspend it while they build or scroll and resume it when they have appeared.
// - defaultTimeout: seconds without progress before a network load fails (20.0).
// - maxContentLength: answers longer than this many bytes fail; 0 (the default) sets
//   no limit of the queue's own (the HTTP client's 64 MiB cap on answers kept in
//   memory still applies).
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "Platform/TableFramework/Network/URLRequest.h"

class NetworkQueue;
class URLCache;

class URLRequestQueue : public NSObject {
    QD_CLASS(URLRequestQueue, NSObject)
public:
    static constexpr double kDefaultTimeout = 20.0;
    static constexpr int kMaxConcurrentLoads = 4;

    URLRequestQueue();
    ~URLRequestQueue() override;
    // The queue every request's send() uses.
    static std::shared_ptr<URLRequestQueue> mainQueue();
    // Replaces the shared queue (nullptr makes a new one on next use).
    static void setMainQueue(std::shared_ptr<URLRequestQueue> queue);

    bool suspended() const { return suspended_; }
    void setSuspended(bool suspended);
    double defaultTimeout() const { return defaultTimeout_; }
    void setDefaultTimeout(double seconds) { defaultTimeout_ = seconds; }
    size_t maxContentLength() const { return maxContentLength_; }
    void setMaxContentLength(size_t bytes) { maxContentLength_ = bytes; }
    // The cache read and written (the shared URL cache unless set).
    std::shared_ptr<URLCache> cache() const;
    void setCache(std::shared_ptr<URLCache> cache) { cache_ = std::move(cache); }

    // See URLRequest::send().
    bool sendRequest(const std::shared_ptr<URLRequest>& request);
    void cancelRequest(const std::shared_ptr<URLRequest>& request);
    // Cancels every loading request that has this delegate.
    void cancelRequestsWithDelegate(const URLRequestDelegate* delegate);
    void cancelAllRequests();
    // Requests loading from the network (waiting or running).
    size_t loadingCount() const;

private:
    friend class URLRequest;
    std::optional<bool> answerLocally(const std::shared_ptr<URLRequest>& request);
    bool answerFromCache(const std::shared_ptr<URLRequest>& request);
    void loadFromNetwork(const std::shared_ptr<URLRequest>& request);
    void networkDidEnd(const std::shared_ptr<URLRequest>& request, uint64_t run);
    void forget(const URLRequest* request);

    bool suspended_ = false;
    double defaultTimeout_ = kDefaultTimeout;
    size_t maxContentLength_ = 0;
    std::shared_ptr<URLCache> cache_;
    std::shared_ptr<NetworkQueue> network_;
    std::vector<std::weak_ptr<URLRequest>> loading_;
};
