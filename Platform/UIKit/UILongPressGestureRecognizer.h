#pragma once

#include "Platform/UIKit/UIGestureRecognizer.h"

// Begins when a touch has stayed down, within 10 points of where it started, for
// the minimum press duration (on the run loop's clock); changes as it moves, ends
// when it is lifted. Fails when it moves too far or lifts early.
class UILongPressGestureRecognizer : public UIGestureRecognizer {
    QD_CLASS(UILongPressGestureRecognizer, UIGestureRecognizer)
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double d) { minimumPressDuration_ = d; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double m) { allowableMovement_ = m; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void reset() override { ++generation_; }

private:
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    CGPoint start_;
    uint64_t generation_ = 0;
};
