/*
 * A heads-up view that starts hidden and transparent, holding a label and, by mode, a spinner or
 * the caller's view. layoutSubviews sizes the dark box around indicator and label, and drawRect
 * paints it. show and hide animate alpha and, in zoom mode, the scale; generation_ counts each
 * call, so the completion of an older hide animation leaves the HUD alone. hidden() does the final
 * hide, the optional removal and the delegate call. hideAfterDelay arms a one-shot timer that any
 * later show or hide cancels. Inside a window the HUD is turned to the interface orientation.
 */
#include "Platform/Packages/ProgressHUD/ProgressHUD.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"

QD_REGISTER_CLASS(ProgressHUD, b) { b.property("labelText", &ProgressHUD::labelText, &ProgressHUD::setLabelText); }

// Starts transparent and hidden so nothing shows before show(); the label exists from the start so
// the setters can always use it.
ProgressHUD::ProgressHUD(const CGRect& frame) : UIView(frame), labelFont_(UIFont::boldSystemFontOfSize(16)) {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setOpaque(false);
    setBackgroundColor(UIColor::clearColor());
    setAlpha(0);
    setHidden(true);
    label_ = std::make_shared<UILabel>();
    label_->setFont(labelFont_);
    label_->setTextColor(UIColor::whiteColor());
    label_->setBackgroundColor(UIColor::clearColor());
    label_->setTextAlignment(UITextAlignmentCenter);
    addSubview(label_);
    // Builds the spinner for the default indeterminate mode.
    updateIndicator();
}

// A null view gives a zero-sized HUD.
ProgressHUD::ProgressHUD(const std::shared_ptr<UIView>& view) : ProgressHUD(view ? view->bounds() : CGRectZero) {}

// Stops a pending delayed hide along with the HUD.
ProgressHUD::~ProgressHUD() { cancelDelayedHide(); }

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedToAnimated(const std::shared_ptr<UIView>& view, bool animated) {
    auto hud = std::make_shared<ProgressHUD>(view);
    // With a null view the HUD is still shown, but in no view.
    if (view) view->addSubview(hud);
    hud->show(animated);
    return hud;
}

void ProgressHUD::setMode(ProgressHUDMode mode) {
    mode_ = mode;
    updateIndicator();
}

void ProgressHUD::setLabelText(std::string text) {
    labelText_ = std::move(text);
    label_->setText(labelText_);
    // Layout because the box's size follows the text, display because the box is repainted.
    setNeedsLayout();
    setNeedsDisplay();
}

void ProgressHUD::setLabelFont(std::shared_ptr<UIFont> font) {
    // A null font is ignored, so the label always keeps a font.
    if (!font) return;
    labelFont_ = std::move(font);
    label_->setFont(labelFont_);
    setNeedsLayout();
}

void ProgressHUD::setCustomView(std::shared_ptr<UIView> view) {
    customView_ = std::move(view);
    updateIndicator();
}

void ProgressHUD::updateIndicator() {
    // Both possible indicators are taken out first, so a mode change never leaves two in the box;
    // the custom view is only unparented, and is kept for later.
    if (spinner_) spinner_->removeFromSuperview();
    if (customView_) customView_->removeFromSuperview();
    spinner_.reset();
    if (mode_ == ProgressHUDModeIndeterminate) {
        spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleWhiteLarge);
        spinner_->startAnimating();
        addSubview(spinner_);
    } else if (mode_ == ProgressHUDModeCustomView && customView_) {
        addSubview(customView_);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void ProgressHUD::layoutSubviews() {
    const CGRect b = bounds();
    std::shared_ptr<UIView> indicator = mode_ == ProgressHUDModeIndeterminate ? std::static_pointer_cast<UIView>(spinner_)
                                        : mode_ == ProgressHUDModeCustomView ? customView_
                                                                             : nullptr;
    CGSize ind = CGSizeZero;
    // The spinner is measured at its natural size; a custom view keeps the size it was given.
    if (indicator) ind = mode_ == ProgressHUDModeIndeterminate ? spinner_->sizeThatFits(CGSizeZero) : indicator->bounds().size;
    CGSize text = labelText_.empty() ? CGSizeZero : label_->sizeThatFits(CGSizeMake(10000, 10000));
    // The label is at most the HUD's width less four margins: a 320-wide HUD allows 240.
    text.width = std::min(text.width, std::max(0.0, b.size.width - 4 * kMargin));
    double w = std::max(ind.width, text.width) + 2 * kMargin;
    double h = ind.height + text.height + 2 * kMargin + (ind.height > 0 && text.height > 0 ? kPadding : 0);
    // Example: a 37 x 37 spinner and text 30 x 20 give w = 77 and h = 37 + 20 + 40 + 4 = 101, so w
    // becomes 101.
    w = std::max(w, h);  // never taller than wide
    box_ = CGRectMake(std::round((b.size.width - w) / 2), std::round((b.size.height - h) / 2), w, h);
    double y = box_.origin.y + kMargin;
    if (indicator) {
        indicator->setFrame(CGRectMake(std::round(b.size.width / 2 - ind.width / 2), y, ind.width, ind.height));
        y += ind.height + (text.height > 0 ? kPadding : 0);
    }
    label_->setFrame(CGRectMake(std::round(b.size.width / 2 - text.width / 2), y, text.width, text.height));
    label_->setHidden(labelText_.empty());
}

CGAffineTransform ProgressHUD::restingTransform() const {
    // The orientation turn applies only when the direct superview is a window.
    if (!dynamic_cast<UIWindow*>(superview().get())) return CGAffineTransformIdentity;
    return UIWindow::rootViewTransformForOrientation(UIApplication::sharedApplication()->statusBarOrientation());
}

void ProgressHUD::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    auto* window = dynamic_cast<UIWindow*>(superview().get());
    if (!window) return;
    // Cover the window upright: the interface's size, turned as the root view is.
    const UIInterfaceOrientation o = UIApplication::sharedApplication()->statusBarOrientation();
    const bool sideways = o == UIInterfaceOrientationLandscapeLeft || o == UIInterfaceOrientationLandscapeRight;
    const CGRect w = window->bounds();
    // The transform is cleared first, so bounds and centre are set unturned.
    setTransform(CGAffineTransformIdentity);
    // Landscape swaps the sides: a 320 x 480 window gives 480 x 320 bounds, which the resting turn
    // then lays over the window.
    setBounds(CGRectMake(0, 0, sideways ? w.size.height : w.size.width, sideways ? w.size.width : w.size.height));
    setCenter(CGPointMake(w.origin.x + w.size.width / 2, w.origin.y + w.size.height / 2));
    setTransform(restingTransform());
}

