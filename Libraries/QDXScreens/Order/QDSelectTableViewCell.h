// The row of a select node (value 1): its name, and at the right the name of the chosen
// cell; a disclosure indicator when it has cells to choose.
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class QDSelectTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDSelectTableViewCell, QDXCreateTradeTableViewCell)
public:
    QDSelectTableViewCell();

    void refreshDisplay() override;
};
