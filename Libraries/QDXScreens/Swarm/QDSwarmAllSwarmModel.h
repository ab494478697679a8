// All of today's group buys: the nationwide list in two steps (ids 24 a page, then
// their details six at a time, through a paging queue), then, when a city is set, the
// group buys of that city. The screen stops asking once isLoadingFinished answers YES.
//
// The model follows its queue and its city model (QDSwarmModelGroup): their finishes and
// failures become its own. Members are made on first use (the city model only once a
// city is set). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "QDSwarmItemForCityModel.h"
#include "QDSwarmItemIdsofPageNoModel.h"
#include "QDSwarmItemsForIdsModel.h"
#include "QDSwarmModelGroup.h"

class QDSwarmAllSwarmModel : public QDSwarmModelGroup {
    QD_CLASS(QDSwarmAllSwarmModel, QDSwarmModelGroup)
public:
    const std::optional<std::string>& city() const { return city_; }
    // Keeps the city and starts the city model over for it.
    void setCity(std::optional<std::string> city);

    // nil until a (non-empty) city has been set.
    std::shared_ptr<QDSwarmItemForCityModel> cityItemModel();
    std::shared_ptr<QDSwarmItemIdsofPageNoModel> idOfPageModel();
    std::shared_ptr<QDSwarmItemsForIdsModel> itemForIdsModel();
    // The paging queue of the two nationwide steps.
    std::shared_ptr<QDQueueModel> queueModel();

    // Nothing while a member loads; the next nationwide page or batch until all are
    // loaded, then the city's next page; nothing at all once everything is loaded.
    void loadMore(unsigned cachePolicy, bool more) override;
    // The nationwide items, then the city's.
    std::vector<std::shared_ptr<QDSwarmItem>> allSwarmItems() const;
    bool isLoadingFinished() const;

protected:
    std::vector<std::shared_ptr<Model>> members() const override;

private:
    std::optional<std::string> city_;
    std::shared_ptr<QDSwarmItemForCityModel> cityItemModel_;
    std::shared_ptr<QDSwarmItemIdsofPageNoModel> idOfPageModel_;
    std::shared_ptr<QDSwarmItemsForIdsModel> itemForIdsModel_;
    std::shared_ptr<QDQueueModel> queueModel_;
};
