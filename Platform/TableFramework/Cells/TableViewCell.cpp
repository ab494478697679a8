/*
 * Creates framework cells by class and answers row heights from a cached prototype per class.
 * cellOfClass passes the reuse identifier and style to the constructors through a per-thread slot,
 * since classes are made without arguments. The cell stores its object on setObject and forgets it
 * on reuse.
 */
#include "Platform/TableFramework/Cells/TableViewCell.h"

#include <unordered_map>

QD_IMPLEMENT_CLASS(TableViewCell)

namespace {

// What cellOfClass asks for the cell being made on this thread.
struct PendingCell {
    std::string reuseIdentifier;
    UITableViewCellStyle style = UITableViewCellStyleDefault;
};
// Read by the constructors; holds the default style and an empty identifier outside cellOfClass.
thread_local PendingCell pending;

std::unordered_map<Class, std::shared_ptr<TableViewCell>>& prototypes() {
    // Prototypes are made once per class with no reuse identifier and live for the rest of the
    // process; a class whose cell cannot be made is tried again on each call.
    static std::unordered_map<Class, std::shared_ptr<TableViewCell>> table;
    return table;
}

}  // namespace

TableViewCell::TableViewCell() : UITableViewCell(pending.style, pending.reuseIdentifier) {}

TableViewCell::TableViewCell(UITableViewCellStyle style) : UITableViewCell(style, pending.reuseIdentifier) {}

TableViewCell::TableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

void TableViewCell::setObject(std::shared_ptr<NSObject> object) { object_ = std::move(object); }

void TableViewCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    // A reused cell takes its next object afresh, even the one it showed before: the
    // object may have changed since (a reloaded row), and the cells skip the work for
    // the object they already show.
    object_.reset();
}

double TableViewCell::tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>&) const {
    return tableView ? tableView->rowHeight() : kDefaultRowHeight;
}

double TableViewCell::contentWidthForTableView(UITableView* tableView) {
    const double width = tableView ? tableView->bounds().size.width : 320;
    // Never less than both margins: a 320-point table leaves 300, a 15-point one 20; without a
    // table 320 is assumed.
    return std::max(2 * kMargin, width - 2 * kMargin);
}

std::shared_ptr<UITableViewCell> TableViewCell::cellOfClass(Class cellClass, const std::string& reuseIdentifier,
                                                            UITableViewCellStyle style) {
    if (!cellClass || !cellClass->isSubclassOfClass(UITableViewCell::staticClass())) return nullptr;
    // Saved and restored around creation, so nested calls each see their own request and the slot
    // returns to what it was.
    PendingCell saved = std::move(pending);
    pending = PendingCell{reuseIdentifier, style};
    auto object = cellClass->createInstance();
    pending = std::move(saved);
    // Null when the made object is not a table cell.
    return std::dynamic_pointer_cast<UITableViewCell>(object);
}

double TableViewCell::rowHeightForObjectOfCellClass(Class cellClass, UITableView* tableView,
                                                    const std::shared_ptr<NSObject>& object) {
    if (!cellClass || !cellClass->isSubclassOfClass(TableViewCell::staticClass()))
        return tableView ? tableView->rowHeight() : kDefaultRowHeight;
    auto& table = prototypes();
    auto it = table.find(cellClass);
    if (it == table.end()) {
        auto cell = std::dynamic_pointer_cast<TableViewCell>(cellOfClass(cellClass, {}));
        if (!cell) return tableView ? tableView->rowHeight() : kDefaultRowHeight;
        it = table.emplace(cellClass, std::move(cell)).first;
    }
    return it->second->tableViewRowHeightForObject(tableView, object);
}
