/*
 * Implements the base data source: lazy app-wide defaults, a lazy plain model, the cell class for
 * an object, row heights from that class, and cell creation for the table. A row's cell comes from
 * asking the subclass for the object, choosing its class, reusing a cell queued under the class
 * name or making one, then handing the object to it when it is a framework cell. Subclasses answer
 * the objects and row counts.
 */
#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

#include "Platform/TableFramework/Cells/TableCaptionItemCell.h"
#include "Platform/TableFramework/Cells/TableControlCell.h"
#include "Platform/TableFramework/Cells/TableImageItemCell.h"
#include "Platform/TableFramework/Cells/TableMoreButtonCell.h"
#include "Platform/TableFramework/Cells/TableRightCaptionItemCell.h"
#include "Platform/TableFramework/Cells/TableSettingsItemCell.h"
#include "Platform/TableFramework/Cells/TableSubtitleItemCell.h"
#include "Platform/TableFramework/Cells/TableTextItemCell.h"
#include "Platform/TableFramework/Cells/TableTitleItemCell.h"
#include "Platform/TableFramework/Items/TableControlItem.h"
#include "Platform/TableFramework/Items/TableImageItem.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Items/TableRightCaptionItem.h"
#include "Platform/TableFramework/Items/TableSettingsItem.h"
#include "Platform/TableFramework/Items/TableSubtitleItem.h"
#include "Platform/TableFramework/Items/TableTitleItem.h"
#include "Platform/TableFramework/Model/Model.h"

QD_IMPLEMENT_CLASS(TableViewDataSource)

namespace {
std::shared_ptr<TableViewDataSourceDefaults>& defaultsSlot() {
    static std::shared_ptr<TableViewDataSourceDefaults> d;
    return d;
}
}  // namespace

std::shared_ptr<TableViewDataSourceDefaults> TableViewDataSource::defaults() {
    // Made on first use; after setDefaults(nullptr) the next call makes a fresh set of the
    // framework's defaults.
    auto& d = defaultsSlot();
    if (!d) d = std::make_shared<TableViewDataSourceDefaults>();
    return d;
}

void TableViewDataSource::setDefaults(std::shared_ptr<TableViewDataSourceDefaults> defaults) {
    defaultsSlot() = std::move(defaults);
}

std::shared_ptr<Model> TableViewDataSource::model() {
    // Without a set model, a plain one is made on the first call and kept, so later calls answer
    // the same model.
    if (!model_) model_ = std::make_shared<Model>();
    return model_;
}

Class TableViewDataSource::tableViewCellClassForObject(UITableView*, const std::shared_ptr<NSObject>& object) {
    // A null object, as for a row out of range, gets the plain framework cell.
    if (!object) return TableViewCell::staticClass();
    // Most specific first.
    if (object->isKindOf<TableMoreButton>()) return TableMoreButtonCell::staticClass();
    if (object->isKindOf<TableSubtitleItem>()) return TableSubtitleItemCell::staticClass();
    if (object->isKindOf<TableRightCaptionItem>()) return TableRightCaptionItemCell::staticClass();
    if (object->isKindOf<TableSettingsItem>()) return TableSettingsItemCell::staticClass();
    if (object->isKindOf<TableCaptionItem>()) return TableCaptionItemCell::staticClass();
    if (object->isKindOf<TableTitleItem>()) return TableTitleItemCell::staticClass();
    if (object->isKindOf<TableImageItem>()) return TableImageItemCell::staticClass();
    if (object->isKindOf<TableTextItem>()) return TableTextItemCell::staticClass();
    // The checks run in order and the first match wins, so an object that is a kind of several
    // listed types gets the earliest listed cell.
    if (object->isKindOf<TableControlItem>() || object->isKindOf<UIView>()) return TableControlCell::staticClass();
    return TableViewCell::staticClass();
}

double TableViewDataSource::tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) {
    return TableViewCell::rowHeightForObjectOfCellClass(tableViewCellClassForObject(tableView, object), tableView, object);
}

bool TableViewDataSource::canShowModel(UITableView* tableView) {
    // Showable once any section has a row; zero sections, or sections that are all empty, show
    // nothing.
    const int64_t sections = numberOfSectionsInTableView(tableView);
    for (int64_t s = 0; s < sections; ++s)
        if (tableViewNumberOfRowsInSection(tableView, s) > 0) return true;
    return false;
}

std::shared_ptr<UITableViewCell> TableViewDataSource::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                   const NSIndexPath& indexPath) {
    auto object = tableViewObjectForRowAtIndexPath(tableView, indexPath);
    Class cellClass = tableViewCellClassForObject(tableView, object);
    // A missing class, or one that is not a table cell, falls back to the framework cell, so the
    // steps below always have a cell class.
    if (!cellClass || !cellClass->isSubclassOfClass(UITableViewCell::staticClass())) cellClass = TableViewCell::staticClass();
    // The class name as reuse identifier keeps cells of different classes out of each other's
    // reuse queue.
    const std::string identifier = cellClass->name;
    // Without a table there is nothing to dequeue from, so a new cell is made.
    std::shared_ptr<UITableViewCell> cell = tableView ? tableView->dequeueReusableCellWithIdentifier(identifier) : nullptr;
    if (!cell) cell = TableViewCell::cellOfClass(cellClass, identifier);
    // If the class cannot make a cell, a plain default-style cell under the same identifier is
    // used.
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, identifier);
    // Only framework cells take the object; a plain cell is answered as made.
    if (auto framed = std::dynamic_pointer_cast<TableViewCell>(cell)) framed->setObject(object);
    return cell;
}
