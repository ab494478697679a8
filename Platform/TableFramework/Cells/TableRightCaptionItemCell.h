// Shows a TableRightCaptionItem: the text at the left, the caption right-aligned.
#pragma once

#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"

class TableRightCaptionItemCell : public TableLinkedItemCell {
    QD_CLASS(TableRightCaptionItemCell, TableLinkedItemCell)
public:
    TableRightCaptionItemCell();
    void setObject(std::shared_ptr<NSObject> object) override;
};
