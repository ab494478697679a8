// A small dark rounded square with a spinner (or a picture) and, where shown, a short
// text, laid over a screen while it waits. It covers the frame it is made with, so it
// takes the touches there; sizeToIndicator shrinks it around the square. Showing zooms
// the square in from 1.5 over 0.2 s; hiding zooms it out to 0.1 and takes the HUD away
// 0.2 s later (the run loop's clock).
//
//   auto hud = std::make_shared<HUDActivityView>(view->bounds(), true);   // "正在加载"
//   hud->animateShowInView(view);
//   ...
//   hud->animateToHide();
//
// On the tablet the spinner is centred and the label exists only when asked for
// (showTip); on a phone the label is always there and the spinner sits above it.
// Main thread only.
#pragma once

#include <memory>

#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView.h"

class NSTimer;
class UIActivityIndicatorView;
class UIImage;
class UIImageView;
class UILabel;

class HUDActivityView : public UIView, public UIScrollViewDelegate {
    QD_CLASS(HUDActivityView, UIView)
public:
    static constexpr double kSquareSide = 80;
    static constexpr double kAnimationDuration = 0.2;
    static constexpr double kShowZoomScale = 1.5;
    static constexpr double kHiddenZoomScale = 0.1;
    static constexpr double kMaskAlpha = 0.7;
    static constexpr double kIndicatorImageSide = 20;
    static constexpr const char* kDefaultText = "正在加载";

    HUDActivityView() : HUDActivityView(CGRectZero, false) {}
    explicit HUDActivityView(const CGRect& frame) : HUDActivityView(frame, false) {}
    HUDActivityView(const CGRect& frame, bool showTip);
    static std::shared_ptr<HUDActivityView> initWithFrame(const CGRect& frame) {
        return std::make_shared<HUDActivityView>(frame);
    }
    static std::shared_ptr<HUDActivityView> initWithFrameShowTip(const CGRect& frame, bool showTip) {
        return std::make_shared<HUDActivityView>(frame, showTip);
    }

    double indicatorWidth() const { return indicatorWidth_; }
    void setIndicatorWidth(double width) { indicatorWidth_ = width; }
    double indicatorHeight() const { return indicatorHeight_; }
    void setIndicatorHeight(double height) { indicatorHeight_ = height; }
    bool needShowTip() const { return needShowTip_; }
    // nullptr on the tablet unless the HUD was made with showTip.
    const std::shared_ptr<UILabel>& textLabel() const { return textLabel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    // Replaces the spinner (or the previous picture) by the image view.
    void setImageView(const std::shared_ptr<UIImageView>& imageView);
    // A 20 × 20 picture in place of the spinner.
    void setIndicatorImage(const std::shared_ptr<UIImage>& image);
    // The frame inset around the square, which keeps its place.
    void sizeToIndicator();

    void animateShowInView(const std::shared_ptr<UIView>& view);
    // Shows, then starts hiding seconds + 0.2 s later.
    void animateShowInViewAutoHideAfter(const std::shared_ptr<UIView>& view, double seconds);
    // Nothing when the HUD is in no view.
    void animateToHide();
    void resetView();

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIView>& maskView() const { return maskView_; }
    const std::shared_ptr<UIView>& backView() const { return backView_; }
    // nullptr once a picture replaced it.
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicator() const { return indicator_; }

    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView* scrollView) override;

private:
    bool isPad() const;
    CGRect squareBounds() const { return CGRectMake(0, 0, indicatorWidth_, indicatorHeight_); }
    // Where the spinner or picture of this height is centred in the square.
    CGPoint indicatorCenter(double height) const;

    double indicatorWidth_ = kSquareSide;
    double indicatorHeight_ = kSquareSide;
    bool needShowTip_ = false;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIView> maskView_;
    std::shared_ptr<UIView> backView_;
    std::shared_ptr<UIActivityIndicatorView> indicator_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<NSTimer> resetTimer_;  // the removal after a hide; a new show cancels it
};
