// Shows a QDShortClearItem: a clear spacer of 10 points that shows nothing and is never highlighted.
#pragma once

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class QDShortClearCell : public TableTextItemCell {
    QD_CLASS(QDShortClearCell, TableTextItemCell)
public:
    static constexpr double kRowHeight = 10;

    QDShortClearCell();

    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }
};
