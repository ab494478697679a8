// Shows a QDTraceSummaryItem on a clear content view: the total price (caption) in a
// styled-text label at (12, 9, 220, 20) and the item count (text) right-aligned at
// (220, 11, 70, 16), both parsed from their markup; the cell's own labels stay empty.
// 38 high. Setting the item it shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableCaptionItemCell.h"

class StyledTextLabel;

class QDTraceSummaryCell : public TableCaptionItemCell {
    QD_CLASS(QDTraceSummaryCell, TableCaptionItemCell)
public:
    static constexpr double kRowHeight = 38;

    QDTraceSummaryCell();

    const std::shared_ptr<StyledTextLabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<StyledTextLabel>& countLabel() const { return countLabel_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }

private:
    std::shared_ptr<StyledTextLabel> priceLabel_, countLabel_;
};
