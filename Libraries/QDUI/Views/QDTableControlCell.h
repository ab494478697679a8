// The app's look for control rows: the caption inset 20 left and right and 10 top and
// bottom in the normal font, a wide control (250 points or more) at x 110 and exactly
// 250 wide, a narrower one 10 points left of where the framework's cell puts it, and
// the separator image line at the bottom of the 51-point row. Setting the item it
// already shows does nothing.
#pragma once

#include "Platform/TableFramework/Cells/TableControlCell.h"

class UIImageView;

class QDTableControlCell : public TableControlCell {
    QD_CLASS(QDTableControlCell, TableControlCell)
public:
    static constexpr double kRowHeight = 51;
    static constexpr double kWideControlWidth = 250;
    static constexpr double kWideControlX = 110;
    static constexpr double kNarrowControlShift = 10;

    QDTableControlCell();

    const std::shared_ptr<UIImageView>& separatorLineView() const { return separatorLineView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<UIImageView> separatorLineView_;
};
