// A scroll view: a window onto content larger than itself. The content offset is
// the bounds' origin, so subviews move as it changes. The user drags with one
// finger (a pan recognizer on the view, which cancels the touches of the content
// once it begins), pinches with two to zoom the delegate's zooming view, and lets
// go with a velocity: the view then decelerates, pages or bounces back, every step
// on the main run loop's clock (virtual in tests), telling its delegate as it goes.
//
// Paging moves by whole bounds: a release settles on the page nearest the offset,
// or on the next one in the direction of a quick flick. Deceleration slows by the
// deceleration rate each millisecond and stops at the content's edge. Animated
// offsets and zooms last kAnimationDuration. Scroll indicators are state only; the
// renderer draws them from the offset and size.
#pragma once

#include <memory>

#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIScrollView;
class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;

// Optional messages.
class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView* scrollView) {}
    virtual void scrollViewWillBeginDragging(UIScrollView* scrollView) {}
    virtual void scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool decelerate) {}
    virtual void scrollViewWillBeginDecelerating(UIScrollView* scrollView) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView* scrollView) {}
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView* scrollView) {}
    virtual bool scrollViewShouldScrollToTop(UIScrollView* scrollView) { return true; }
    virtual void scrollViewDidScrollToTop(UIScrollView* scrollView) {}
    // The view that zooms; none (the default) turns zooming off.
    virtual std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView* scrollView) { return nullptr; }
    virtual void scrollViewWillBeginZoomingWithView(UIScrollView* scrollView, UIView* view) {}
    virtual void scrollViewDidZoom(UIScrollView* scrollView) {}
    virtual void scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* view, double scale) {}
};

enum UIScrollViewIndicatorStyle {
    UIScrollViewIndicatorStyleDefault = 0,
    UIScrollViewIndicatorStyleBlack = 1,
    UIScrollViewIndicatorStyleWhite = 2,
};

// Velocity kept per millisecond.
inline constexpr double UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr double UIScrollViewDecelerationRateFast = 0.99;

class UIScrollView : public UIView {
    QD_CLASS(UIScrollView, UIView)
public:
    static constexpr double kAnimationDuration = 0.3;
    // A release slower than this (points per second) does not decelerate.
    static constexpr double kMinimumDecelerationVelocity = 50;
    // Deceleration stops below this speed.
    static constexpr double kStopVelocity = 5;
    // A paging release at least this fast moves to the next page in its direction.
    static constexpr double kPagingFlickVelocity = 300;
    static constexpr double kFrameInterval = 1.0 / 60;

    UIScrollView();
    explicit UIScrollView(const CGRect& frame);
    ~UIScrollView() override;

    // ---- content
    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset) { setContentOffsetAnimated(offset, false); }
    virtual void setContentOffsetAnimated(CGPoint offset, bool animated);
    CGSize contentSize() const { return contentSize_; }
    virtual void setContentSize(CGSize size);
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const UIEdgeInsets& insets);
    UIEdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const UIEdgeInsets& i) { indicatorInsets_ = i; }
    // Scrolls as little as needed to show the rectangle (content coordinates).
    void scrollRectToVisibleAnimated(const CGRect& rect, bool animated);
    // The smallest and largest offsets the content allows (insets included).
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;

    // ---- behaviour
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool p) { pagingEnabled_ = p; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool d) { directionalLock_ = d; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double r);
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool s) { scrollsToTop_ = s; }
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool d) { delaysContentTouches_ = d; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool c);

    // ---- indicators (state for the renderer)
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
    UIScrollViewIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(UIScrollViewIndicatorStyle s) { indicatorStyle_ = s; }
    void flashScrollIndicators() {}

    // ---- state
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isZooming() const { return zooming_; }
    bool isZoomBouncing() const { return zoomBouncing_; }
    // An animated offset, deceleration, paging or zoom is running.
    bool isAnimating() const { return motion_ != Motion::None; }

    // ---- zoom
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double s);
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double s);
    double zoomScale() const { return zoomScale_; }
    // Clamped to the limits; does nothing without a zooming view.
    void setZoomScale(double scale) { setZoomScaleAnimated(scale, false); }
    void setZoomScaleAnimated(double scale, bool animated);
    // Zooms so that the rectangle (in the zooming view's coordinates) fills the bounds.
    void zoomToRectAnimated(const CGRect& rect, bool animated);
    bool bouncesZoom() const { return bouncesZoom_; }
    void setBouncesZoom(bool b) { bouncesZoom_ = b; }

    // ---- delegate (not retained)
    UIScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UIScrollViewDelegate> d) { delegate_ = std::move(d); }

    // ---- gestures
    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const;
    const std::shared_ptr<UIPinchGestureRecognizer>& pinchGestureRecognizer() const;
    // Hook for subclasses: whether a drag may take a touch away from the content view
    // it began on. Content touches are never delayed here, so the default lets every
    // view (controls included) give up its touch once the finger moves the content.
    virtual bool touchesShouldCancelInContentView(UIView* view) { return true; }

    // What a tap on the status bar does to a scroll view that scrolls to the top:
    // asks the delegate, scrolls up animated and reports it. False when refused.
    bool scrollToTopFromStatusBar();

    // Stops a running animation, deceleration or paging where it is.
    void stopScrolling();

    void setBounds(const CGRect& bounds) override;

protected:
    // Called for every change of the offset, before the delegate's did-scroll.
    virtual void contentOffsetDidChange() {}

private:
    friend class UIScrollViewPanRecognizer;
    enum class Motion { None, Animation, Deceleration, Paging, Zoom, ScrollToTop };

    void handlePan();
    void handlePinch();
    void touchesDown();
    void touchesUp();
    // Moves the offset and tells the delegate.
    void moveTo(CGPoint offset);
    CGPoint clampOffset(CGPoint p) const;
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    CGPoint rubberBand(CGPoint proposed) const;
    void startMotion(Motion kind, CGPoint target, double duration);
    void startDeceleration(CGPoint velocity);
    void scheduleTick();
    void tick();
    void finishMotion();
    void applyZoom(double scale, bool keepCenter);

    CGSize contentSize_{};
    UIEdgeInsets contentInset_{}, indicatorInsets_{};
    bool scrollEnabled_ = true, pagingEnabled_ = false, bounces_ = true;
    bool alwaysBounceVertical_ = false, alwaysBounceHorizontal_ = false, directionalLock_ = false;
    double decelerationRate_ = UIScrollViewDecelerationRateNormal;
    bool scrollsToTop_ = true, delaysContentTouches_ = true, canCancelContentTouches_ = true;
    bool showsHorizontal_ = true, showsVertical_ = true;
    UIScrollViewIndicatorStyle indicatorStyle_ = UIScrollViewIndicatorStyleDefault;
    bool tracking_ = false, dragging_ = false, decelerating_ = false, zooming_ = false, zoomBouncing_ = false;
    double minimumZoomScale_ = 1, maximumZoomScale_ = 1, zoomScale_ = 1;
    bool bouncesZoom_ = true;
    WeakDelegate<UIScrollViewDelegate> delegate_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    std::shared_ptr<UIPinchGestureRecognizer> pinch_;
    CGPoint dragStartOffset_{};
    double pinchStartScale_ = 1;

    // The running motion: offset (or zoom scale in from.x/to.x) from -> to over the
    // duration, or a deceleration from `from` with velocity.
    Motion motion_ = Motion::None;
    CGPoint from_{}, to_{}, velocity_{};
    double start_ = 0, duration_ = 0;
    uint64_t generation_ = 0;
    bool tickScheduled_ = false;
};
