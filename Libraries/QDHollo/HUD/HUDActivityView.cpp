/*
 * Shows a dark, rounded, zoom-animated activity box holding a spinner or a custom picture and an
 * optional caption. The box lives in a scroll view used only for zooming: scrolling is off, and
 * viewForZoomingInScrollView hands it backView_, which holds the spinner or picture and the
 * caption, while maskView_ beside it gives the dark background. animateShowInView zooms the box in
 * from kShowZoomScale. animateToHide shrinks it to zero bounds, and one animation later resetView
 * takes it out of its superview and restores full size. resetTimer_ is the one pending reset, and
 * a new show cancels it.
 */
#include "Libraries/QDHollo/HUD/HUDActivityView.h"

#include <cmath>

#include "Platform/Device/DeviceFacts.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(HUDActivityView)

namespace {

constexpr double kHUDMaskCornerRadius = 8;
constexpr double kHUDMinimumZoomScale = 0.1;
constexpr double kHUDMaximumZoomScale = 2.0;
constexpr double kHUDLabelGap = 6;
constexpr double kHUDLabelHeight = 25;
constexpr double kHUDLabelFontSize = 12;

// Every show and hide runs for kAnimationDuration with ease-out and no completion; the timers
// below do the follow-up work instead.
void animateHUDEaseOut(const std::function<void()>& changes) {
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(HUDActivityView::kAnimationDuration, 0,
                                                               UIViewAnimationOptionCurveEaseOut, changes, nullptr);
}

}  // namespace

HUDActivityView::HUDActivityView(const CGRect& frame, bool showTip) : UIView(frame), needShowTip_(showTip) {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setUserInteractionEnabled(true);
    const CGRect square = squareBounds();
    const CGRect bounds = this->bounds();

    // The scroll view is squareBounds in size and centred in this view; its flexible margins keep
    // it centred at that size as this view resizes.
    scrollView_ = std::make_shared<UIScrollView>(square);
    scrollView_->setCenter(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)));
    scrollView_->setScrollEnabled(false);
    scrollView_->setContentMode(UIViewContentModeCenter);
    scrollView_->setMinimumZoomScale(kHUDMinimumZoomScale);
    scrollView_->setMaximumZoomScale(kHUDMaximumZoomScale);
    scrollView_->setContentSize(square.size);
    scrollView_->setDelegate(static_cast<UIScrollViewDelegate*>(this));
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                     UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    addSubview(scrollView_);

    maskView_ = std::make_shared<UIView>(square);
    maskView_->setBackgroundColor(UIColor::blackColor());
    maskView_->layer()->setCornerRadius(kHUDMaskCornerRadius);
    maskView_->setAlpha(kMaskAlpha);
    maskView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scrollView_->addSubview(maskView_);

    backView_ = std::make_shared<UIView>(square);
    backView_->setBackgroundColor(UIColor::clearColor());
    scrollView_->addSubview(backView_);

    // Pads get the large white spinner, other devices the normal white one.
    indicator_ = std::make_shared<UIActivityIndicatorView>(isPad() ? UIActivityIndicatorViewStyleWhiteLarge
                                                                    : UIActivityIndicatorViewStyleWhite);
    indicator_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin);
    // indicatorCenter uses the spinner's height to raise it above centre on devices other than
    // pads.
    indicator_->setCenter(indicatorCenter(indicator_->frame().size.height));
    indicator_->startAnimating();
    backView_->addSubview(indicator_);

    // Every device but a pad gets a caption; a pad gets one only when showTip was passed.
    if (!isPad() || needShowTip_) {
        textLabel_ = std::make_shared<UILabel>(
            CGRectMake(0, std::floor(indicatorHeight_ / 2 + kHUDLabelGap), indicatorWidth_, kHUDLabelHeight));
        textLabel_->setTextAlignment(UITextAlignmentCenter);
        textLabel_->setText(kDefaultText);
        textLabel_->setFont(UIFont::boldSystemFontOfSize(kHUDLabelFontSize));
        textLabel_->setTextColor(UIColor::whiteColor());
        textLabel_->setBackgroundColor(UIColor::clearColor());
        textLabel_->setAdjustsFontSizeToFitWidth(false);
        textLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                        UIViewAutoresizingFlexibleWidth);
        backView_->addSubview(textLabel_);
    }
}

bool HUDActivityView::isPad() const { return DeviceFacts::userInterfaceIdiom() == UIUserInterfaceIdiomPad; }

CGPoint HUDActivityView::indicatorCenter(double height) const {
    // On a pad the item is centred; elsewhere it is raised by a quarter of its own height, e.g. an
    // area 100 high and an item 20 high give a centre y of floor(50 − 5) = 45.
    if (isPad()) return CGPointMake(indicatorWidth_ / 2, indicatorHeight_ / 2);
    return CGPointMake(std::floor(indicatorWidth_ / 2), std::floor(indicatorHeight_ / 2 - height / 4));
}

