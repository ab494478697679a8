// Shows a QDTradeDetailItem, the foldable detail row of a trade in the bought-trades
// list, on the list's background pattern: the caption at (20, 15), "订单详情" and the
// arrow at the right; unfolded (needDetail) the detail lines below, 25 points apart,
// each "\r\n" shown as ",". 155 high unfolded with "icon_arrows_down", 50 folded with
// "icon_arrows_up".
//
// Setting the item it already shows does nothing unless the item was folded or
// unfolded since, so the reloaded row follows the flag.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class UIImageView;
class UILabel;
class UIView;

class QDTradeDetailItemCell : public TableTextItemCell {
    QD_CLASS(QDTradeDetailItemCell, TableTextItemCell)
public:
    static constexpr double kUnfoldedRowHeight = 155, kFoldedRowHeight = 50;
    static constexpr double kLinePitch = 25, kLineHeight = 20;
    static constexpr const char* kRightText = "订单详情";
    static constexpr const char* kArrowDownImageName = "icon_arrows_down";
    static constexpr const char* kArrowUpImageName = "icon_arrows_up";

    QDTradeDetailItemCell();

    const std::shared_ptr<UIView>& titleView() const { return titleView_; }
    const std::shared_ptr<UILabel>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<UIImageView>& rightImageView() const { return rightImageView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<UILabel> rightLabel_;
    std::shared_ptr<UIImageView> rightImageView_;
    bool shownUnfolded_ = false;
};
