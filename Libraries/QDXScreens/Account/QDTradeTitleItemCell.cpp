/*
 * Lays out a trade's title row. setObject removes the previous controls, takes the new ones from
 * the item or from a bare view, adds them to the content view and sizes the caption label to its
 * markup. layoutSubviews then moves the caption and each control to the vertical centre of the
 * 51-point row and leaves their x as it is.
 */
#include "QDTradeTitleItemCell.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDTradeTitleItem.h"
#include "Platform/TableFramework/Views/StyledTextLabel.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTradeTitleItemCell)

namespace {

constexpr UIEdgeInsets kTitleCellCaptionInsets{10, 20, 10, 10};
// Bounds for sizeThatFits that are large enough not to wrap or cut the caption.
constexpr double kTitleCellWideCaption = 10000;

// A view centred vertically in the row (its x rounded up when asked).
void centreInTitleRow(UIView* view, double rowHeight, bool roundX = false) {
    // A missing control or label is skipped.
    if (!view) return;
    CGRect frame = view->frame();
    if (roundX) frame.origin.x = std::ceil(frame.origin.x);
    // Rounds up: a 25-point caption in the 51-point row gives (51 − 25) / 2 = 13.
    frame.origin.y = std::ceil((rowHeight - frame.size.height) / 2);
    view->setFrame(frame);
}

}  // namespace

QDTradeTitleItemCell::QDTradeTitleItemCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    textLabel()->setTextColor(UIColor::grayColor());
    textLabel()->setFont(QDXStyleSheet::globalFont("normalFont"));
    label1_ = std::make_shared<StyledTextLabel>();
    label1_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(label1_);
    auto background = std::make_shared<UIImageView>(UIImage::imageNamed(kBackgroundImageName));
    background->setFrame(bounds());
    setBackgroundView(background);
}

void QDTradeTitleItemCell::setObject(std::shared_ptr<NSObject> object) {
    // Returns early only for a non-null object. A null object clears the row.
    if (object && (object == control_ || object == item_)) return;
    // Removes a control only while it is still in this content view, so a control that has since
    // moved to another view stays where it is.
    for (const auto& view : {control_, control2_})
        if (view && view->superview() == contentView()) view->removeFromSuperview();
    control_.reset();
    control2_.reset();
    item_.reset();
    if (auto view = std::dynamic_pointer_cast<UIView>(object)) {
        // A bare view serves as both controls.
        control_ = control2_ = view;
    } else if (auto item = std::dynamic_pointer_cast<QDTradeTitleItem>(object)) {
        item_ = item;
        control_ = item->control();
        control2_ = item->control2();
    }
    TableViewCell::setObject(object);
    for (const auto& view : {control_, control2_}) {
        if (!view) continue;
        view->setBackgroundColor(UIColor::clearColor());
        contentView()->addSubview(view);
    }
    // The base label is blanked; the caption is shown through label1.
    textLabel()->setText("");
    label1_->setHtml(item_ ? item_->caption() : std::string());
    // The insets are set before sizing, so the fitted size includes the 10 / 20 / 10 / 10 margins.
    label1_->setContentInset(kTitleCellCaptionInsets);
    CGRect frame = label1_->frame();
    // Only the size changes; the label keeps its origin, and layoutSubviews replaces just its y.
    frame.size = label1_->sizeThatFits(CGSizeMake(kTitleCellWideCaption, kTitleCellWideCaption));
    label1_->setFrame(frame);
    setNeedsLayout();
}

void QDTradeTitleItemCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    centreInTitleRow(label1_.get(), kRowHeight);
    centreInTitleRow(control_.get(), kRowHeight);
    // Only control2's x is rounded up.
    centreInTitleRow(control2_.get(), kRowHeight, true);
}
