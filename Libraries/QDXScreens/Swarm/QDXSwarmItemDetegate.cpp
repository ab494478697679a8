/*
 * Extends the table's will-display step. After the base delegate has handled the cell, a
 * LoadingPromptTableViewCell makes the table's data source ask its model to load more with the
 * default cache policy.
 */
#include "QDXSwarmItemDetegate.h"

#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Platform/TableFramework/DataSources/TableViewDataSource.h"
#include "Platform/TableFramework/Model/Model.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"

QD_IMPLEMENT_CLASS(QDXSwarmItemDetegate)

void QDXSwarmItemDetegate::tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                                     const NSIndexPath& indexPath) {
    TableViewVarHeightDelegate::tableViewWillDisplayCellForRowAtIndexPath(tableView, cell, indexPath);
    if (!tableView || !dynamic_cast<LoadingPromptTableViewCell*>(cell)) return;
    // Any other cell, a null table, or a data source that is not a TableViewDataSource asks for
    // nothing.
    if (auto* dataSource = dynamic_cast<TableViewDataSource*>(tableView->dataSource()))
        dataSource->model()->loadMore(URLRequestCachePolicyDefault, true);
}
