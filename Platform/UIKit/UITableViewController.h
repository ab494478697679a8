// A controller whose view is a table, and the table's data source and delegate.
// The table loads its data when it first appears; afterwards each appearance
// clears the selection (unless told not to). Editing passes to the table.
#pragma once

#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

class UITableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
    QD_CLASS(UITableViewController, UIViewController)
public:
    explicit UITableViewController(UITableViewStyle style = UITableViewStylePlain);

    // Loads the view.
    std::shared_ptr<UITableView> tableView();
    void setTableView(std::shared_ptr<UITableView> table);
    UITableViewStyle tableViewStyle() const { return style_; }
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool c) { clearsSelection_ = c; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void setEditingAnimated(bool editing, bool animated) override;

    // An empty table unless a subclass answers.
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override { return 0; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override {
        return nullptr;
    }

private:
    UITableViewStyle style_;
    bool clearsSelection_ = true;
    bool loadedOnce_ = false;
};
