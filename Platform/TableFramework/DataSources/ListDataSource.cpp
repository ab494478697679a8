/*
 * Serves one section from a flat list of objects. Rows map to list positions, any other section
 * has no rows, and paths out of range answer no object.
 */
#include "Platform/TableFramework/DataSources/ListDataSource.h"

#include <algorithm>

#include "Platform/TableFramework/Items/TableMoreButton.h"

QD_IMPLEMENT_CLASS(ListDataSource)

std::shared_ptr<ListDataSource> ListDataSource::dataSourceWithItems(std::vector<std::shared_ptr<NSObject>> items) {
    return std::make_shared<ListDataSource>(std::move(items));
}

std::shared_ptr<ListDataSource> ListDataSource::dataSourceWithObjects(const std::vector<Value>& objects) {
    std::vector<std::shared_ptr<NSObject>> items;
    // Values that are not objects, or hold a null object, are left out, so row numbers count only
    // the kept objects.
    for (const auto& v : objects)
        if (v.isObject() && v.object()) items.push_back(v.object());
    return dataSourceWithItems(std::move(items));
}

std::shared_ptr<NSObject> ListDataSource::tableViewObjectForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    if (indexPath.section() != 0 || indexPath.row() < 0 || size_t(indexPath.row()) >= items_.size()) return nullptr;
    return items_[size_t(indexPath.row())];
}

std::optional<NSIndexPath> ListDataSource::tableViewIndexPathForObject(UITableView*, const std::shared_ptr<NSObject>& object) {
    auto it = std::find(items_.begin(), items_.end(), object);
    // A null object never gets a path, even if the list holds a null entry; with duplicates the
    // first position answers.
    if (!object || it == items_.end()) return std::nullopt;
    return NSIndexPath::indexPathForRowInSection(it - items_.begin(), 0);
}

int64_t ListDataSource::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    return section == 0 ? int64_t(items_.size()) : 0;
}

bool ListDataSource::tableViewDidFailLoadKeepingRows(UITableView*) {
    bool changed = false;
    for (const auto& item : items_)
        if (auto more = std::dynamic_pointer_cast<TableMoreButton>(item); more && more->isLoading()) {
            more->setIsLoading(false);
            changed = true;
        }
    return changed;
}
