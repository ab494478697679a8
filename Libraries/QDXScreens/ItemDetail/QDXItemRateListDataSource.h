// The rows of the rates tab: the rates loaded so far, then one loading row
// (QDXLoadingTextRow) while their number differs from the answer's "total" and the
// last page brought rates. The model is made on first use for the item id given here.
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

class QDItemRateListModel;

class QDXItemRateListDataSource : public TableViewDataSource {
    QD_CLASS(QDXItemRateListDataSource, TableViewDataSource)
public:
    // initWithItemId:
    explicit QDXItemRateListDataSource(QDText itemId = std::nullopt);

    const QDText& itemId() const { return itemId_; }
    // Made on first use with the item id.
    const std::shared_ptr<QDItemRateListModel>& itemRateListModel();
    std::shared_ptr<Model> model() override;

    // 0 all rates, 1 good ("rateType" "1"), 2 neutral ("0"), 3 bad ("-1"); any other
    // kind changes nothing. The list is emptied for the next load.
    void reloadWithRateType(int rateType);

    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<NSObject> tableViewObjectForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;

private:
    bool showsLoadingRow();

    QDText itemId_;
    std::shared_ptr<QDItemRateListModel> itemRateListModel_;
    std::shared_ptr<NSObject> loadingRow_;
};