void HUDActivityView::setImageView(const std::shared_ptr<UIImageView>& imageView) {
    // A picture replaces the spinner for good; later calls cannot bring the spinner back.
    if (indicator_) {
        indicator_->removeFromSuperview();
        indicator_.reset();
    }
    // Setting the same view again does not detach it; a null view leaves the box with no spinner
    // or picture.
    if (imageView_ && imageView_ != imageView) imageView_->removeFromSuperview();
    imageView_ = imageView;
    if (!imageView_) return;
    imageView_->setCenter(indicatorCenter(imageView_->frame().size.height));
    backView_->addSubview(imageView_);
}

void HUDActivityView::setIndicatorImage(const std::shared_ptr<UIImage>& image) {
    // The picture is stretched to fill a square of kIndicatorImageSide points.
    auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, kIndicatorImageSide, kIndicatorImageSide));
    view->setImage(image);
    view->setContentMode(UIViewContentModeScaleToFill);
    setImageView(view);
}

void HUDActivityView::sizeToIndicator() {
    const CGRect frame = this->frame();
    // Shrinks the frame around its own centre to the indicator area: a 320 × 480 frame and a 100 ×
    // 100 area give insets of 110 and 190, leaving 100 × 100. Odd differences are floored, so a
    // frame 321 wide leaves 101.
    const double dx = std::floor((frame.size.width - indicatorWidth_) / 2);
    const double dy = std::floor((frame.size.height - indicatorHeight_) / 2);
    setFrame(CGRectInset(frame, dx, dy));
}

void HUDActivityView::animateShowInView(const std::shared_ptr<UIView>& view) {
    // Cancels a reset pending from an earlier hide, which would otherwise take the newly shown box
    // away.
    if (resetTimer_) {
        resetTimer_->invalidate();
        resetTimer_.reset();
    }
    // Detaching first lets a box that is already shown move to the new view.
    removeFromSuperview();
    // Starts from bounds and zoom at kShowZoomScale with the mask invisible, then animates to full
    // size and the mask's normal alpha.
    scrollView_->setBounds(CGRectMake(0, 0, std::floor(kShowZoomScale * indicatorWidth_),
                                      std::floor(kShowZoomScale * indicatorHeight_)));
    scrollView_->setZoomScale(kShowZoomScale);
    maskView_->setAlpha(0);
    // With a null view the animation still runs, but nothing is shown.
    if (view) view->addSubview(self<UIView>());
    animateHUDEaseOut([this] {
        scrollView_->setBounds(squareBounds());
        scrollView_->setZoomScale(1.0);
        maskView_->setAlpha(kMaskAlpha);
    });
}

void HUDActivityView::animateShowInViewAutoHideAfter(const std::shared_ptr<UIView>& view, double seconds) {
    animateShowInView(view);
    // Fires the animation's length after the requested seconds, so the box stays fully shown for
    // that long. The timer holds the view weakly and is not stored in resetTimer_, so a later show
    // does not cancel it.
    auto timer = NSTimer::timerWithTimeInterval(seconds + kAnimationDuration, false,
                                                [weak = weakSelf<HUDActivityView>()](const std::shared_ptr<NSTimer>&) {
                                                    if (auto self = weak.lock()) self->animateToHide();
                                                });
    NSRunLoop::mainRunLoop()->addTimer(timer);
}

void HUDActivityView::animateToHide() {
    // A box that is not shown is left alone.
    if (!superview()) return;
    // Shrinks to zero bounds and kHiddenZoomScale while the mask fades.
    animateHUDEaseOut([this] {
        scrollView_->setBounds(CGRectZero);
        scrollView_->setZoomScale(kHiddenZoomScale);
        maskView_->setAlpha(0);
    });
    // Only the newest hide schedules a reset; an older pending one is cancelled.
    if (resetTimer_) resetTimer_->invalidate();
    resetTimer_ = NSTimer::timerWithTimeInterval(kAnimationDuration, false,
                                                 [weak = weakSelf<HUDActivityView>()](const std::shared_ptr<NSTimer>&) {
                                                     if (auto self = weak.lock()) {
                                                         // The fired timer is cleared, so a later show has
                                                         // nothing to cancel.
                                                         self->resetTimer_.reset();
                                                         self->resetView();
                                                     }
                                                 });
    NSRunLoop::mainRunLoop()->addTimer(resetTimer_);
}

void HUDActivityView::resetView() {
    // Takes the box off screen and restores full bounds, zoom 1 and the mask's alpha.
    removeFromSuperview();
    scrollView_->setBounds(squareBounds());
    scrollView_->setZoomScale(1.0);
    maskView_->setAlpha(kMaskAlpha);
}

// Zooming scales backView_ alone, so the spinner or picture and the caption shrink and grow, while
// the mask follows the scroll view's bounds through its autoresizing.
std::shared_ptr<UIView> HUDActivityView::viewForZoomingInScrollView(UIScrollView*) { return backView_; }
