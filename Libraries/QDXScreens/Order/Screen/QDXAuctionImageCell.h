// The left pane's picture row: 157 high, the picture 132 points square at (20, 20).
#pragma once

#include "Platform/TableFramework/Cells/TableImageItemCell.h"

class QDXAuctionImageCell : public TableImageItemCell {
    QD_CLASS(QDXAuctionImageCell, TableImageItemCell)
public:
    static constexpr double kRowHeight = 157;
    static constexpr CGRect kImageFrame{{20, 20}, {132, 132}};

    QDXAuctionImageCell() = default;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }
};
