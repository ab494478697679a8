// The list data source of the app's screens. It shows each item with the cell class of
// the first row of one table that the item matches, in order: the account rows, the
// shared items (QDTableControlItem, QDTableTextItem, QDTableCaptionItem,
// QDTitleTableItem), the framework's load-more item (LoadingPromptTableViewCell), the
// icon items, then the order-form rows and nodes. Every row names an item class and a
// cell class; a row matches only the item's exact class, except the icon item's row,
// which also takes its subclasses. Names are found in the class registry, so a row
// takes effect as soon as the part that has its item and cell registers them; until
// then it matches nothing. Items that match no row get the framework's own mapping.
//
// When the load-more row is about to appear, the model loads its next page at once
// (default cache policy), without a tap. That row always shows the load under way, so a
// failed load that keeps the rows takes it away: the list ends there until it is loaded
// again.
#pragma once

#include <span>

#include "Platform/TableFramework/DataSources/ListDataSource.h"

class QDListDataSource : public ListDataSource {
    QD_CLASS(QDListDataSource, ListDataSource)
public:
    using ListDataSource::ListDataSource;

    // One row of the mapping.
    struct CellMapping {
        const char* itemClass;
        bool withSubclasses;
        const char* cellClass;
    };
    // The rows in the order they are tried.
    static std::span<const CellMapping> cellMappings();
    // The cell class of the first matching row whose classes are both registered; nil
    // when none matches.
    static Class mappedCellClassForObject(const NSObject& object, std::span<const CellMapping> rows);

    Class tableViewCellClassForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) override;
    void tableViewCellWillAppearAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                            const NSIndexPath& indexPath) override;
    bool tableViewDidFailLoadKeepingRows(UITableView* tableView) override;
};
