#pragma once

#include "Platform/UIKit/UIGestureRecognizer.h"

enum UISwipeGestureRecognizerDirection : unsigned {
    UISwipeGestureRecognizerDirectionRight = 1 << 0,
    UISwipeGestureRecognizerDirectionLeft = 1 << 1,
    UISwipeGestureRecognizerDirectionUp = 1 << 2,
    UISwipeGestureRecognizerDirectionDown = 1 << 3,
};

// Recognizes a touch that travels at least 50 points in one of the permitted
// directions within 0.5 s (touch time), straying from that direction by less than
// half the distance travelled. Fails on a longer, slower or crooked move. Directions
// are those of the recognizer's view (in a landscape interface, "right" is right as
// the user sees it).
class UISwipeGestureRecognizer : public UIGestureRecognizer {
    QD_CLASS(UISwipeGestureRecognizer, UIGestureRecognizer)
public:
    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;
    using UIGestureRecognizer::UIGestureRecognizer;

    unsigned direction() const { return direction_; }
    void setDirection(unsigned d) { direction_ = d; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    CGPoint locationInView(const UIView* view) const override;

private:
    // 1 recognized, -1 failed, 0 undecided.
    int evaluate(const UITouch& touch) const;
    unsigned direction_ = UISwipeGestureRecognizerDirectionRight;
    int touchesRequired_ = 1;
    CGPoint start_;
    double startTime_ = 0;
    std::weak_ptr<UIWindow> window_;
};
