// The table delegate of the group-buying list: rows as high as their cells answer,
// and the next page asked for (default cache policy, more YES) each time the list's
// loading row is about to be shown, so the list grows as the user reaches its end.
#pragma once

#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"

class QDXSwarmItemDetegate : public TableViewVarHeightDelegate {
    QD_CLASS(QDXSwarmItemDetegate, TableViewVarHeightDelegate)
public:
    QDXSwarmItemDetegate() = default;
    explicit QDXSwarmItemDetegate(TableViewController* controller) : TableViewVarHeightDelegate(controller) {}

    void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                   const NSIndexPath& indexPath) override;
};
