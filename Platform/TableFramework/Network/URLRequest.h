// One load of a URL for the table framework: from the URL cache when the cache
// policy allows and the stored data is fresh, else from the network through the
// shared request queue.
//
//   auto r = URLRequest::requestWithURLDelegate(url, self);     // delegate not retained
//   r->setCachePolicy(URLRequestCachePolicyDefault);
//   r->setCacheExpirationAge(21600);
//   r->setResponse(URLDataResponse::response());
//   bool fromCache = r->send();   // YES: the cache answered before send returned
//
// Delegates hear requestDidStartLoad inside send, then exactly one of
// requestDidFinishLoad, requestDidFailLoadWithError or requestDidCancelLoad: inside
// send when the cache or a local file answered, otherwise later on the main run
// loop. A loading request keeps itself alive. An answer from the network with an
// HTTP status outside 200-299, or one the response cannot use, fails and is not
// stored. A good answer is stored under cacheKey before the delegates hear of it
// (unless the policy says no cache), so a delegate that finds the content unusable
// can remove it from the cache.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/TableFramework/Model/DelegateList.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"
#include "Platform/TableFramework/Network/URLRequestDelegate.h"
#include "Platform/TableFramework/Network/URLResponse.h"

class HTTPRequest;
class URLRequestQueue;

class URLRequest : public NSObject {
    QD_CLASS(URLRequest, NSObject)
public:
    URLRequest() = default;
    explicit URLRequest(std::string urlPath) : urlPath_(std::move(urlPath)) {}
    static std::shared_ptr<URLRequest> request() { return std::make_shared<URLRequest>(); }
    static std::shared_ptr<URLRequest> requestWithURLDelegate(std::string urlPath,
                                                              const std::shared_ptr<URLRequestDelegate>& delegate);
    ~URLRequest() override;

    // ----- what to load
    const std::string& urlPath() const { return urlPath_; }
    void setUrlPath(std::string urlPath) { urlPath_ = std::move(urlPath); }
    // "GET" unless set.
    const std::string& httpMethod() const { return httpMethod_; }
    void setHttpMethod(std::string method) { httpMethod_ = std::move(method); }
    const Bytes& httpBody() const { return httpBody_; }
    void setHttpBody(Bytes body) { httpBody_ = std::move(body); }
    // Sent as Content-Type when not empty.
    const std::string& contentType() const { return contentType_; }
    void setContentType(std::string type) { contentType_ = std::move(type); }
    const Dictionary& headers() const { return headers_; }
    void setValueForHTTPHeaderField(const std::string& value, const std::string& field);
    // Seconds without progress before the load fails; 0 takes the queue's default time-out.
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }

    // ----- cache
    unsigned cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(unsigned policy) { cachePolicy_ = policy; }
    // Stored data no older than this many seconds answers the request.
    double cacheExpirationAge() const { return cacheExpirationAge_; }
    void setCacheExpirationAge(double age) { cacheExpirationAge_ = age; }
    // The URL cache's key for the answer: the URL unless set.
    std::string cacheKey() const { return cacheKey_.empty() ? urlPath_ : cacheKey_; }
    void setCacheKey(std::string key) { cacheKey_ = std::move(key); }

    // ----- reporting
    std::vector<std::shared_ptr<URLRequestDelegate>> delegates() const { return delegates_.live(); }
    void addDelegate(const std::shared_ptr<URLRequestDelegate>& delegate) { delegates_.add(delegate); }
    void removeDelegate(const URLRequestDelegate* delegate) { delegates_.remove(delegate); }
    bool hasDelegate(const URLRequestDelegate* delegate) const { return delegates_.contains(delegate); }
    const Value& userInfo() const { return userInfo_; }
    void setUserInfo(Value userInfo) { userInfo_ = std::move(userInfo); }

    // What makes something of the answer; a data response when none is set.
    const std::shared_ptr<URLResponse>& response() const { return response_; }
    void setResponse(std::shared_ptr<URLResponse> response) { response_ = std::move(response); }

    // ----- running
    // Starts the load on the shared queue; YES when the cache (or a local file)
    // answered before returning. A request that is loading is not sent again (NO).
    bool send();
    // Stops a loading request; its delegates hear requestDidCancelLoad.
    void cancel();
    bool isLoading() const { return loading_; }

    // ----- the answer
    // When the answer's data was obtained: the store time of cached data, or the
    // moment a network load was handed to the HTTP client.
    std::optional<Date> timestamp() const { return timestamp_; }
    bool respondedFromCache() const { return respondedFromCache_; }
    int httpStatusCode() const { return httpStatusCode_; }
    const std::shared_ptr<NSError>& error() const { return error_; }

private:
    friend class URLRequestQueue;

    // The queue's steps (main thread).
    void begin(const std::shared_ptr<URLRequestQueue>& queue);
    void finish(std::optional<Date> timestamp, bool fromCache);
    void fail(std::shared_ptr<NSError> error);
    void end();
    std::shared_ptr<URLRequest> strongSelf() { return std::static_pointer_cast<URLRequest>(shared_from_this()); }

    std::string urlPath_;
    std::string httpMethod_ = "GET";
    Bytes httpBody_;
    std::string contentType_;
    Dictionary headers_;
    double timeoutInterval_ = 0;
    unsigned cachePolicy_ = URLRequestCachePolicyDefault;
    double cacheExpirationAge_ = kDefaultCacheExpirationAge;
    std::string cacheKey_;
    DelegateList<URLRequestDelegate> delegates_;
    Value userInfo_;
    std::shared_ptr<URLResponse> response_;

    bool loading_ = false;
    uint64_t run_ = 0;  // counts sends, so that a late report of an ended run is dropped
    std::weak_ptr<URLRequestQueue> queue_;
    std::shared_ptr<HTTPRequest> http_;
    double sentAt_ = 0;
    std::optional<Date> timestamp_;
    bool respondedFromCache_ = false;
    int httpStatusCode_ = 0;
    std::shared_ptr<NSError> error_;
};
