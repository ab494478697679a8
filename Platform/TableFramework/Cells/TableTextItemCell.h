// Shows a TableTextItem: its text, wrapped, in the style sheet's table font.
#pragma once

#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"

class TableTextItemCell : public TableLinkedItemCell {
    QD_CLASS(TableTextItemCell, TableLinkedItemCell)
public:
    TableTextItemCell();
    explicit TableTextItemCell(UITableViewCellStyle style);

    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;
};
