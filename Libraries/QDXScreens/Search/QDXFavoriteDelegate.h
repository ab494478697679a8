// The table delegate of the favourites screen: rows of their cells' heights, the
// delete style for entry rows only (the loading row offers none), and every cell about
// to show gets the patterned page background; the loading row's display asks the data
// source's model for the next page (through the data source).
#pragma once

#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"

class QDXFavoriteDelegate : public TableViewVarHeightDelegate {
    QD_CLASS(QDXFavoriteDelegate, TableViewVarHeightDelegate)
public:
    static constexpr const char* kCellBackgroundImageName = "image_background_default.png";

    QDXFavoriteDelegate() = default;
    explicit QDXFavoriteDelegate(TableViewController* controller) : TableViewVarHeightDelegate(controller) {}

    UITableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView* tableView,
                                                                       const NSIndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                   const NSIndexPath& indexPath) override;
};
