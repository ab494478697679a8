/*
 * Chooses each row's editing style by asking the data source, and tiles a background image under
 * each cell before passing the display call to the base.
 */
#include "Libraries/QDXScreens/Search/QDXFavoriteDelegate.h"

#include "Platform/TableFramework/DataSources/TableViewDataSource.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITableViewCell.h"

QD_IMPLEMENT_CLASS(QDXFavoriteDelegate)

UITableViewCellEditingStyle QDXFavoriteDelegate::tableViewEditingStyleForRowAtIndexPath(UITableView* tableView,
                                                                                        const NSIndexPath& indexPath) {
    auto* source = dataSource();
    // Without a data source, or for a row it says cannot be edited, no delete control is offered.
    return source && source->tableViewCanEditRowAtIndexPath(tableView, indexPath) ? UITableViewCellEditingStyleDelete
                                                                                  : UITableViewCellEditingStyleNone;
}

void QDXFavoriteDelegate::tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                                    const NSIndexPath& indexPath) {
    // If the image cannot be loaded, the cell keeps its own background. The base's handling runs
    // in either case.
    if (cell)
        if (auto tile = UIImage::imageNamed(kCellBackgroundImageName))
            cell->setBackgroundColor(UIColor::colorWithPatternImage(tile));
    TableViewVarHeightDelegate::tableViewWillDisplayCellForRowAtIndexPath(tableView, cell, indexPath);
}
