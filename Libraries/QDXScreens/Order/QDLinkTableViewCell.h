// The row of a link node: its name and a disclosure indicator (the form opens the
// link when the row is tapped).
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class QDLinkTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDLinkTableViewCell, QDXCreateTradeTableViewCell)
public:
    QDLinkTableViewCell();

    void refreshDisplay() override;
};
