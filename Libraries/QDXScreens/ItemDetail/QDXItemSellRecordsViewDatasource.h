// The rows of the deal-records tab: the records loaded so far, then one loading row
// (QDXLoadingTextRow) while the model expects more. The model is made on first use
// for the item given here.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

class QDItemSellRecordModel;
class QDWapItem;

class QDXItemSellRecordsViewDatasource : public TableViewDataSource {
    QD_CLASS(QDXItemSellRecordsViewDatasource, TableViewDataSource)
public:
    // initWithItem:
    explicit QDXItemSellRecordsViewDatasource(std::shared_ptr<QDWapItem> item = nullptr);

    const std::shared_ptr<QDWapItem>& item() const { return item_; }
    // Made on first use with the item.
    const std::shared_ptr<QDItemSellRecordModel>& sellRecordModel();
    std::shared_ptr<Model> model() override;

    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;

private:
    std::shared_ptr<QDWapItem> item_;
    std::shared_ptr<QDItemSellRecordModel> sellRecordModel_;
    std::shared_ptr<NSObject> loadingRow_;
};
