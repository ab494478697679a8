/*
 * Implements keyframe animations, which turn overall progress into a value by finding the pair of
 * key times around it and interpolating between their values, or taking the earlier value in
 * discrete mode.
 */
#include "Platform/QuartzCore/CAKeyframeAnimation.h"

#include <algorithm>

QD_IMPLEMENT_CLASS(CAKeyframeAnimation)

std::shared_ptr<CAKeyframeAnimation> CAKeyframeAnimation::animationWithKeyPath(std::string keyPath) {
    auto a = std::make_shared<CAKeyframeAnimation>();
    a->setKeyPath(std::move(keyPath));
    return a;
}

std::shared_ptr<CAAnimation> CAKeyframeAnimation::copy() const {
    auto a = std::make_shared<CAKeyframeAnimation>();
    copyInto(*a);
    a->values_ = values_;
    a->keyTimes_ = keyTimes_;
    a->calculationMode_ = calculationMode_;
    return a;
}

CAValue CAKeyframeAnimation::valueAtProgress(double p, const CAValue& underlying) const {
    size_t n = values_.size();
    if (n == 0) return underlying;
    if (n == 1) return values_[0];
    std::vector<double> times = keyTimes_;
    if (times.size() != n) {
        times.resize(n);
        // Example: three values with no key times get times 0, 0.5 and 1.
        for (size_t i = 0; i < n; ++i) times[i] = double(i) / double(n - 1);
    }
    if (p <= times.front()) return values_.front();
    if (p >= times.back()) return values_.back();
    // Example: p 0.75 gives i 2, so t = (0.75 - 0.5) / 0.5 = 0.5 between values 1 and 2. Discrete
    // mode returns value 1.
    size_t i = size_t(std::upper_bound(times.begin(), times.end(), p) - times.begin());
    if (i == 0) return values_.front();
    if (i >= n) return values_.back();
    if (calculationMode_ == kCAAnimationDiscrete) return values_[i - 1];
    double span = times[i] - times[i - 1];
    // Two equal key times make a zero span, and the later value is taken.
    double t = span > 0 ? (p - times[i - 1]) / span : 1;
    return CAValue::interpolate(values_[i - 1], values_[i], t);
}
