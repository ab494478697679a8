// Shows a TableControlItem (or a bare view given as the object): the caption in
// the text label and the control at the right edge of the row, as wide as it is
// (a control without a width takes the rest of the row after the caption).
#pragma once

#include "Platform/TableFramework/Cells/TableViewCell.h"

class TableControlCell : public TableViewCell {
    QD_CLASS(TableControlCell, TableViewCell)
public:
    TableControlCell();

    const std::shared_ptr<UIView>& control() const { return control_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<UIView> control_;
};
