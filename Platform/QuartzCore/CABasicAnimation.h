#pragma once

#include "Platform/QuartzCore/CAPropertyAnimation.h"

// From one value to another; a missing end is the value without the animation.
class CABasicAnimation : public CAPropertyAnimation {
    QD_CLASS(CABasicAnimation, CAPropertyAnimation)
public:
    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(std::string keyPath);
    std::shared_ptr<CAAnimation> copy() const override;

    const CAValue& fromValue() const { return fromValue_; }
    void setFromValue(CAValue v) { fromValue_ = std::move(v); }
    const CAValue& toValue() const { return toValue_; }
    void setToValue(CAValue v) { toValue_ = std::move(v); }

    CAValue valueAtProgress(double progress, const CAValue& underlying) const override;

private:
    CAValue fromValue_, toValue_;
};
