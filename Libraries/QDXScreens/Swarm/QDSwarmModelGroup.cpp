#include "QDSwarmModelGroup.h"

#include <algorithm>

bool QDSwarmModelGroup::isLoaded() const {
    auto all = members();
    return std::any_of(all.begin(), all.end(), [](const auto& m) { return m->isLoaded(); });
}

bool QDSwarmModelGroup::isLoading() const {
    auto all = members();
    return std::any_of(all.begin(), all.end(), [](const auto& m) { return m->isLoading(); });
}

bool QDSwarmModelGroup::isLoadingMore() const {
    auto all = members();
    return std::any_of(all.begin(), all.end(), [](const auto& m) { return m->isLoadingMore(); });
}

bool QDSwarmModelGroup::isOutdated() const {
    auto all = members();
    return std::any_of(all.begin(), all.end(), [](const auto& m) { return m->isOutdated(); });
}

void QDSwarmModelGroup::cancel() {
    for (auto& member : members()) member->cancel();
}

void QDSwarmModelGroup::invalidate(bool erase) {
    for (auto& member : members()) member->invalidate(erase);
}

void QDSwarmModelGroup::reset() {
    QDSDKRequestModel::reset();
    for (auto& member : members()) member->reset();
}

void QDSwarmModelGroup::modelDidFinishLoad(const std::shared_ptr<Model>&) { didFinishLoad(); }

void QDSwarmModelGroup::modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& error) {
    didFailLoadWithError(error);
}

std::shared_ptr<QDQueueModel> QDSwarmModelGroup::makePagingQueue(const std::shared_ptr<Model>& ids,
                                                                 const std::shared_ptr<Model>& details) {
    auto queue = QDQueueModel::initWithModels({ids, details});
    queue->setIsSupportPaging(true);
    queue->setPageSupportFlags(2);
    follow(queue);
    return queue;
}

void QDSwarmModelGroup::follow(const std::shared_ptr<Model>& member) {
    member->addDelegate(self<QDSwarmModelGroup>());
}
