/*
 * Combines member models into one model state. Each state query is true if any member's is true.
 * cancel, invalidate and reset go on to every member. A finish or failure reported by any member
 * is passed to this model's own delegates. members() supplies whichever members the subclass has
 * made so far.
 */
#include "QDSwarmModelGroup.h"

#include <algorithm>

bool QDSwarmModelGroup::anyMember(bool (Model::*state)() const) const {
    auto all = members();
    // With no members, std::any_of gives false, so an empty group counts as neither loaded nor
    // loading.
    return std::any_of(all.begin(), all.end(), [state](const auto& m) { return ((*m).*state)(); });
}

bool QDSwarmModelGroup::isLoaded() const { return anyMember(&Model::isLoaded); }

bool QDSwarmModelGroup::isLoading() const { return anyMember(&Model::isLoading); }

bool QDSwarmModelGroup::isLoadingMore() const { return anyMember(&Model::isLoadingMore); }

bool QDSwarmModelGroup::isOutdated() const { return anyMember(&Model::isOutdated); }

void QDSwarmModelGroup::cancel() {
    for (auto& member : members()) member->cancel();
}

void QDSwarmModelGroup::invalidate(bool erase) {
    for (auto& member : members()) member->invalidate(erase);
}

void QDSwarmModelGroup::reset() {
    // The group's own state is reset first, then each member's.
    QDSDKRequestModel::reset();
    for (auto& member : members()) member->reset();
}

// Any single member's finish is reported as the whole group's finish.
void QDSwarmModelGroup::modelDidFinishLoad(const std::shared_ptr<Model>&) { didFinishLoad(); }

void QDSwarmModelGroup::modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& error) {
    didFailLoadWithError(error);
}

std::shared_ptr<QDQueueModel> QDSwarmModelGroup::makePagingQueue(const std::shared_ptr<Model>& ids,
                                                                 const std::shared_ptr<Model>& details) {
    auto queue = QDQueueModel::initWithModels({ids, details});
    queue->setIsSupportPaging(true);
    queue->setPageSupportFlags(2);
    // The queue reports to this group, so its finishes and failures reach the handlers above.
    follow(queue);
    return queue;
}

void QDSwarmModelGroup::follow(const std::shared_ptr<Model>& member) {
    member->addDelegate(self<QDSwarmModelGroup>());
}
