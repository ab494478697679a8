/*
 * Builds a table the size of the screen's application frame as the controller's view, with the
 * controller as its data source and delegate. The first appearance reloads the data, later
 * appearances only clear the selection, and editing changes go on to the table.
 */
#include "Platform/UIKit/UITableViewController.h"

#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(UITableViewController)

UITableViewController::UITableViewController(UITableViewStyle style) : style_(style) {}

std::shared_ptr<UITableView> UITableViewController::tableView() {
    // This is null whenever the view is not a table.
    return std::dynamic_pointer_cast<UITableView>(view());
}

void UITableViewController::setTableView(std::shared_ptr<UITableView> table) { setView(std::move(table)); }

void UITableViewController::loadView() {
    auto table = std::make_shared<UITableView>(UIScreen::mainScreen()->applicationFrame(), style_);
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    setView(table);
}

void UITableViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    auto table = tableView();
    if (!table) return;
    // Later appearances deselect only while clearsSelection_ is set.
    if (!loadedOnce_) {
        loadedOnce_ = true;
        table->reloadData();
    } else if (clearsSelection_) {
        if (auto selected = table->indexPathForSelectedRow()) table->deselectRowAtIndexPathAnimated(*selected, animated);
    }
}

void UITableViewController::setEditingAnimated(bool editing, bool animated) {
    // The controller's own editing state is updated before the table's.
    UIViewController::setEditingAnimated(editing, animated);
    if (auto table = tableView()) table->setEditingAnimated(editing, animated);
}
