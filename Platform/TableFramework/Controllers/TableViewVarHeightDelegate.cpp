/*
 * Sizes each row by the height the data source gives for the row's object; without a data source
 * the base delegate answers.
 */
#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"

#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

QD_IMPLEMENT_CLASS(TableViewVarHeightDelegate)

double TableViewVarHeightDelegate::tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
    auto* ds = dataSource();
    if (!ds) return TableViewDelegate::tableViewHeightForRowAtIndexPath(tableView, indexPath);
    return ds->tableViewRowHeightForObject(tableView, ds->tableViewObjectForRowAtIndexPath(tableView, indexPath));
}
