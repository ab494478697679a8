/*
 * Shows a caption item in value-one style: its text in the table font at the left, its caption in
 * the detail label.
 */
#include "Platform/TableFramework/Cells/TableRightCaptionItemCell.h"

#include "Platform/TableFramework/Items/TableRightCaptionItem.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(TableRightCaptionItemCell)

TableRightCaptionItemCell::TableRightCaptionItemCell() : TableLinkedItemCell(UITableViewCellStyleValue1) {
    textLabel()->setFont(DefaultStyleSheet::current()->tableFont());
}

void TableRightCaptionItemCell::setObject(std::shared_ptr<NSObject> object) {
    TableLinkedItemCell::setObject(object);
    // Any TableCaptionItem is accepted; other objects keep only the link settings the base made.
    auto item = std::dynamic_pointer_cast<TableCaptionItem>(object);
    if (!item) return;
    textLabel()->setText(item->text());
    if (detailTextLabel()) detailTextLabel()->setText(item->caption());
}
