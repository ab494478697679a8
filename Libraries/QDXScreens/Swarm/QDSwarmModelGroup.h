// What the two group-buying list models share: a model made of member models (a
// paging queue of an id model and a details model, and for the all-items list a city
// model). It answers for its members (loaded, loading, outdated: any of them), passes
// cancel, invalidate and reset on to each, and passes their finishes and failures on to
// its own delegates. Members are made by the subclass on first use. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class QDSwarmModelGroup : public QDSDKRequestModel, public ModelDelegate {
public:
    bool isLoaded() const override;
    bool isLoading() const override;
    bool isLoadingMore() const override;
    bool isOutdated() const override;
    void cancel() override;
    void invalidate(bool erase) override;
    // The base's reset, then each member's.
    void reset() override;

    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

protected:
    // The members made so far.
    virtual std::vector<std::shared_ptr<Model>> members() const = 0;
    // A paging queue of an id model and a details model (the second one pages: flags 2),
    // followed by this model. An id model that is nil is left out.
    std::shared_ptr<QDQueueModel> makePagingQueue(const std::shared_ptr<Model>& ids, const std::shared_ptr<Model>& details);
    // Follows a member that is not in the queue.
    void follow(const std::shared_ptr<Model>& member);

private:
    // Whether any member answers YES to the state query.
    bool anyMember(bool (Model::*state)() const) const;
};
