/*
 * Runs the single shared progress box. currentIndicator makes it on demand, turns it for the
 * device and subscribes it to orientation changes. displayActivity and displayCompleted swap
 * between the spinner and the "✓" label, then fade the box in. hide fades it out, and hidden takes
 * it out of the window and the shared slot. The selectors "hide", "hidden" and "setProperRotation"
 * are registered so the delayed call and the notification can reach them by name.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"

#include <cmath>
#include <numbers>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"

QD_REGISTER_CLASS(RLYActivityIndicator, b) {
    b.selector("hide", &RLYActivityIndicator::hide);
    b.selector("hidden", &RLYActivityIndicator::hidden);
    b.selector("setProperRotation", &RLYActivityIndicator::setProperRotation);
}

namespace {

std::shared_ptr<RLYActivityIndicator>& sharedActivityIndicator() {
    // The one shared instance. hidden resets it, so the next currentIndicator builds a fresh box.
    static std::shared_ptr<RLYActivityIndicator> indicator;
    return indicator;
}

CGRect activityBoxFrame() {
    double side = RLYActivityIndicator::kSide;
    auto window = UIApplication::sharedApplication()->keyWindow();
    // Without a key window the box is centred on the origin; side 160 gives the frame (-80, -80,
    // 160, 160).
    if (!window) return CGRectMake(-side / 2, -side / 2, side, side);
    CGSize size = window->bounds().size;
    // Centred and rounded to whole points: a 320 × 480 window gives the origin (80, 160).
    return CGRectMake(std::round(size.width / 2 - side / 2), std::round(size.height / 2 - side / 2), side, side);
}

}  // namespace

RLYActivityIndicator::RLYActivityIndicator() : UIView(activityBoxFrame()) {
    setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0.5));
    setOpaque(false);
    layer()->setCornerRadius(kCornerRadius);
    // Starts invisible; show or persist raises alpha to 1.
    setAlpha(0);
    // Touches pass through to the views beneath the box.
    setUserInteractionEnabled(false);
    setAutoresizesSubviews(true);
    // Flexible margins on every side keep the box centred when its window resizes.
    setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                        UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
}

// Removes the orientation observer that currentIndicator adds.
RLYActivityIndicator::~RLYActivityIndicator() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

std::shared_ptr<RLYActivityIndicator> RLYActivityIndicator::currentIndicator() {
    auto& shared = sharedActivityIndicator();
    if (!shared) {
        shared = std::make_shared<RLYActivityIndicator>();
        // Turned without animation, so the first appearance already matches the device.
        shared->setProperRotationAnimated(false);
        NSNotificationCenter::defaultCenter()->addObserverSelectorNameObject(shared, "setProperRotation",
                                                                             UIDeviceOrientationDidChangeNotification);
    }
    return shared;
}

std::shared_ptr<RLYActivityIndicator> RLYActivityIndicator::existingIndicator() { return sharedActivityIndicator(); }

void RLYActivityIndicator::show() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    // Added only when not already in the key window. Without a key window the fade still runs.
    if (window && superview() != window) window->addSubview(self<UIView>());
    // Cancels a completion's pending "hide"; otherwise that timer would fade out this new message.
    cancelPreviousPerformRequestsWithTargetSelectorObject(this, "hide", Value());
    // The animation blocks hold the box weakly, so a box released meanwhile is skipped.
    auto weak = weakSelf<RLYActivityIndicator>();
    UIView::animateWithDurationAnimations(kShowDuration, [weak] {
        if (auto box = weak.lock()) box->setAlpha(1);
    });
}

void RLYActivityIndicator::persist() {
    cancelPreviousPerformRequestsWithTargetSelectorObject(this, "hide", Value());
    auto weak = weakSelf<RLYActivityIndicator>();
    // Begins from the current state, so a fade-out in progress turns back from its present alpha.
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        kPersistDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
        [weak] {
            if (auto box = weak.lock()) box->setAlpha(1);
        },
        nullptr);
}

void RLYActivityIndicator::hideAfterDelay() {
    // Scheduled by name. show and persist cancel it with the same target, name and empty argument.
    performSelectorWithObjectAfterDelay(self(), "hide", Value(), kHideDelay);
}

void RLYActivityIndicator::hide() {
    auto weak = weakSelf<RLYActivityIndicator>();
    UIView::animateWithDurationAnimationsCompletion(
        kHideDuration,
        [weak] {
            if (auto box = weak.lock()) box->setAlpha(0);
        },
        [weak](bool) {
            // The finished flag is ignored; hidden checks alpha itself.
            if (auto box = weak.lock()) box->hidden();
        });
}

void RLYActivityIndicator::hidden() {
    // A show after the fade-out began has raised alpha again, so the box stays up.
    if (alpha() > 0) return;
    // Holds the box so that removing it from the window and clearing the shared slot cannot free
    // it mid-call.
    auto keep = self<RLYActivityIndicator>();
    removeFromSuperview();
    // Clears the slot only while it still points at this box, leaving a newer shared box alone.
    if (sharedActivityIndicator().get() == this) sharedActivityIndicator().reset();
}

void RLYActivityIndicator::fadeIn() {
    // Already in a window means the short 0.1 s persist; otherwise show adds the box and takes 0.3
    // s.
    if (window()) persist();
    else show();
}

void RLYActivityIndicator::displayActivity(const std::string& text) {
    setSubMessage(text);
    showSpinner();
    // Removes the "✓" left by an earlier completion, so only the spinner shows.
    if (centerMessageLabel_) {
        centerMessageLabel_->removeFromSuperview();
        centerMessageLabel_.reset();
    }
    fadeIn();
}

void RLYActivityIndicator::displayCompleted(const std::string& text) {
    setCenterMessage(std::string(kCompletedMark));
    setSubMessage(text);
    // Removes the spinner so the mark shows alone. A later activity makes a new spinner.
    if (spinner_) {
        spinner_->removeFromSuperview();
        spinner_.reset();
    }
    fadeIn();
    // Fades out 0.6 s later unless a show or persist cancels the hide first.
    hideAfterDelay();
}

std::shared_ptr<UILabel> RLYActivityIndicator::makeLabel(const CGRect& frame, double fontSize) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::boldSystemFontOfSize(fontSize));
    label->setTextAlignment(UITextAlignmentCenter);
    label->setShadowColor(UIColor::darkGrayColor());
    label->setShadowOffset(CGSizeMake(1, 1));
    // Long text shrinks to fit the label's width.
    label->setAdjustsFontSizeToFitWidth(true);
    addSubview(label);
    return label;
}

void RLYActivityIndicator::setCenterMessage(const std::optional<std::string>& text) {
    if (!text) {
        if (centerMessageLabel_) centerMessageLabel_->removeFromSuperview();
        centerMessageLabel_.reset();
        return;
    }
    CGSize size = bounds().size;
    // In the 160-point box this gives x 12, y round(80 − 25) = 55, width 160 − 24 = 136 and height
    // 50. The frame is set only when the label is made.
    if (!centerMessageLabel_)
        centerMessageLabel_ = makeLabel(CGRectMake(kLabelInset, std::round(size.height / 2 - kCenterLabelLift),
                                                   size.width - 2 * kLabelInset, kCenterLabelHeight),
                                        kCenterFontSize);
    centerMessageLabel_->setText(*text);
}

void RLYActivityIndicator::setSubMessage(const std::optional<std::string>& text) {
    if (!text) {
        if (subMessageLabel_) subMessageLabel_->removeFromSuperview();
        subMessageLabel_.reset();
        return;
    }
    CGSize size = bounds().size;
    // The sub label sits at y 160 − 45 = 115 with width 136 and height 30, ending 15 points above
    // the bottom.
    if (!subMessageLabel_)
        subMessageLabel_ = makeLabel(CGRectMake(kLabelInset, size.height - kSubLabelBottom,
                                                size.width - 2 * kLabelInset, kSubLabelHeight),
                                     kSubFontSize);
    subMessageLabel_->setText(*text);
}

void RLYActivityIndicator::showSpinner() {
    if (!spinner_) {
        spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleWhiteLarge);
        CGSize box = bounds().size;
        CGSize size = spinner_->frame().size;
        // Centred from the spinner's own size: a 40 × 40 spinner in the 160 box sits at (60, 60).
        spinner_->setFrame(CGRectMake(std::round(box.width / 2 - size.width / 2),
                                      std::round(box.height / 2 - size.height / 2), size.width, size.height));
    }
    addSubview(spinner_);
    spinner_->startAnimating();
}

void RLYActivityIndicator::setProperRotationAnimated(bool animated) {
    std::optional<double> angle;
    // Only landscape right, landscape left and upside down set an angle. Every other orientation
    // returns early and keeps the current transform.
    switch (UIDevice::currentDevice()->orientation()) {
    case UIDeviceOrientationLandscapeRight: angle = -std::numbers::pi / 2; break;
    case UIDeviceOrientationLandscapeLeft: angle = std::numbers::pi / 2; break;
    case UIDeviceOrientationPortraitUpsideDown: angle = std::numbers::pi; break;
    default: break;
    }
    if (!angle) return;
    // The rotation is absolute: it replaces the earlier turn rather than adding to it.
    CGAffineTransform turn = CGAffineTransformMakeRotation(*angle);
    if (!animated) {
        setTransform(turn);
        return;
    }
    auto weak = weakSelf<RLYActivityIndicator>();
    UIView::animateWithDurationAnimations(kRotationDuration, [weak, turn] {
        if (auto box = weak.lock()) box->setTransform(turn);
    });
}
