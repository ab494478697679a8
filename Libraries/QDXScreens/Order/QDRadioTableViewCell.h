// The row of a radio node (value 1): its name, and at the right the name of the chosen
// cell; a disclosure indicator when it has cells to choose.
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class QDRadioTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDRadioTableViewCell, QDXCreateTradeTableViewCell)
public:
    QDRadioTableViewCell();

    void refreshDisplay() override;
};
