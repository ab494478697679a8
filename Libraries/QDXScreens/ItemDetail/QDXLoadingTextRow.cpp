/*
 * Lets a visible loading row fetch the next page, but only for a LoadingPromptTableViewCell in a
 * table whose data source is a TableViewDataSource that has a model.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXLoadingTextRow.h"

#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Platform/TableFramework/DataSources/TableViewDataSource.h"
#include "Platform/TableFramework/Model/Model.h"

QD_PROPERTIES(QDXLoadingTextRow, text)

void QDXLoadingTextRow::loadNextPageWhenShown(UITableView* tableView, UITableViewCell* cell) {
    if (!tableView || !dynamic_cast<LoadingPromptTableViewCell*>(cell)) return;
    if (auto* source = dynamic_cast<TableViewDataSource*>(tableView->dataSource()))
        if (auto model = source->model()) model->loadMore(URLRequestCachePolicyDefault, true);
}
