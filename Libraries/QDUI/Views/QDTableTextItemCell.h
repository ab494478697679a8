// The app's look for text rows: the text in the normal font, black, inset 20 left and
// right and 10 top and bottom, a faint selected background, the 20 x 16 arrow
// accessory when the item has a tap target (delegate and selector), and the separator
// image line at the bottom of the 51-point row. Setting the item it already shows
// does nothing.
#pragma once

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class UIImageView;

class QDTableTextItemCell : public TableTextItemCell {
    QD_CLASS(QDTableTextItemCell, TableTextItemCell)
public:
    static constexpr double kRowHeight = 51;

    // Always the value 2 cell style.
    QDTableTextItemCell();

    const std::shared_ptr<UIImageView>& separatorLineView() const { return separatorLineView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<UIImageView> separatorLineView_;
};
