// The row of a cascade node (value 1): its name, and at the right the name of the
// chosen entry, or "请选择" while none is chosen. The form lists the entries when the
// row is tapped.
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class QDCascadeTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDCascadeTableViewCell, QDXCreateTradeTableViewCell)
public:
    QDCascadeTableViewCell();

    void refreshDisplay() override;
};
