// Shows a QDTradeTitleItem (or a bare view), the title row of a trade in the
// bought-trades list, 51 high on the "trade_background_subfield" picture: the caption
// markup (label1, insets 10 / 20 / 10 / 10, sized to fit) and the item's controls,
// each vertically centred in the row with its x, width and height kept (the list's
// 36-point button thus sits at y 8). No selection style.
//
// object() answers the item, or the control when a bare view was given. Setting the
// item or the control it already shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDTradeTitleItem;
class StyledTextLabel;
class UIView;

class QDTradeTitleItemCell : public TableViewCell {
    QD_CLASS(QDTradeTitleItemCell, TableViewCell)
public:
    static constexpr double kRowHeight = 51;
    static constexpr const char* kBackgroundImageName = "trade_background_subfield";

    QDTradeTitleItemCell();

    const std::shared_ptr<QDTradeTitleItem>& item() const { return item_; }
    const std::shared_ptr<UIView>& control() const { return control_; }
    const std::shared_ptr<UIView>& control2() const { return control2_; }
    const std::shared_ptr<StyledTextLabel>& label1() const { return label1_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }

private:
    std::shared_ptr<QDTradeTitleItem> item_;
    std::shared_ptr<UIView> control_, control2_;
    std::shared_ptr<StyledTextLabel> label1_;
};
