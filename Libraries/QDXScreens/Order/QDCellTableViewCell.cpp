/*
 * Refreshes the row's title from the node's name and sets its check mark from the cell node's
 * selected flag.
 */
#include "QDCellTableViewCell.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeCell.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDCellTableViewCell)

QDCellTableViewCell::QDCellTableViewCell() = default;

void QDCellTableViewCell::refreshDisplay() {
    textLabel()->setText(nodeName());
    auto cell = std::dynamic_pointer_cast<QDCreateTradeNodeTypeCell>(type());
    // When the type is not a cell node, no check mark is shown.
    setAccessoryType(cell && cell->selected ? UITableViewCellAccessoryCheckmark : UITableViewCellAccessoryNone);
}
