// The app's look for caption rows: the caption (one line, black, normal font) in a
// 100-point column at x 20, the text (any number of lines, the text-field colour) in
// a 270-point column 10 points from the right edge, both starting at
// trunc((48 - caption height) / 2); a faint selected background, no accessory, no
// selection style, and the separator image line at the bottom of the row. The row is
// text height + 48 - caption height + 3 high (heights measured in the normal font).
// Setting the item it already shows does nothing.
#pragma once

#include <string>

#include "Platform/TableFramework/Cells/TableCaptionItemCell.h"

class UIImageView;

class QDTableCaptionItemCell : public TableCaptionItemCell {
    QD_CLASS(QDTableCaptionItemCell, TableCaptionItemCell)
public:
    static constexpr double kCaptionX = 20;
    static constexpr double kCaptionWidth = 100;
    static constexpr double kTextWidth = 270;
    static constexpr double kTextRightMargin = 10;
    static constexpr double kBandHeight = 48;
    static constexpr double kSeparatorAllowance = 3;

    // Always the value 2 cell style.
    QDTableCaptionItemCell();

    const std::shared_ptr<UIImageView>& separatorLineView() const { return separatorLineView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

    // The caption's height in the normal font within the caption column; 0 without a caption.
    static double captionHeightForText(const std::string& caption);

private:
    std::shared_ptr<UIImageView> separatorLineView_;
};
