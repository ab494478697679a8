// One finger on the screen: where it is (in its window), where it was, its phase,
// how many taps it is part of, and the view it began on.
#pragma once

#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"

class UIView;
class UIWindow;
class UIGestureRecognizer;

enum UITouchPhase {
    UITouchPhaseBegan = 0,
    UITouchPhaseMoved = 1,
    UITouchPhaseStationary = 2,
    UITouchPhaseEnded = 3,
    UITouchPhaseCancelled = 4,
};

class UITouch : public NSObject {
    QD_CLASS(UITouch, NSObject)
public:
    UITouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    const std::shared_ptr<UIView>& view() const { return view_; }
    std::shared_ptr<UIWindow> window() const { return window_.lock(); }
    // In the view's space; a null view gives the window's.
    CGPoint locationInView(const UIView* view) const;
    CGPoint previousLocationInView(const UIView* view) const;
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Set by whoever delivers the touch (the window, the touch injector).
    void setPhase(UITouchPhase p) { phase_ = p; }
    void setTimestamp(double t) { timestamp_ = t; }
    void setTapCount(int n) { tapCount_ = n; }
    void setView(std::shared_ptr<UIView> v) { view_ = std::move(v); }
    void setWindow(const std::shared_ptr<UIWindow>& w) { window_ = w; }
    // A new location in window space; the old one becomes the previous location.
    void moveTo(CGPoint windowPoint);
    void setRecognizers(std::vector<std::shared_ptr<UIGestureRecognizer>> r) { recognizers_ = std::move(r); }
    // The view stops receiving this touch (a recognizer took it).
    bool isCancelledForView() const { return cancelledForView_; }
    void setCancelledForView(bool c) { cancelledForView_ = c; }

private:
    UITouchPhase phase_ = UITouchPhaseBegan;
    double timestamp_ = 0;
    int tapCount_ = 1;
    std::shared_ptr<UIView> view_;
    std::weak_ptr<UIWindow> window_;
    CGPoint location_, previous_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
    bool cancelledForView_ = false;
    bool hasLocation_ = false;
};
