// The detail table's second row: one wrapped text 16 points from the top over the row
// separator; the cell is the text's height + 36 high.
//
//   cell->setTipWithMaxWidth(model->promotionInfo(), 700);
//   cell->resetWithMaxWidth(940);   // on rotation: the same text wrapped again
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

class UILabel;

class QDXItemDetailTipCell : public UITableViewCell {
    QD_CLASS(QDXItemDetailTipCell, UITableViewCell)
public:
    static constexpr double kTipTop = 16;
    static constexpr double kTipExtraHeight = 36;
    static constexpr double kTipBoxHeight = 999;
    static constexpr double kTipFontSize = 14;

    QDXItemDetailTipCell() : QDXItemDetailTipCell(UITableViewCellStyleDefault, "") {}
    QDXItemDetailTipCell(UITableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<UIView>& separator() const { return separator_; }
    void setTipWithMaxWidth(const std::string& tip, double width);
    // The current text again, wrapped to the width.
    void resetWithMaxWidth(double width);

private:
    std::shared_ptr<UILabel> tipLabel_;
    std::shared_ptr<UIView> separator_;
};
