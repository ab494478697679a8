/*
 * Fills a link node's row: its name and, in every case, a disclosure indicator.
 */
#include "QDLinkTableViewCell.h"

#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDLinkTableViewCell)

QDLinkTableViewCell::QDLinkTableViewCell() = default;

void QDLinkTableViewCell::refreshDisplay() {
    textLabel()->setText(nodeName());
    setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
}