void ProgressHUD::drawRect(const CGRect&) {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    ctx->saveGState();
    // A black box at 80% opacity with corners of radius 10.
    ctx->setFillColor(CGColor::rgba(0, 0, 0, 0.8));
    ctx->beginPath();
    ctx->addRoundedRect(box_, 10);
    ctx->fillPath();
    ctx->restoreGState();
}

void ProgressHUD::show(bool animated) {
    // Bumping the generation makes a running hide animation's completion do nothing.
    cancelDelayedHide();
    ++generation_;
    shown_ = true;
    setHidden(false);
    // The box and subviews are placed before the HUD becomes visible.
    layoutIfNeeded();
    if (animated) {
        setAlpha(0);
        if (animationType_ == ProgressHUDAnimationZoom)
            setTransform(CGAffineTransformConcat(CGAffineTransformMakeScale(kZoomFactor, kZoomFactor), restingTransform()));
        UIView::animateWithDurationAnimations(kAnimationDuration, [this] {
            setAlpha(1);
            setTransform(restingTransform());
        });
    } else {
        setTransform(restingTransform());
        setAlpha(1);
    }
}

void ProgressHUD::hide(bool animated) {
    cancelDelayedHide();
    // Hiding a HUD that isn't shown does nothing, not even the delegate call.
    if (!shown_) return;
    shown_ = false;
    const uint64_t generation = ++generation_;
    if (!animated) {
        setAlpha(0);
        hidden();
        return;
    }
    // The completion holds only a weak reference, so a HUD destroyed mid-animation is skipped.
    WeakRef<ProgressHUD> weak(this);
    UIView::animateWithDurationAnimationsCompletion(
        kAnimationDuration,
        [this] {
            if (animationType_ == ProgressHUDAnimationZoom)
                setTransform(CGAffineTransformConcat(CGAffineTransformMakeScale(1 / kZoomFactor, 1 / kZoomFactor),
                                                     restingTransform()));
            setAlpha(0.02);  // not 0, so the animation runs
        },
        [weak, generation](bool) {
            auto* hud = weak.get();
            // A show or hide since this one began changed the generation, so this stale completion
            // stops here.
            if (!hud || hud->generation_ != generation) return;
            hud->setAlpha(0);
            hud->hidden();
        });
}

void ProgressHUD::hidden() {
    // Holds the HUD alive through removeFromSuperview and the delegate call, in case the superview
    // held the last reference.
    auto keep = weak_from_this().lock();
    setHidden(true);
    // Undoes the zoom scale so the next show starts from rest.
    setTransform(restingTransform());
    if (removeOnHide_) removeFromSuperview();
    if (auto d = delegate_.lock()) d->hudWasHidden(this);
}

void ProgressHUD::hideAfterDelay(bool animated, double delay) {
    cancelDelayedHide();
    WeakRef<ProgressHUD> weak(this);
    // Negative delays count as 0; the timer doesn't repeat and holds only a weak reference.
    hideTimer_ = NSTimer::scheduledTimerWithTimeInterval(std::max(0.0, delay), false, [weak, animated](const std::shared_ptr<NSTimer>&) {
        if (auto* hud = weak.get()) {
            // Dropped before hide(), whose cancelDelayedHide would otherwise invalidate the timer
            // that is firing.
            hud->hideTimer_.reset();
            hud->hide(animated);
        }
    });
}

void ProgressHUD::cancelDelayedHide() {
    // Moving empties hideTimer_ first, so a second call finds nothing to invalidate.
    if (auto timer = std::move(hideTimer_)) timer->invalidate();
}
