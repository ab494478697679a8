/*
 * Builds the form's container at a fixed 768×1024 frame and fades the form in at once. The dimming
 * view is added first so it stays beneath the form. Orientation calls go to the form unchanged.
 */
#include "SPCardView.h"

#include "Libraries/SPForQuenda/Views/SPCardRightView.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(SPCardView)

SPCardView::SPCardView(const std::shared_ptr<SPNewCardInfo>& info) : UIView(kFrame) {
    auto dimming = std::make_shared<UIView>(kFrame);
    dimming->setBackgroundColor(UIColor::blackColor());
    // Left at 0 so that the presenter's appear block, which finds this view by its tag, animates
    // it up from transparent.
    dimming->setAlpha(0);
    dimming->setTag(kDimmingTag);
    addSubview(dimming);

    cardRightView_ = SPCardRightView::initWithMessage(info);
    // Set to 0 before the block, so the block animates the form from transparent to opaque.
    cardRightView_->setAlpha(0);
    cardRightView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(cardRightView_);

    // This block has no delegate, so nothing is told when the fade-in ends.
    UIView::beginAnimationsContext("");
    UIView::setAnimationDuration(kFormFadeDuration);
    UIView::setAnimationCurve(UIViewAnimationCurveEaseInOut);
    cardRightView_->setAlpha(1.0);
    UIView::commitAnimations();
}

void SPCardView::setLayoutSubviewsDuration(UIInterfaceOrientation orientation, double duration) {
    cardRightView_->setLayoutSubviewsDuration(orientation, duration);
}

void SPCardView::didRotateFromInterface(UIInterfaceOrientation fromOrientation) {
    cardRightView_->didRotateFromInterface(fromOrientation);
}
