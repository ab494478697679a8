// The group buys of one category: its item ids six a page, then their details six at a
// time, through a paging queue. The model follows the queue (QDSwarmModelGroup): its
// finishes and failures become the model's own. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "QDSwarmItemsForIdsModel.h"
#include "QDSwarmItemsIdsForCatModel.h"
#include "QDSwarmModelGroup.h"

class QDSwarmCateItemsModel : public QDSwarmModelGroup {
    QD_CLASS(QDSwarmCateItemsModel, QDSwarmModelGroup)
public:
    QDSwarmCateItemsModel() = default;
    // initWithCate: the model of the category (its id).
    explicit QDSwarmCateItemsModel(std::optional<std::string> category);

    const std::optional<std::string>& category() const { return category_; }
    // Keeps the category and makes it the id model's type.
    void setCategory(std::optional<std::string> category);

    // nil while the category is empty.
    std::shared_ptr<QDSwarmItemsIdsForCatModel> itemsIdsForCatModel();
    std::shared_ptr<QDSwarmItemsForIdsModel> itemsForIdsModel();
    std::shared_ptr<QDQueueModel> queueModel();

    // Nothing while loading; a finished list first gives the finish callback; then the
    // queue is asked (cache policy 7, more as given).
    void loadMore(unsigned cachePolicy, bool more) override;
    std::vector<std::shared_ptr<QDSwarmItem>> allSwarmCateItems() const;
    // Both the ids and their details are complete.
    bool isLoadingFinished() const;

protected:
    std::vector<std::shared_ptr<Model>> members() const override;

private:
    std::optional<std::string> category_;
    std::shared_ptr<QDSwarmItemsIdsForCatModel> itemsIdsForCatModel_;
    std::shared_ptr<QDSwarmItemsForIdsModel> itemsForIdsModel_;
    std::shared_ptr<QDQueueModel> queueModel_;
};
