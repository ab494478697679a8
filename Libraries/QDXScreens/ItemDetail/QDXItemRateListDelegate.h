// The table delegate of the rates tab: a rate's row is as high as QDXItemRateCell
// measures it for the table's width (50 for the loading row, or when the table shows
// another data source), and showing the loading row asks the model for the next page.
#pragma once

#include "Platform/TableFramework/Controllers/TableViewDelegate.h"

class QDXItemRateListDelegate : public TableViewDelegate {
    QD_CLASS(QDXItemRateListDelegate, TableViewDelegate)
public:
    static constexpr double kOtherRowHeight = 50;
    static constexpr double kMeasureHeight = 9999;

    QDXItemRateListDelegate() = default;
    // initWithController:
    explicit QDXItemRateListDelegate(TableViewController* controller) : TableViewDelegate(controller) {}

    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                   const NSIndexPath& indexPath) override;
};
