/*
 * Draws the foldable detail row. The constructor adds the detail-lines container, the "订单详情" label
 * and the arrow once. setObject restyles the caption, rebuilds one label per detail line inside
 * the container and hides the container when folded. layoutSubviews pins the caption, label and
 * arrow to fixed frames, and the row height follows the item's needDetail flag. shownUnfolded_
 * remembers the flag last drawn, so folding or unfolding the item the cell already shows still
 * redraws it.
 */
#include "QDTradeDetailItemCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Foundation/NSString.h"
#include "QDTradeDetailItem.h"
#include "QDTradeScreenParts.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTradeDetailItemCell)

namespace {

constexpr CGRect kDetailCellLinesFrame{{20, 45}, {728, 110}};
constexpr CGRect kDetailCellCaptionFrame{{20, 15}, {400, 20}};
constexpr CGRect kDetailCellRightLabelFrame{{650, 15}, {70, 20}};
constexpr CGRect kDetailCellArrowFrame{{720, 18}, {20, 14}};

}  // namespace

QDTradeDetailItemCell::QDTradeDetailItemCell() {
    auto content = contentView();
    content->setBackgroundColor(QDTradeScreenParts::backgroundPattern());
    titleView_ = std::make_shared<UIView>(kDetailCellLinesFrame);
    titleView_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(titleView_);
    rightLabel_ = std::make_shared<UILabel>();
    rightLabel_->setText(kRightText);
    rightLabel_->setFont(QDXStyleSheet::globalFont("smallFont"));
    rightLabel_->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    rightLabel_->setBackgroundColor(UIColor::clearColor());
    content->addSubview(rightLabel_);
    rightImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed(kArrowDownImageName));
    content->addSubview(rightImageView_);
}

void QDTradeDetailItemCell::setObject(std::shared_ptr<NSObject> object) {
    auto item = std::dynamic_pointer_cast<QDTradeDetailItem>(object);
    const bool unfolded = item && item->needDetail();
    // Same item and same fold state means there is nothing to redraw; comparing the flag as well
    // lets a reloaded row redraw after needDetail flips on the item it already holds.
    if (object == this->object() && unfolded == shownUnfolded_) return;
    shownUnfolded_ = unfolded;
    TableTextItemCell::setObject(object);
    auto font = QDXStyleSheet::globalFont("smallFont");
    auto grey = QDXStyleSheet::globalColor("light136GrayColor");
    auto& caption = *textLabel();
    caption.setText(item ? item->caption() : std::string());
    caption.setTextColor(grey);
    caption.setFont(font);
    caption.setBackgroundColor(UIColor::clearColor());
    // Iterates over a copy because removeFromSuperview changes the subviews list; the old lines
    // must go because the cell is reused for other trades.
    for (auto view : std::vector<std::shared_ptr<UIView>>(titleView_->subviews())) view->removeFromSuperview();
    if (item) {
        const double width = titleView_->bounds().size.width;
        for (size_t i = 0; i < item->textArray().size(); ++i) {
            // Line i sits at y = 25·i and is 20 high, so four lines end at y 95, inside the
            // 110-high container.
            auto line = std::make_shared<UILabel>(CGRectMake(0, kLinePitch * double(i), width, kLineHeight));
            line->setTextAlignment(UITextAlignmentLeft);
            line->setFont(font);
            line->setTextColor(grey);
            line->setBackgroundColor(UIColor::clearColor());
            line->setText(NSString::stringByReplacingOccurrencesOfString(item->textArray()[i], "\r\n", ","));
            titleView_->addSubview(line);
        }
    }
    // The lines are built even when folded and only their visibility follows the flag; unfolded
    // shows the down arrow, folded the up arrow.
    titleView_->setHidden(!unfolded);
    rightImageView_->setImage(UIImage::imageNamed(unfolded ? kArrowDownImageName : kArrowUpImageName));
    setNeedsLayout();
}

void QDTradeDetailItemCell::layoutSubviews() {
    // The base layout positions the text label, so the fixed frames are set after it to take
    // effect.
    TableTextItemCell::layoutSubviews();
    textLabel()->setFrame(kDetailCellCaptionFrame);
    rightLabel_->setFrame(kDetailCellRightLabelFrame);
    rightImageView_->setFrame(kDetailCellArrowFrame);
}

double QDTradeDetailItemCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<QDTradeDetailItem>(object);
    // A null object or one of another kind counts as folded and gets 50.
    return item && item->needDetail() ? kUnfoldedRowHeight : kFoldedRowHeight;
}
