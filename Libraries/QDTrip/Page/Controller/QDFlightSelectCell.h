// A table cell with a title, a right-aligned blue value whose centre stands at
// labelXCenter (190 at first), and a disclosure indicator. With
// highlightTextWhenSelected on, both texts turn white while the row is selected or
// highlighted. No screen places it.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class UILabel;

class QDFlightSelectCell : public UITableViewCell {
    QD_CLASS(QDFlightSelectCell, UITableViewCell)
public:
    QDFlightSelectCell() : QDFlightSelectCell(UITableViewCellStyleDefault, "") {}
    QDFlightSelectCell(UITableViewCellStyle style, std::string reuseIdentifier);

    void layoutSubviews() override;
    void setSelectedAnimated(bool selected, bool animated) override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;

    const std::shared_ptr<UILabel>& valueLabel() const { return valueLabel_; }
    void setValueLabel(std::shared_ptr<UILabel> label);
    bool highlightTextWhenSelected() const { return highlightTextWhenSelected_; }
    void setHighlightTextWhenSelected(bool on) { highlightTextWhenSelected_ = on; }
    double labelXCenter() const { return labelXCenter_; }
    void setLabelXCenter(double x) { labelXCenter_ = x; setNeedsLayout(); }

private:
    void showTextsWhite(bool white);

    std::shared_ptr<UILabel> valueLabel_;
    bool highlightTextWhenSelected_ = false;
    double labelXCenter_ = 190;
};
