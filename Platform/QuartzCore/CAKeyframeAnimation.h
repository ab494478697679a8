#pragma once

#include <vector>

#include "Platform/QuartzCore/CAPropertyAnimation.h"

inline constexpr const char* kCAAnimationLinear = "linear";
inline constexpr const char* kCAAnimationDiscrete = "discrete";

// Through a list of values at key times (fractions of the duration, evenly spread
// when not given or when their count does not match the values).
class CAKeyframeAnimation : public CAPropertyAnimation {
    QD_CLASS(CAKeyframeAnimation, CAPropertyAnimation)
public:
    static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(std::string keyPath);
    std::shared_ptr<CAAnimation> copy() const override;

    const std::vector<CAValue>& values() const { return values_; }
    void setValues(std::vector<CAValue> v) { values_ = std::move(v); }
    const std::vector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<double> k) { keyTimes_ = std::move(k); }
    const std::string& calculationMode() const { return calculationMode_; }
    void setCalculationMode(std::string m) { calculationMode_ = std::move(m); }

    CAValue valueAtProgress(double progress, const CAValue& underlying) const override;

private:
    std::vector<CAValue> values_;
    std::vector<double> keyTimes_;
    std::string calculationMode_ = kCAAnimationLinear;
};
