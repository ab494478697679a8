// Shows a QDShortClearItem: the spacer of QDClearCell, 10 points high.
#pragma once

#include "QDClearCell.h"

class QDShortClearCell : public QDClearCell {
    QD_CLASS(QDShortClearCell, QDClearCell)
public:
    static constexpr double kRowHeight = 10;

    QDShortClearCell() = default;

    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }
};
