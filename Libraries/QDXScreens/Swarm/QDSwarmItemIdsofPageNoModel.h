// The first step of today's nationwide group-buying list: the item ids, 24 a page
// ("quenda.bee.itemids.get"). A page that repeats an id already held (its first id) is
// dropped; a page of 23 ids or fewer ends the list. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "QDSwarmItemsForIdsModel.h"
#include "QDSwarmRequesting.h"

class QDSwarmItemIdsofPageNoModel : public QDSwarmRequesting<QDSDKActionModel>, public QDSwarmItemIdsPaging {
    QD_CLASS(QDSwarmItemIdsofPageNoModel, QDSwarmRequesting<QDSDKActionModel>)
public:
    static constexpr const char* kMethod = "quenda.bee.itemids.get";
    static constexpr uint32_t kPageSize = 24;

    // Unless loading: a finished list only gives the finish callback; otherwise the page
    // after the ids held.
    void loadMore(unsigned cachePolicy, bool more) override;
    void loadItemIdsofPageNoPageSize(uint32_t pageNo, uint32_t pageSize);
    // The ids from the last page asked on (empty when that page was dropped).
    std::vector<std::string> lastPageIds() const override;
    const std::vector<std::string>& receivedItemIds() const override { return itemsList_; }
    // The base's reset (a running request ends), no ids, not finished.
    void reset() override;

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    const std::vector<std::string>& itemsList() const { return itemsList_; }
    bool isFinished() const { return isFinished_; }
    bool isLoadFinished() const override { return isFinished_; }
    // The number of the page asked last.
    uint32_t currentPageNO() const { return currentPageNO_; }

private:
    std::vector<std::string> itemsList_;
    uint32_t currentPageNO_ = 0;
    bool isFinished_ = false;
};
