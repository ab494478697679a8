// The cell of a demo row: the item's picture at the left (80 x 80, vertically centred),
// the title in black on at most two lines and the price in orange on one line below it.
// The row is 20 points higher than the taller of the picture and the two texts.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class DemoItem;
class RemoteImageView;
class UILabel;

class DemoCell : public TableViewCell {
    QD_CLASS(DemoCell, TableViewCell)
public:
    static constexpr double kDemoCellMargin = 10;
    static constexpr double kDemoCellRowPadding = 20;
    static constexpr double kDemoTitleFontSize = 16;
    static constexpr double kDemoPriceFontSize = 14;

    DemoCell();

    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;
    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    // The row height of an item for a table width.
    static double rowHeightForItemWidth(const DemoItem& item, double width);

    const std::shared_ptr<RemoteImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }

private:
    std::shared_ptr<RemoteImageView> pictureView_;
    std::shared_ptr<UILabel> titleLabel_, priceLabel_;
};
