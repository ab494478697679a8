// The row of a choice cell: its name, with a check mark while the cell is selected.
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class QDCellTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDCellTableViewCell, QDXCreateTradeTableViewCell)
public:
    QDCellTableViewCell();

    void refreshDisplay() override;
};
