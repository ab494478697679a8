#pragma once

#include "Platform/UIKit/UIGestureRecognizer.h"

// Begins once a touch has moved 10 points, changes with every move after that and
// ends when the touch ends; fails when the touch ends before it began.
class UIPanGestureRecognizer : public UIGestureRecognizer {
    QD_CLASS(UIPanGestureRecognizer, UIGestureRecognizer)
public:
    static constexpr double kHysteresis = 10;
    using UIGestureRecognizer::UIGestureRecognizer;

    unsigned minimumNumberOfTouches() const { return minTouches_; }
    void setMinimumNumberOfTouches(unsigned n) { minTouches_ = n < 1 ? 1 : n; }
    unsigned maximumNumberOfTouches() const { return maxTouches_; }
    void setMaximumNumberOfTouches(unsigned n) { maxTouches_ = n; }

    // The movement since the gesture started (or since the translation was last set);
    // kept after the gesture ends until the next one begins.
    CGPoint translationInView(const UIView* view) const;
    void setTranslationInView(CGPoint translation, const UIView* view);
    // Points per second over the last move.
    CGPoint velocityInView(const UIView* view) const;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

private:
    unsigned minTouches_ = 1, maxTouches_ = ~0u;
    CGPoint start_, last_, previous_;
    double lastTime_ = 0, previousTime_ = 0;
    std::weak_ptr<UIWindow> window_;
};
