/*
 * Runs a list of models one at a time and presents them as a single model. loadMore picks the next
 * model from currentLoadingModel_ and the paging flags, marks it as awaited, and starts it, either
 * through its QDQueueModelPageSupport hooks or through its own loadMore. The delegate callbacks
 * end the wait, chain to the next model on each finish, and report the queue's own start, finish
 * and failure. currentLoadingModel_ and awaitingCurrentModel_ are the state these paths share,
 * while the aggregate queries fold over models_.
 */
#include "QDQueueModel.h"

#include <algorithm>

#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"

QD_IMPLEMENT_CLASS(QDQueueModel)

std::shared_ptr<QDQueueModel> QDQueueModel::initWithModels(std::vector<std::shared_ptr<Model>> models) {
    auto queue = std::make_shared<QDQueueModel>();
    queue->setModels(std::move(models));
    queue->joinModelDelegates();
    return queue;
}

void QDQueueModel::setModels(std::vector<std::shared_ptr<Model>> models) {
    models_ = std::move(models);
    // Nulls are dropped here so every later loop can dereference each model.
    std::erase(models_, nullptr);
}

void QDQueueModel::joinModelDelegates() {
    // self<> needs the queue to be already owned by a shared_ptr, which is why joining happens
    // after construction.
    auto queue = self<QDQueueModel>();
    for (auto& model : models_) model->addDelegate(queue);
}

QDQueueModel::~QDQueueModel() {
    // Detaches by raw pointer so that no model calls back into the queue after it is gone.
    for (auto& model : models_) model->removeDelegate(static_cast<const ModelDelegate*>(this));
}

size_t QDQueueModel::indexOf(const Model* model) const {
    auto it = std::find_if(models_.begin(), models_.end(), [&](const auto& m) { return m.get() == model; });
    // A model that is not in the queue gives models_.size(), which callers treat as out of range.
    return size_t(it - models_.begin());
}

bool QDQueueModel::pagesAt(size_t index) const {
    // Indexes 32 and above are never paged; e.g. flags 0b101 page the models at 0 and 2.
    return isSupportPaging_ && index < 32 && (uint32_t(pageSupportFlags_.load()) >> index & 1u) != 0;
}

bool QDQueueModel::modelIsLoadFinished(const Model& model) {
    // A model without the page-support interface never counts as finished, so a queue containing
    // one never answers isLoadFinished with YES.
    auto* paged = dynamic_cast<const QDQueueModelPageSupport*>(&model);
    return paged && paged->isLoadFinished();
}

bool QDQueueModel::isLoadFinished() const {
    return std::all_of(models_.begin(), models_.end(), [](const auto& m) { return modelIsLoadFinished(*m); });
}

bool QDQueueModel::isLoaded() const {
    return std::all_of(models_.begin(), models_.end(), [](const auto& m) { return m->isLoaded(); });
}

bool QDQueueModel::isLoading() const {
    return std::any_of(models_.begin(), models_.end(), [](const auto& m) { return m->isLoading(); });
}

bool QDQueueModel::isLoadingMore() const {
    return std::any_of(models_.begin(), models_.end(), [](const auto& m) { return m->isLoadingMore(); });
}

bool QDQueueModel::isOutdated() const {
    return std::any_of(models_.begin(), models_.end(), [](const auto& m) { return m->isOutdated(); });
}

void QDQueueModel::cancel() {
    auto models = models_;  // a model may tell the queue while it cancels
    // Ending the wait lets a later loadMore start a model again even if no cancel report arrives.
    awaitingCurrentModel_ = false;
    for (auto& model : models)
        if (model->isLoading()) model->cancel();
}

void QDQueueModel::invalidate(bool erase) {
    for (auto& model : models_) model->invalidate(erase);
}

void QDQueueModel::reset() {
    for (auto& model : models_) model->reset();
    // Reset, the queue starts again with its first model.
    currentLoadingModel_.reset();
    awaitingCurrentModel_ = false;
}

void QDQueueModel::loadMore(unsigned cachePolicy, bool more) {
    // Holds the queue alive through the calls below, which reach delegates and models that may
    // release it.
    auto keep = self<QDQueueModel>();
    // A started model reports its start only on a later turn of the main loop: until it
    // reports its end it counts as loading, so a second call does not start the next one.
    if (currentLoadingModel_ && (awaitingCurrentModel_ || currentLoadingModel_->isLoading())) return;
    // When every model has finished, the delegates are told the queue finished before any further
    // model is picked.
    if (isLoadFinished()) didFinishLoad();

    // Example with three unpaged models: a current model at 0 gives next 1; a current model at 2
    // gives 3, which ends the load unless paging wraps it to 0. A current model no longer in
    // models_ restarts at 0.
    size_t next = 0;
    if (currentLoadingModel_) {
        size_t index = indexOf(currentLoadingModel_.get());
        if (index < models_.size())
            next = pagesAt(index) && !modelIsLoadFinished(*models_[index]) ? index : index + 1;
    }
    if (next == models_.size() && isSupportPaging_) next = 0;
    if (next >= models_.size()) return;

    auto model = models_[next];
    currentLoadingModel_ = model;
    awaitingCurrentModel_ = true;
    auto* paged = dynamic_cast<QDQueueModelPageSupport*>(model.get());
    // The hook is told just before the model becomes the one being loaded.
    if (paged) paged->queueWillStartLoadModel(keep, model);
    // If there is no page-support interface, or queueLoadModel answers NO, the model's own
    // loadMore starts it.
    if (!paged || !paged->queueLoadModel(keep, model)) model->loadMore(cachePolicy, more);
}

void QDQueueModel::modelDidStartLoad(const std::shared_ptr<Model>& model) {
    // Only the first model's start is reported, so the delegates hear one start per pass through
    // the queue.
    if (!models_.empty() && models_.front() == model) didStartLoad();
}

void QDQueueModel::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // Only the current model's finish ends the wait.
    if (model == currentLoadingModel_) awaitingCurrentModel_ = false;
    size_t index = indexOf(model.get());
    // A finished model that is neither the last nor paged chains straight into the next one; the
    // last model's finish, or a paged model's page, is reported as the queue's finish.
    if (index + 1 != models_.size() && !pagesAt(index)) {
        loadMore(URLRequestCachePolicyDefault, false);
        return;
    }
    didFinishLoad();
}

void QDQueueModel::modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& error) {
    // Keeps the queue alive while delegates handle the failure.
    auto keep = self<QDQueueModel>();
    awaitingCurrentModel_ = false;
    didFailLoadWithError(error);
    // Cleared after the report, so the next loadMore starts from the first model.
    currentLoadingModel_.reset();
}

void QDQueueModel::modelDidCancelLoad(const std::shared_ptr<Model>& model) {
    // Cancellations are not forwarded; only the wait ends, so a later loadMore can start the model
    // again.
    if (model == currentLoadingModel_) awaitingCurrentModel_ = false;
}
