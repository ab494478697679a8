// The group buys of one category: its item ids six a page, then their details six at a
// time, through a paging queue. The model follows the queue: its finishes and failures
// become the model's own. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "QDSwarmItemsForIdsModel.h"
#include "QDSwarmItemsIdsForCatModel.h"

class QDSwarmCateItemsModel : public QDSDKRequestModel, public ModelDelegate {
    QD_CLASS(QDSwarmCateItemsModel, QDSDKRequestModel)
public:
    QDSwarmCateItemsModel() = default;
    // initWithCate: the model of the category (its id).
    explicit QDSwarmCateItemsModel(std::optional<std::string> category);
    ~QDSwarmCateItemsModel() override;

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

    bool isLoaded() const override;
    bool isLoading() const override;
    bool isLoadingMore() const override;
    bool isOutdated() const override;
    void cancel() override;
    void invalidate(bool erase) override;
    void reset() override;

    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

private:
    std::optional<std::string> category_;
    std::shared_ptr<QDSwarmItemsIdsForCatModel> itemsIdsForCatModel_;
    std::shared_ptr<QDSwarmItemsForIdsModel> itemsForIdsModel_;
    std::shared_ptr<QDQueueModel> queueModel_;
};
