// The base of the request models that load through service requests (VOXRequest and
// its gateway subclass) or, for older models, through the HTTP client's requests. A
// subclass's loadMore (load:more:) returns at once while the model is loading;
// otherwise it creates a request, makes the model its delegate, calls
// setVOXRequestSelectors and sends it. The request's callbacks come back here and
// become the table framework's model notifications:
//
// - requestDidStartLoad: the request becomes the loading request, requestStartedTime
//   is now; delegates hear modelDidStartLoad.
// - requestDidFinishLoad: unless a further page was loading, loadedTime is the moment
//   the request was sent (a VOXRequest's requestStartTime), else requestStartedTime;
//   the loading request is let go; modelDidFinishLoad. A subclass reads the answer in
//   its override and calls the base afterwards.
// - requestDidLoadFailed: the loading request is let go; model:didFailLoadWithError:
//   with the request's error, or an error of kRequestErrorDomain, code 0, when it has none.
// - requestDidCancelLoad: the loading request is let go; modelDidCancelLoad.
//
// cancel() cancels the loading request quietly (it will not report), lets it go and
// tells the delegates modelDidCancelLoad, so the model can load again at once.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/TableFramework/Model/Model.h"

class QDSDKRequestModel : public Model {
    QD_CLASS(QDSDKRequestModel, Model)
public:
    static constexpr const char* kRequestErrorDomain = "QDSDKRequestError";

    QDSDKRequestModel() = default;
    ~QDSDKRequestModel() override;

    // Loaded: a load has finished since the last reset.
    bool isLoaded() const override { return loadedTime_.has_value(); }
    // Loading: a request is held between its start and its end.
    bool isLoading() const override { return loadingRequest_ != nullptr; }
    bool isLoadingMore() const override { return false; }
    bool isOutdated() const override { return true; }
    std::optional<Date> loadedTime() const override { return loadedTime_; }
    void setLoadedTime(std::optional<Date> time) { loadedTime_ = time; }
    std::optional<Date> requestStartedTime() const { return requestStartedTime_; }
    void setRequestStartedTime(std::optional<Date> time) { requestStartedTime_ = time; }

    void cancel() override;
    void invalidate(bool erase) override {}
    // currentPage and totalCount 0, both times forgotten.
    void reset() override;

    // Results per page; paged subclasses answer theirs.
    virtual uint32_t pageSize() const { return 0; }
    uint32_t currentPage() const { return currentPage_; }
    void setCurrentPage(uint32_t page) { currentPage_ = page; }
    int32_t totalCount() const { return totalCount_; }
    void setTotalCount(int32_t count) { totalCount_ = count; }
    // currentPage × pageSize < totalCount, as unsigned 32-bit numbers. Models that count
    // their pages otherwise (per kind, or with an unknown total) answer their own.
    virtual bool hasNextPage() const;

    // A VOXRequest (any subclass) or an HTTP client request (any kind) gets the model's
    // three request callbacks as its start, finish and fail selectors; anything else is
    // left alone. The caller still makes the model the request's delegate.
    void setVOXRequestSelectors(const std::shared_ptr<NSObject>& request);

    // The request callbacks, registered as "requestDidStartLoad:", "requestDidFinishLoad:",
    // "requestDidLoadFailed:" and "requestDidCancelLoad:".
    virtual void requestDidStartLoad(const std::shared_ptr<NSObject>& request);
    virtual void requestDidFinishLoad(const std::shared_ptr<NSObject>& request);
    virtual void requestDidLoadFailed(const std::shared_ptr<NSObject>& request);
    virtual void requestDidCancelLoad(const std::shared_ptr<NSObject>& request);

    const std::shared_ptr<NSObject>& loadingRequest() const { return loadingRequest_; }

private:
    std::shared_ptr<NSObject> loadingRequest_;
    std::optional<Date> requestStartedTime_;
    std::optional<Date> loadedTime_;
    uint32_t currentPage_ = 0;
    int32_t totalCount_ = 0;
};
