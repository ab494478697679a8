/*
 * Turns the callbacks of its loading request into model notifications, each time updating the
 * loading request and load state first so delegates see the new state.
 */
#include "Platform/TableFramework/Model/URLRequestModel.h"

#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"

QD_IMPLEMENT_CLASS(URLRequestModel)

URLRequestModel::~URLRequestModel() {
    // Removing itself first keeps the cancel from reaching this model's callbacks while it is
    // destroyed.
    if (loadingRequest_) {
        loadingRequest_->removeDelegate(this);
        loadingRequest_->cancel();
    }
}

std::shared_ptr<URLRequestDelegate> URLRequestModel::requestDelegate() {
    return std::static_pointer_cast<URLRequestModel>(shared_from_this());
}

bool URLRequestModel::isOutdated() const {
    if (!loadedTime_) return false;
    if (invalidated_) return true;
    // Example: loaded at 1000 s with age 86400, outdated once the clock passes 87400; before any
    // load it is never outdated.
    return Clock::currentTimeIntervalSince1970() - loadedTime_->timeIntervalSince1970 > loadedAge_;
}

void URLRequestModel::cancel() {
    if (auto request = loadingRequest_) request->cancel();
}

void URLRequestModel::invalidate(bool erase) {
    // Invalidating before any load sets nothing, so it cannot make a later load outdated.
    if (loadedTime_) invalidated_ = true;
    if (erase && !cacheKey_.empty()) {
        auto queue = URLRequestQueue::mainQueue();
        queue->cache()->removeURL(cacheKey_, true);
    }
}

void URLRequestModel::reset() {
    loadedTime_.reset();
    cacheKey_.clear();
    invalidated_ = false;
    hasNoMore_ = false;
}

void URLRequestModel::requestDidStartLoad(const std::shared_ptr<URLRequest>& request) {
    loadingRequest_ = request;
    didStartLoad();
}

void URLRequestModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    if (!isLoadingMore_) {
        // A further page keeps the load time, cache key and age of the first page.
        loadedTime_ = request->timestamp();
        if (!loadedTime_) loadedTime_ = Date{Clock::currentTimeIntervalSince1970()};
        cacheKey_ = request->cacheKey();
        loadedAge_ = request->cacheExpirationAge();
        invalidated_ = false;
    }
    // Only the current request is let go; a finish from an older request leaves a newer loading
    // request in place.
    if (loadingRequest_ == request) loadingRequest_.reset();
    isLoadingMore_ = false;
    didFinishLoad();
}

void URLRequestModel::requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request,
                                                  const std::shared_ptr<NSError>& error) {
    if (loadingRequest_ == request) loadingRequest_.reset();
    isLoadingMore_ = false;
    didFailLoadWithError(error);
}

void URLRequestModel::requestDidCancelLoad(const std::shared_ptr<URLRequest>& request) {
    if (loadingRequest_ == request) loadingRequest_.reset();
    isLoadingMore_ = false;
    didCancelLoad();
}
