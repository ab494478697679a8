// A table screen's delegate for rows of different heights: each row is as high as
// its cell class answers for its object.
#pragma once

#include "Platform/TableFramework/Controllers/TableViewDelegate.h"

class TableViewVarHeightDelegate : public TableViewDelegate {
    QD_CLASS(TableViewVarHeightDelegate, TableViewDelegate)
public:
    TableViewVarHeightDelegate() = default;
    explicit TableViewVarHeightDelegate(TableViewController* controller) : TableViewDelegate(controller) {}

    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
};
