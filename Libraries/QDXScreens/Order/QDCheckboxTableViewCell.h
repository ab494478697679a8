// The row of a checkbox node (value 1): its name, and at the right the names of the
// chosen cells joined by ","; a disclosure indicator when it has cells to choose.
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class QDCheckboxTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDCheckboxTableViewCell, QDXCreateTradeTableViewCell)
public:
    QDCheckboxTableViewCell();

    void refreshDisplay() override;
};
