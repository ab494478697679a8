// The table delegate of the deal-records tab: a record's row is as high as
// QDXItemSellRecordCell measures it (50 for the loading row, or when the table shows
// another data source), and showing the loading row asks the model for the next page.
#pragma once

#include "Platform/TableFramework/Controllers/TableViewDelegate.h"

class QDXItemSellRecordsViewDelegate : public TableViewDelegate {
    QD_CLASS(QDXItemSellRecordsViewDelegate, TableViewDelegate)
public:
    static constexpr double kOtherRowHeight = 50;
    static constexpr double kMeasureHeight = 9999;

    QDXItemSellRecordsViewDelegate() = default;
    explicit QDXItemSellRecordsViewDelegate(TableViewController* controller) : TableViewDelegate(controller) {}

    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                   const NSIndexPath& indexPath) override;
};
