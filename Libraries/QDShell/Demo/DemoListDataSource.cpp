/*
 * Turns the loaded demo list into table rows and maps those rows to DemoCell.
 */
#include "DemoListDataSource.h"

#include "Libraries/QDShell/Demo/DemoCell.h"
#include "Libraries/QDShell/Demo/DemoItem.h"

QD_IMPLEMENT_CLASS(DemoListDataSource)

void DemoListDataSource::tableViewDidLoadModel(UITableView*) {
    std::vector<std::shared_ptr<NSObject>> rows;
    // Every load rebuilds all the rows from the whole list, replacing the previous items.
    for (const auto& demo : demoListModel_->demoList()) rows.push_back(DemoItem::itemWithDemoModel(demo));
    setItems(std::move(rows));
}

Class DemoListDataSource::tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    // Rows of any other class fall back to the base data source's cell choice.
    if (std::dynamic_pointer_cast<DemoItem>(object)) return DemoCell::staticClass();
    return ListDataSource::tableViewCellClassForObject(tableView, object);
}
