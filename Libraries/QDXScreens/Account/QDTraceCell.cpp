/*
 * Sets up a transit-step row whose look depends on whether its item is the latest step. setObject
 * picks the fonts, colours and icon, chooses which of the two lazily made lines sits in the view,
 * and stores lastTrace_. layoutSubviews reads lastTrace_ to shift and vertically centre the icon,
 * caption and time, and frames the borders and lines to the content size. Row height is computed
 * statically from the caption alone.
 */
#include "QDTraceCell.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDTraceCellParts.h"
#include "QDTraceItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDTraceCell)

namespace {

// These are the icon square and its starting spot; layout later recentres it vertically.
constexpr double kTraceIconSide = 10;
constexpr double kTraceIconX = 10, kTraceIconY = 22;
constexpr double kTraceTextX = 30;
constexpr double kTraceDetailX = 210, kTraceDetailWidth = 90, kTraceDetailHeight = 34;
constexpr double kTraceSeparatorInset = 6;

}  // namespace

QDTraceCell::QDTraceCell() : TableCaptionItemCell(UITableViewCellStyleValue2) {
    auto content = contentView();
    // What the row does not draw shows the table's background.
    setBackgroundColor(UIColor::clearColor());
    content->setBackgroundColor(UIColor::whiteColor());
    iconView_ = std::make_shared<UIImageView>(CGRectMake(kTraceIconX, kTraceIconY, kTraceIconSide, kTraceIconSide));
    iconView_->setImage(UIImage::imageNamed(kGreenIconName));
    content->addSubview(iconView_);
    const CGSize size = content->bounds().size;
    // The borders are framed from the constructor's content size; layoutSubviews reframes them to
    // the real size.
    leftBorder_ = QDTraceCellParts::borderView(CGRectMake(0, 0, QDTraceCellParts::kBorderWidth, size.height));
    rightBorder_ = QDTraceCellParts::borderView(CGRectMake(size.width - QDTraceCellParts::kBorderWidth, 0,
                                                           QDTraceCellParts::kBorderWidth, size.height));
    content->addSubview(leftBorder_);
    content->addSubview(rightBorder_);
}

const std::shared_ptr<UIImageView>& QDTraceCell::separatorLineView() {
    if (!separatorLineView_) separatorLineView_ = QDTraceCellParts::lineSeparatorView(CGRectZero);
    return separatorLineView_;
}

const std::shared_ptr<UIView>& QDTraceCell::bottomLineView() {
    if (!bottomLineView_) bottomLineView_ = QDTraceCellParts::borderView(CGRectZero);
    return bottomLineView_;
}

void QDTraceCell::setObject(std::shared_ptr<NSObject> object) {
    if (object == this->object()) return;
    TableCaptionItemCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDTraceItem>(object);
    // Kept for layoutSubviews, which shifts the latest step's icon and caption.
    lastTrace_ = item && item->lastTrace();

    auto font = QDXStyleSheet::globalFont("littleFont");
    auto colour = lastTrace_ ? QDTraceCellParts::latestStepColor() : QDXStyleSheet::globalColor("light136GrayColor");
    auto background = QDXStyleSheet::globalColor("backgroundTextColor");
    auto& caption = *textLabel();
    caption.setFont(font);
    caption.setTextColor(colour);
    caption.setBackgroundColor(background);
    caption.setTextAlignment(UITextAlignmentLeft);
    // Zero lines lets the description wrap as far as it needs.
    caption.setNumberOfLines(0);
    if (auto& time = detailTextLabel()) {
        time->setFont(font);
        time->setTextColor(colour);
        time->setBackgroundColor(background);
        time->setNumberOfLines(2);
    }

    iconView_->setImage(UIImage::imageNamed(lastTrace_ ? kRedIconName : kGreenIconName));
    // Only the line matching the item is in the view: a latest step swaps the dotted separator for
    // the bottom line and any other step does the reverse, so a reused cell never shows both.
    if (lastTrace_) {
        if (separatorLineView_) separatorLineView_->removeFromSuperview();
        contentView()->addSubview(bottomLineView());
    } else {
        if (bottomLineView_) bottomLineView_->removeFromSuperview();
        contentView()->addSubview(separatorLineView());
    }
    // The shifts and line frames depend on the new item, so layout has to run again.
    setNeedsLayout();
}

void QDTraceCell::layoutSubviews() {
    TableCaptionItemCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    const double w = size.width, h = size.height;
    // The latest step moves the icon 1 point and the caption 2 points to the right.
    const double shift = lastTrace_ ? 1 : 0;

    auto& caption = *textLabel();
    const CGSize fitted = caption.sizeThatFits(CGSizeMake(kCaptionWidth, 0));
    // Vertically centred and floored: a 54-high row puts the icon at y floor(44 / 2) = 22.
    iconView_->setFrame(CGRectMake(kTraceIconX + shift, std::floor((h - kTraceIconSide) / 2), kTraceIconSide,
                                   kTraceIconSide));
    // The caption takes its size fitted within 170 points and is centred the same way.
    caption.setFrame(CGRectMake(kTraceTextX + 2 * shift, std::floor((h - fitted.height) / 2), fitted.width,
                                fitted.height));
    // The time box is centred too: (54 - 34) / 2 = 10.
    if (auto& time = detailTextLabel())
        time->setFrame(
            CGRectMake(kTraceDetailX, std::floor((h - kTraceDetailHeight) / 2), kTraceDetailWidth, kTraceDetailHeight));

    const double border = QDTraceCellParts::kBorderWidth;
    leftBorder_->setFrame(CGRectMake(0, 0, border, h));
    rightBorder_->setFrame(CGRectMake(w - border, 0, border, h));
    // Every line made so far is framed, but only the one currently in the view shows.
    if (bottomLineView_) bottomLineView_->setFrame(CGRectMake(0, h - border, w, border));
    if (separatorLineView_)
        separatorLineView_->setFrame(CGRectMake(kTraceSeparatorInset, h - 1, w - kTraceSeparatorInset, 1));
}

double QDTraceCell::rowHeightForDescription(const std::string& description) {
    auto font = QDXStyleSheet::globalFont("smallFont");
    // No font or an empty description gives the standard 54.
    if (!font || description.empty()) return kRowHeight;
    const double height = sizeWithFontConstrainedToSizeLineBreakMode(description, *font, CGSizeMake(kCaptionWidth, 1e7),
                                                                     UILineBreakModeWordWrap)
                              .height;
    // Only a description taller than 34 grows the row: one measured 51 high gives 71, while one 30
    // high stays at 54.
    return height > kFittingHeight ? height + kTallRowPadding : kRowHeight;
}

double QDTraceCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto item = std::dynamic_pointer_cast<TableCaptionItem>(object);
    // Any object that is not a caption item measures as empty and gets 54.
    return rowHeightForDescription(item ? item->caption() : std::string());
}
