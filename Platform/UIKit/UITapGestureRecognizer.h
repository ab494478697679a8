#pragma once

#include "Platform/UIKit/UIGestureRecognizer.h"

// Recognizes when a touch that moved less than 10 points ends as the required tap
// of a series (the touch's tap count equals numberOfTapsRequired).
class UITapGestureRecognizer : public UIGestureRecognizer {
    QD_CLASS(UITapGestureRecognizer, UIGestureRecognizer)
public:
    static constexpr double kAllowableMovement = 10;
    using UIGestureRecognizer::UIGestureRecognizer;

    int numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(int n) { taps_ = n < 1 ? 1 : n; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    CGPoint locationInView(const UIView* view) const override;

private:
    int taps_ = 1, touchesRequired_ = 1;
    CGPoint start_, last_;
    std::weak_ptr<UIWindow> window_;
};
