// The base cell of linked items: a disclosure indicator when the item has a URL, a
// detail button when it has an accessory URL; rows without a link are not selectable.
#pragma once

#include "Platform/TableFramework/Cells/TableViewCell.h"

class UIFont;

class TableLinkedItemCell : public TableViewCell {
    QD_CLASS(TableLinkedItemCell, TableViewCell)
public:
    TableLinkedItemCell() = default;
    explicit TableLinkedItemCell(UITableViewCellStyle style) : TableViewCell(style) {}

    void setObject(std::shared_ptr<NSObject> object) override;

protected:
    // The height of a text in a font within a width (at least one line).
    static double heightOfText(const std::string& text, const UIFont& font, double width, int maxLines = 0);
};
