// The cell of a bound account (51 high): the service icon at (20, 14) at its picture's
// size, the account name at (60, 14) in the normal font, and the separator line
// centred at y 50. Setting the item it already shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableImageItemCell.h"

class UIImageView;

class QDShareAccountItemCell : public TableImageItemCell {
    QD_CLASS(QDShareAccountItemCell, TableImageItemCell)
public:
    static constexpr double kRowHeight = 51;
    static constexpr CGRect kIconFrame{{20, 14}, {30, 20}};
    static constexpr CGRect kAccountTextFrame{{60, 14}, {200, 20}};
    static constexpr double kSeparatorY = 50, kSeparatorHeight = 3;
    static constexpr const char* kSeparatorImageName = "user_image_separator_line";

    QDShareAccountItemCell();

    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UIImageView>& separatorLineView() const { return separatorLineView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UIImageView> separatorLineView_;
};
