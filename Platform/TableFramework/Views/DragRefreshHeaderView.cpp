/*
 * Builds the pull-to-refresh header: two centred labels, an arrow image and a spinner, all placed
 * against the header's bottom edge. setStatus sets the status text and then either animates the
 * arrow's rotation or hides the arrow behind a running spinner. setUpdateDate writes a formatted
 * last-update line. The constructor applies the pull status and an empty date last, after every
 * subview exists, so the labels start filled.
 */
#include "Platform/TableFramework/Views/DragRefreshHeaderView.h"

#include <cmath>

#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(DragRefreshHeaderView)

namespace {
// These are distances up from the bottom edge. The status label begins 48 points above it and the
// date label 30, both 20 tall, so the status sits just above the date.
constexpr double kStatusTop = 48, kUpdatedTop = 30, kLabelHeight = 20;
}

DragRefreshHeaderView::DragRefreshHeaderView(const CGRect& frame) : UIView(frame) {
    auto grey = UIColor::colorWithRedGreenBlueAlpha(109 / 255.0, 128 / 255.0, 153 / 255.0, 1);
    // Shared label setup; the flexible-width mask keeps each label as wide as the header when the
    // header resizes.
    auto makeLabel = [&](std::shared_ptr<UIFont> font) {
        auto label = std::make_shared<UILabel>();
        label->setFont(std::move(font));
        label->setTextColor(grey);
        label->setShadowColor(UIColor::colorWithWhiteAlpha(0.9, 1));
        label->setShadowOffset(CGSizeMake(0, 1));
        label->setBackgroundColor(UIColor::clearColor());
        label->setTextAlignment(UITextAlignmentCenter);
        label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        addSubview(label);
        return label;
    };
    lastUpdatedLabel_ = makeLabel(UIFont::systemFontOfSize(12));
    statusLabel_ = makeLabel(UIFont::boldSystemFontOfSize(13));
    arrow_ = std::make_shared<UIImageView>();
    arrow_->setContentMode(UIViewContentModeScaleAspectFit);
    // The arrow image is taken only from the image cache; with nothing cached under that URL it
    // stays empty until setArrowImage.
    if (auto image = URLImageResponse::cachedImageForURL("bundle://blueArrow.png")) arrow_->setImage(image);
    addSubview(arrow_);
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    addSubview(spinner_);
    setStatus(DragRefreshHeaderStatusPullToReload);
    setUpdateDate(std::nullopt);
}

void DragRefreshHeaderView::setStatus(int status) {
    // Values outside 0 to 2 return before any state or view changes.
    if (status < DragRefreshHeaderStatusReleaseToReload || status > DragRefreshHeaderStatusLoading) return;
    status_ = DragRefreshHeaderStatus(status);
    switch (status_) {
        case DragRefreshHeaderStatusReleaseToReload:
            statusLabel_->setText(TableFrameworkStrings::localizedString("Release to update..."));
            arrow_->setHidden(false);
            // A half-turn points the arrow the other way. Pull-to-reload animates back to the
            // identity, and loading leaves the transform as it was while the arrow is hidden.
            UIView::animateWithDurationAnimations(kArrowFlipDuration, [&] { arrow_->setTransform(CGAffineTransformMakeRotation(M_PI)); });
            spinner_->stopAnimating();
            break;
        case DragRefreshHeaderStatusPullToReload:
            statusLabel_->setText(TableFrameworkStrings::localizedString("Pull down to update..."));
            arrow_->setHidden(false);
            UIView::animateWithDurationAnimations(kArrowFlipDuration, [&] { arrow_->setTransform(CGAffineTransformIdentity); });
            spinner_->stopAnimating();
            break;
        case DragRefreshHeaderStatusLoading:
            statusLabel_->setText(TableFrameworkStrings::localizedString("Updating..."));
            arrow_->setHidden(true);
            spinner_->startAnimating();
            break;
    }
    setNeedsLayout();
}

void DragRefreshHeaderView::setUpdateDate(std::optional<Date> date) {
    updateDate_ = date;
    // No date blanks the label rather than showing the prefix.
    if (!date) {
        lastUpdatedLabel_->setText("");
        return;
    }
    // The numeric date replaces %@ in the localized template.
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH:mm");
    lastUpdatedLabel_->setText(
        NSString::stringWithFormat(TableFrameworkStrings::localizedString("Last updated: %@"), formatter.stringFromDate(*date)));
}

void DragRefreshHeaderView::setTextColor(std::shared_ptr<UIColor> color) {
    statusLabel_->setTextColor(color);
    lastUpdatedLabel_->setTextColor(std::move(color));
}

void DragRefreshHeaderView::setShadowColor(std::shared_ptr<UIColor> color) {
    statusLabel_->setShadowColor(color);
    lastUpdatedLabel_->setShadowColor(std::move(color));
}

void DragRefreshHeaderView::setArrowImage(std::shared_ptr<UIImage> image) { arrow_->setImage(std::move(image)); }

void DragRefreshHeaderView::layoutSubviews() {
    // Everything stands at the bottom of the header, where the pull reveals it first.
    const CGRect b = bounds();
    const double h = b.size.height, w = b.size.width;
    lastUpdatedLabel_->setFrame(CGRectMake(0, h - kUpdatedTop, w, kLabelHeight));
    statusLabel_->setFrame(CGRectMake(0, h - kStatusTop, w, kLabelHeight));
    // The arrow's box is 30 by 55 points, 25 from the left and ending 10 above the bottom. It is
    // set through center and bounds, which stay meaningful under the rotation transform.
    const CGRect arrowFrame = CGRectMake(25, h - 65, 30, 55);
    arrow_->setCenter(CGPointMake(arrowFrame.origin.x + arrowFrame.size.width / 2, arrowFrame.origin.y + arrowFrame.size.height / 2));
    arrow_->setBounds(CGRectMake(0, 0, arrowFrame.size.width, arrowFrame.size.height));
    const CGSize s = spinner_->sizeThatFits(CGSizeZero);
    // Centres the spinner in the arrow's 30-point column, with its middle 38 points above the
    // bottom.
    spinner_->setFrame(CGRectMake(25 + (30 - s.width) / 2, h - 38 - s.height / 2, s.width, s.height));
}
