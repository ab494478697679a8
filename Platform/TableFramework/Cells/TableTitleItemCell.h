// Shows a TableTitleItem: its text on one line in the style sheet's title font.
#pragma once

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class TableTitleItemCell : public TableTextItemCell {
    QD_CLASS(TableTitleItemCell, TableTextItemCell)
public:
    TableTitleItemCell();
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override {
        return kDefaultRowHeight;
    }
};
