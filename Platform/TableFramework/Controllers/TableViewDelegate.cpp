/*
 * Turns taps on a table screen's rows and accessory buttons into actions: loading a further page,
 * opening a URL or performing a selector, and then telling the screen.
 */
#include "Platform/TableFramework/Controllers/TableViewDelegate.h"

#include "Platform/TableFramework/Cells/TableMoreButtonCell.h"
#include "Platform/TableFramework/Controllers/TableViewController.h"
#include "Platform/TableFramework/Controllers/URLNavigator.h"
#include "Platform/TableFramework/Items/TableLinkedItem.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"

QD_IMPLEMENT_CLASS(TableViewDelegate)

TableViewDelegate::TableViewDelegate(TableViewController* controller) : controller_(controller) {}

// The controller is held weakly; this is nil once the screen is gone, and every handler then
// returns early.
TableViewController* TableViewDelegate::controller() const { return controller_.get(); }

TableViewDataSource* TableViewDelegate::dataSource() const {
    auto* c = controller_.get();
    return c ? c->dataSource().get() : nullptr;
}

void TableViewDelegate::tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
    auto* c = controller_.get();
    auto* ds = dataSource();
    if (!c || !ds) return;
    // Holds the screen for the rest of the tap, since opening a URL or performing a selector may
    // release other references to it.
    auto keep = c->weak_from_this().lock();
    auto object = ds->tableViewObjectForRowAtIndexPath(tableView, indexPath);
    if (auto more = std::dynamic_pointer_cast<TableMoreButton>(object)) {
        // A more button that is already loading ignores further taps, so each page is asked for
        // only once.
        if (!more->isLoading()) {
            more->setIsLoading(true);
            // The spinner starts only when the row's cell is a TableMoreButtonCell.
            if (auto cell = std::dynamic_pointer_cast<TableMoreButtonCell>(tableView->cellForRowAtIndexPath(indexPath)))
                cell->setAnimating(true);
            c->model()->loadMore(URLRequestCachePolicyDefault, true);
        }
    } else if (auto linked = std::dynamic_pointer_cast<TableLinkedItem>(object)) {
        // A URL takes precedence over the delegate and selector; an item with neither does nothing
        // here.
        if (!linked->URL().empty()) {
            URLNavigator::openURL(linked->URL(), tableView);
        } else if (auto target = linked->delegate(); target && !linked->selector().empty()) {
            target->performSelectorWithObject(linked->selector(), Value(object));
        }
    }
    // The screen hears of every tapped object, more buttons included, before the row is
    // deselected.
    c->didSelectObjectAtIndexPath(object, indexPath);
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

void TableViewDelegate::tableViewAccessoryButtonTappedForRowWithIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
    auto* ds = dataSource();
    if (!ds) return;
    if (auto linked = std::dynamic_pointer_cast<TableLinkedItem>(ds->tableViewObjectForRowAtIndexPath(tableView, indexPath)))
        URLNavigator::openURL(linked->accessoryURL(), tableView);
}

void TableViewDelegate::tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                                  const NSIndexPath& indexPath) {
    if (auto* ds = dataSource()) ds->tableViewCellWillAppearAtIndexPath(tableView, cell, indexPath);
}
