// The row of a hidden node: nothing to show, 0 points high.
#pragma once

#include "Libraries/QDXScreens/Order/QDXCreateTradeTableViewCell.h"

class QDHiddenTableViewCell : public QDXCreateTradeTableViewCell {
    QD_CLASS(QDHiddenTableViewCell, QDXCreateTradeTableViewCell)
public:
    QDHiddenTableViewCell() = default;

    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override {
        return 0;
    }
};
