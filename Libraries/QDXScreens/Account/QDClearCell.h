// Shows a QDClearItem: a clear spacer of 20 points that shows nothing and is never highlighted.
#pragma once

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class QDClearCell : public TableTextItemCell {
    QD_CLASS(QDClearCell, TableTextItemCell)
public:
    static constexpr double kRowHeight = 20;

    QDClearCell();

    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }
};
