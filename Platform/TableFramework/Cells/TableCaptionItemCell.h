// Shows a TableCaptionItem: the caption in a narrow column at the left (the cell's
// text label), the text after it (the detail label), wrapped.
#pragma once

#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"

class TableCaptionItemCell : public TableLinkedItemCell {
    QD_CLASS(TableCaptionItemCell, TableLinkedItemCell)
public:
    static constexpr double kCaptionColumn = 83;  // where the detail starts in the value 2 style

    TableCaptionItemCell();
    explicit TableCaptionItemCell(UITableViewCellStyle style);

    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;
};
