// Several models loaded one after another and shown to a screen as one model. The
// queue starts its models in order: each finish starts the next one, and the last
// one's finish tells the queue's delegates once. In paging mode the models marked in
// pageSupportFlags (bit i for the model at index i; only 0 to 31 can be marked) stay
// current and load their next page at each loadMore until they answer isLoadFinished,
// and after the last model the queue starts over with the first. The queue tells its
// delegates that it started only when the first model starts; a failure of any model
// is the queue's failure and takes the queue back to its first model.
//
// The queue follows its models as their delegate (not retained by them). A model it has
// started counts as loading until it reports its end, since a request model reports its
// start only later: a loadMore in between starts nothing. The models' cancellations are
// not passed on to the queue's delegates. Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/TableFramework/Model/Model.h"

class QDQueueModel;

// What a model inside a queue may answer and do.
class QDQueueModelPageSupport {
public:
    virtual ~QDQueueModelPageSupport() = default;
    // The model has loaded everything it will load.
    virtual bool isLoadFinished() const = 0;
    // queue:willStartLoadModel: — just before the queue starts the model.
    virtual void queueWillStartLoadModel(const std::shared_ptr<QDQueueModel>& queue, const std::shared_ptr<Model>& model) {}
    // queue:loadModel: — starts the model in place of its loadMore (typically with what
    // the models before it found). Answers NO to leave the start to loadMore.
    virtual bool queueLoadModel(const std::shared_ptr<QDQueueModel>& queue, const std::shared_ptr<Model>& model) {
        return false;
    }
};

class QDQueueModel : public Model, public ModelDelegate {
    QD_CLASS(QDQueueModel, Model)
public:
    QDQueueModel() = default;
    ~QDQueueModel() override;

    // initWithModels: the queue over these models, added to the delegates of each.
    static std::shared_ptr<QDQueueModel> initWithModels(std::vector<std::shared_ptr<Model>> models);

    // Every model answers isLoadFinished with YES (a model that cannot answer: NO); empty: YES.
    bool isLoadFinished() const;

    bool isLoaded() const override;
    bool isLoading() const override;
    bool isLoadingMore() const override;
    bool isOutdated() const override;
    void cancel() override;
    void invalidate(bool erase) override;
    // Resets every model; the next load starts again with the first.
    void reset() override;
    // Starts the next model (see above).
    void loadMore(unsigned cachePolicy, bool more) override;

    void modelDidStartLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    // Only ends the wait for the current model.
    void modelDidCancelLoad(const std::shared_ptr<Model>& model) override;

    const std::vector<std::shared_ptr<Model>>& models() const { return models_; }
    const std::shared_ptr<Model>& currentLoadingModel() const { return currentLoadingModel_; }
    bool isSupportPaging() const { return isSupportPaging_; }
    void setIsSupportPaging(bool value) { isSupportPaging_ = value; }
    int32_t pageSupportFlags() const { return pageSupportFlags_; }
    void setPageSupportFlags(int32_t flags) { pageSupportFlags_ = flags; }

protected:
    // For subclasses that make their own models: keeps them (nulls dropped) without
    // following them yet, since a queue under construction cannot be a delegate.
    void setModels(std::vector<std::shared_ptr<Model>> models);
    // Adds the queue to the delegates of each model (once; again changes nothing). The
    // queue must be owned by a shared_ptr.
    void joinModelDelegates();

private:
    // The index of the model in models_, or models_.size().
    size_t indexOf(const Model* model) const;
    // Paging mode is on and the model at the index is marked.
    bool pagesAt(size_t index) const;
    static bool modelIsLoadFinished(const Model& model);

    std::vector<std::shared_ptr<Model>> models_;
    std::shared_ptr<Model> currentLoadingModel_;
    bool awaitingCurrentModel_ = false;  // started and has not reported its end
    std::atomic<bool> isSupportPaging_{false};
    std::atomic<int32_t> pageSupportFlags_{0};
};
