#pragma once

#include "Platform/UIKit/UIGestureRecognizer.h"

// Two fingers: begins when they move apart or together, changes with every move
// after that, ends when one lifts. The scale is the fingers' distance over their
// distance when the gesture began (or when the scale was last set).
class UIPinchGestureRecognizer : public UIGestureRecognizer {
    QD_CLASS(UIPinchGestureRecognizer, UIGestureRecognizer)
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    double scale() const { return scale_; }
    void setScale(double s);
    // Scale per second over the last move.
    double velocity() const { return velocity_; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    double distance() const;

    double startDistance_ = 0;
    double scale_ = 1, velocity_ = 0, lastTime_ = 0;
};
