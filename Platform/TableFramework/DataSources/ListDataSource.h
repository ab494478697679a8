// A data source of one list of objects (one section).
//
//   auto ds = ListDataSource::dataSourceWithItems({TableTextItem::itemWithText("a"), ...});
#pragma once

#include <vector>

#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

class ListDataSource : public TableViewDataSource {
    QD_CLASS(ListDataSource, TableViewDataSource)
public:
    ListDataSource() = default;
    explicit ListDataSource(std::vector<std::shared_ptr<NSObject>> items) : items_(std::move(items)) {}
    static std::shared_ptr<ListDataSource> dataSourceWithItems(std::vector<std::shared_ptr<NSObject>> items);
    // The objects among the values, in order (values that hold no object are left out).
    static std::shared_ptr<ListDataSource> dataSourceWithObjects(const std::vector<Value>& objects);

    std::vector<std::shared_ptr<NSObject>>& items() { return items_; }
    const std::vector<std::shared_ptr<NSObject>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<NSObject>> items) { items_ = std::move(items); }

    std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    std::optional<NSIndexPath> tableViewIndexPathForObject(UITableView* tableView,
                                                           const std::shared_ptr<NSObject>& object) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    // A "more" row that was loading takes taps again.
    bool tableViewDidFailLoadKeepingRows(UITableView* tableView) override;

private:
    std::vector<std::shared_ptr<NSObject>> items_;
};
