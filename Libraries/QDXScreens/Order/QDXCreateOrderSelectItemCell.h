// The row of a QDXCreateOrderSelectItem: the title in black, in the normal font, on as
// many lines as it needs; the checked mark on the current choice. A row with a title is
// as high as the title set within the table's width less 40, plus 30, and at least 50;
// a row without one is 50 high.
#pragma once

#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"

class QDXCreateOrderSelectItemCell : public QDTitleTableViewCell {
    QD_CLASS(QDXCreateOrderSelectItemCell, QDTitleTableViewCell)
public:
    static constexpr double kMinimumRowHeight = 50;
    static constexpr double kTitleWidthLoss = 40;
    static constexpr double kTitlePadding = 30;

    QDXCreateOrderSelectItemCell();

    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;
};
