/*
 * Builds the row lazily: a full-width grey strip with a bottom rule, three labels set side by side
 * by a QDViewsLayout, a clear button over the whole strip and a right-hand arrow. setObject puts
 * that strip into the content view once, shows the count taken from the object's numeric value and
 * matches the arrow to the table's data source. The tap handler flips the data source's
 * showInvalidItems flag through the owning screen, reloads, scrolls to the end and then updates
 * the arrow. setNumber may run before setObject because it builds the strip first.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartInvalidNumCell.h"

#include "Libraries/QDUI/Views/QDViewsLayout.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListDataSource.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartViewController.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

// The selector name must match the string given to addTargetActionForControlEvents in
// invalideView, since the button dispatches by that name.
QD_REGISTER_CLASS(QDXCartInvalidNumCell, b) {
    b.selector("showInvalidButtonTaped:", &QDXCartInvalidNumCell::showInvalidButtonTaped);
}

namespace {

constexpr double kInvalidRowFontSize = 14;
constexpr double kInvalidRowGroundWhite = 0.875, kInvalidRowLineWhite = 0.827, kInvalidRowTextWhite = 0.431;
// A fixed box 20 points in and 400 wide; the labels inside it are placed edge to edge because the
// layout spacing is set to 0.
constexpr CGRect kInvalidRowLayoutFrame{{20, 0}, {400, 50}};
constexpr double kInvalidRowArrowRight = 20;

// The label is as wide as its text in the 14-point system font and as tall as the row, so the
// layout can line the labels up with no gaps.
std::shared_ptr<UILabel> invalidRowLabel(const std::string& text, std::shared_ptr<UIColor> colour) {
    auto font = UIFont::systemFontOfSize(kInvalidRowFontSize);
    auto label = std::make_shared<UILabel>(
        CGRectMake(0, 0, sizeWithFont(text, *font).width, QDXCartInvalidNumCell::kRowHeight));
    label->setFont(font);
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(text);
    return label;
}

}  // namespace

// Built on the first call and returned from the cache afterwards, so the labels, layout, button
// and arrow exist once per cell. The width falls back to the cell's bounds while the content view
// still has zero width.
const std::shared_ptr<UIView>& QDXCartInvalidNumCell::invalideView() {
    if (invalideView_) return invalideView_;
    const double width = contentView()->bounds().size.width > 0 ? contentView()->bounds().size.width : bounds().size.width;
    invalideView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, kRowHeight));
    invalideView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    invalideView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(kInvalidRowGroundWhite, 1));
    // The 1-point rule sits on the last point of the row: y = 50 - 1 = 49.
    auto line = std::make_shared<UIView>(CGRectMake(0, kRowHeight - 1, width, 1));
    line->setBackgroundColor(UIColor::colorWithWhiteAlpha(kInvalidRowLineWhite, 1));
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    invalideView_->addSubview(line);

    layout_ = std::make_shared<QDViewsLayout>(kInvalidRowLayoutFrame);
    layout_->setViewSpace(0);
    const auto grey = UIColor::colorWithWhiteAlpha(kInvalidRowTextWhite, 1);
    layout_->addSubview(invalidRowLabel("您有", grey));
    countLabel_ = invalidRowLabel(" 0 ", UIColor::blackColor());
    countLabel_->setTag(kCountLabelTag);
    layout_->addSubview(countLabel_);
    layout_->addSubview(invalidRowLabel("件失效宝贝", grey));
    invalideView_->addSubview(layout_);

    // Added after the layout, so it lies above the labels and takes taps anywhere on the strip.
    foldButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    foldButton_->setFrame(invalideView_->bounds());
    foldButton_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    foldButton_->addTargetActionForControlEvents(this, "showInvalidButtonTaped:", UIControlEventTouchUpInside);
    invalideView_->addSubview(foldButton_);

    auto arrow = UIImage::imageNamed(kArrowUpImageName);
    // A missing image gives a zero size, and the arrow then collapses to a point.
    const CGSize size = arrow ? arrow->size() : CGSizeZero;
    arrowView_ = std::make_shared<UIImageView>(arrow);
    // Example: width 320 and a 12x8 arrow give x = 320 - 20 - 12 = 288 and y = (50 - 8) / 2 = 21.
    // The flexible left margin keeps it 20 points from the right edge when the width changes.
    arrowView_->setFrame(
        CGRectMake(width - kInvalidRowArrowRight - size.width, (kRowHeight - size.height) / 2, size.width, size.height));
    arrowView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    invalideView_->addSubview(arrowView_);
    return invalideView_;
}

void QDXCartInvalidNumCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    // Added only when the strip does not exist yet, so reusing the cell does not stack copies.
    if (!invalideView_) contentView()->addSubview(invalideView());
    // A null object shows 0; otherwise the numeric value is cut to an int.
    setNumber(object ? int(object->numericValue().intValue()) : 0);
    // The arrow is synced only when the table's data source is a QDXCartListDataSource; otherwise
    // it keeps its current image, which starts as the up arrow.
    if (auto* source = dynamic_cast<QDXCartListDataSource*>(tableView() ? tableView()->dataSource() : nullptr))
        showArrowFolded(!source->showInvalidItems());
}

void QDXCartInvalidNumCell::setNumber(int number) {
    // Called for its side effect: countLabel_ and layout_ must exist before they are used below.
    invalideView();
    countLabel_->setText(NSString::stringWithFormat(" %d ", number));
    CGRect frame = countLabel_->frame();
    // Measured again so that " 120 " widens the label. The forced layout then moves the label
    // after it at once.
    frame.size.width = sizeWithFont(countLabel_->text(), *countLabel_->font()).width;
    countLabel_->setFrame(frame);
    layout_->setNeedsLayout();
    layout_->layoutIfNeeded();
}

void QDXCartInvalidNumCell::showInvalidButtonTaped(const std::shared_ptr<NSObject>&) {
    auto* screen = QDXCartViewController::screenOfView(this);
    // Outside a cart screen the tap does nothing.
    if (!screen) return;
    // Holds the cell alive while the reload below may drop it from the table.
    auto keep = self();
    screen->trackClick(QDXCartViewController::kClickShowFail);
    const auto& source = screen->cartDataSource();
    // Order matters: flip the flag, reload, scroll, then set the arrow from the new flag.
    source->setShowInvalidItems(!source->showInvalidItems());
    screen->refreshDisplayNeedReload(false);
    screen->scrollToLastRow();
    showArrowFolded(!source->showInvalidItems());
}

void QDXCartInvalidNumCell::showArrowFolded(bool folded) {
    // Before invalideView has run there is no arrow to update.
    if (arrowView_) arrowView_->setImage(UIImage::imageNamed(folded ? kArrowUpImageName : kArrowDownImageName));
}
