// The table delegate of a table screen: it hands a tapped row on.
//
// - A more button that is not loading starts loading the model's next page
//   (default cache policy, more = YES) and shows its spinner.
// - A linked item hands its URL to the navigator (URLNavigator); without a URL, its
//   delegate gets its selector performed with the item.
// - Then the screen hears didSelectObjectAtIndexPath, and the row is deselected.
// An accessory button opens the item's accessory URL. A cell about to be shown is
// passed to the data source (tableViewCellWillAppearAtIndexPath).
#pragma once

#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UITableView.h"

class TableViewController;
class TableViewDataSource;

class TableViewDelegate : public NSObject, public UITableViewDelegate {
    QD_CLASS(TableViewDelegate, NSObject)
public:
    TableViewDelegate() = default;
    explicit TableViewDelegate(TableViewController* controller);

    TableViewController* controller() const;

    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                   const NSIndexPath& indexPath) override;

protected:
    TableViewDataSource* dataSource() const;

private:
    WeakRef<TableViewController> controller_;
};
