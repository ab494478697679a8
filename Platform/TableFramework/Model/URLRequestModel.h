// The base of models that load through URL requests. A subclass's loadMore makes a
// URLRequest with the model as delegate (requestDelegate()), the cache policy it
// was given and a response, and sends it; the request reads the URL cache first.
// The base follows the request:
//
// - requestDidStartLoad: the request becomes the loading request; delegates hear
//   modelDidStartLoad.
// - requestDidFinishLoad: unless a further page was loading, the request's time stamp
//   becomes loadedTime and its cache key the model's cacheKey, together with its cache
//   expiration age; the loading request is let go; modelDidFinishLoad.
// - requestDidFailLoadWithError / requestDidCancelLoad: the loading request is let go;
//   model:didFailLoadWithError: / modelDidCancelLoad.
//
// A subclass that overrides a callback to read the answer calls the base afterwards.
// The model is outdated when it was invalidated, or when its data is older than the
// expiration age of the request that loaded it.
#pragma once

#include "Platform/TableFramework/Model/Model.h"
#include "Platform/TableFramework/Network/URLRequest.h"

class URLRequestModel : public Model, public URLRequestDelegate {
    QD_CLASS(URLRequestModel, Model)
public:
    URLRequestModel() = default;
    ~URLRequestModel() override;

    bool isLoaded() const override { return loadedTime_.has_value(); }
    bool isLoading() const override { return loadingRequest_ != nullptr; }
    bool isLoadingMore() const override { return isLoadingMore_; }
    bool isOutdated() const override;
    std::optional<Date> loadedTime() const override { return loadedTime_; }
    void setLoadedTime(std::optional<Date> time) { loadedTime_ = time; }
    std::string cacheKey() const override { return cacheKey_; }
    void setCacheKey(std::string key) { cacheKey_ = std::move(key); }
    // Nothing further to load (paged subclasses set it).
    bool hasNoMore() const { return hasNoMore_; }
    void setHasNoMore(bool noMore) { hasNoMore_ = noMore; }

    void cancel() override;
    // Marks the data outdated; erase also removes it from the URL cache.
    void invalidate(bool erase) override;
    // Forgets the load time, cache key, invalidation and the no-more mark.
    void reset() override;

    const std::shared_ptr<URLRequest>& loadingRequest() const { return loadingRequest_; }
    // The model as the delegate of its requests.
    std::shared_ptr<URLRequestDelegate> requestDelegate();

    void requestDidStartLoad(const std::shared_ptr<URLRequest>& request) override;
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    void requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request, const std::shared_ptr<NSError>& error) override;
    void requestDidCancelLoad(const std::shared_ptr<URLRequest>& request) override;

protected:
    // A subclass marks a load of a further page before sending its request.
    void setIsLoadingMore(bool more) { isLoadingMore_ = more; }

private:
    std::shared_ptr<URLRequest> loadingRequest_;
    std::optional<Date> loadedTime_;
    std::string cacheKey_;
    double loadedAge_ = kDefaultCacheExpirationAge;
    bool isLoadingMore_ = false;
    bool hasNoMore_ = false;
    bool invalidated_ = false;
};
