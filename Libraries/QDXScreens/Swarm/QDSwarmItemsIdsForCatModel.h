// The first step of one category's group-buying list: the item ids of the parent
// category `type`, six a page ("quenda.bee.catitemids.get"). A page of five ids or
// fewer ends the list. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "QDSwarmItemsForIdsModel.h"
#include "QDSwarmRequesting.h"

class QDSwarmItemsIdsForCatModel : public QDSwarmRequesting<QDSDKActionModel>, public QDSwarmItemIdsPaging {
    QD_CLASS(QDSwarmItemsIdsForCatModel, QDSwarmRequesting<QDSDKActionModel>)
public:
    static constexpr const char* kMethod = "quenda.bee.catitemids.get";
    static constexpr uint32_t kPageSize = 6;

    // The parent category id.
    const std::optional<std::string>& type() const { return type_; }
    void setType(std::optional<std::string> type) { type_ = std::move(type); }

    // Unless loading: a finished list only gives the finish callback; otherwise, with a
    // type, the page after the ids held.
    void loadMore(unsigned cachePolicy, bool more) override;
    void loadItemsIdsForCatPageNoPageSize(const std::string& type, uint32_t pageNo, uint32_t pageSize);
    // The last group of up to six ids (empty without ids).
    std::vector<std::string> lastPageIds() const override;
    const std::vector<std::string>& receivedItemIds() const override { return result_; }

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    const std::vector<std::string>& result() const { return result_; }
    bool isFinished() const { return isFinished_; }
    bool isLoadFinished() const override { return isFinished_; }

private:
    std::optional<std::string> type_;
    std::vector<std::string> result_;
    bool isFinished_ = false;
};
