// Shows a QDTraceItem, one transit step: the description (caption) in the text label
// left of the step's time (detail label), both 12-point grey, after a dot icon, between
// 2-point grey side borders on white. The latest step (lastTrace) has the red dot,
// orange-red texts and a 2-point bottom line; every other step the green dot and the
// dotted separator line; a row shows exactly one of the two lines, the one of the item
// it shows now. Always in the value-2 style. Setting the item it shows does nothing.
//
// Row height: the description measured in the 14-point small font within 170 points;
// more than 34 high gives that height + 20, else 54.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableCaptionItemCell.h"

class UIImageView;
class UILabel;
class UIView;

class QDTraceCell : public TableCaptionItemCell {
    QD_CLASS(QDTraceCell, TableCaptionItemCell)
public:
    static constexpr double kCaptionWidth = 170;
    static constexpr double kFittingHeight = 34;
    static constexpr double kRowHeight = 54;
    static constexpr double kTallRowPadding = 20;
    static constexpr const char* kGreenIconName = "trade_image_green_icon";
    static constexpr const char* kRedIconName = "trade_image_red_icon";

    QDTraceCell();

    // The label of the step's description.
    const std::shared_ptr<UILabel>& captionLabel() const { return textLabel(); }
    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    // The dotted line under an earlier step and the grey line under the latest; made on first use.
    const std::shared_ptr<UIImageView>& separatorLineView();
    const std::shared_ptr<UIView>& bottomLineView();
    const std::shared_ptr<UIView>& leftBorderView() const { return leftBorder_; }
    const std::shared_ptr<UIView>& rightBorderView() const { return rightBorder_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

    // The row height for a step description.
    static double rowHeightForDescription(const std::string& description);

private:
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UIView> leftBorder_, rightBorder_;
    std::shared_ptr<UIImageView> separatorLineView_;
    std::shared_ptr<UIView> bottomLineView_;
    bool lastTrace_ = false;
};
