// The row of a label node: its name; a disclosure indicator when its feature lists
// detail lines (the form shows them when the row is tapped).
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class QDLabelTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDLabelTableViewCell, QDXCreateTradeTableViewCell)
public:
    QDLabelTableViewCell();

    void refreshDisplay() override;
};
