/*
 * Implements basic animations, which interpolate between a from value and a to value and use the
 * layer's own value for either end that is left nil.
 */
#include "Platform/QuartzCore/CABasicAnimation.h"

QD_IMPLEMENT_CLASS(CABasicAnimation)

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(std::string keyPath) {
    auto a = std::make_shared<CABasicAnimation>();
    a->setKeyPath(std::move(keyPath));
    return a;
}

std::shared_ptr<CAAnimation> CABasicAnimation::copy() const {
    auto a = std::make_shared<CABasicAnimation>();
    copyInto(*a);
    a->fromValue_ = fromValue_;
    a->toValue_ = toValue_;
    return a;
}

CAValue CABasicAnimation::valueAtProgress(double progress, const CAValue& underlying) const {
    // Example: from nil, to 1, underlying opacity 0.2, progress 0.5: interpolates between 0.2 and
    // 1 at 0.5.
    const CAValue& from = fromValue_.isNil() ? underlying : fromValue_;
    const CAValue& to = toValue_.isNil() ? underlying : toValue_;
    return CAValue::interpolate(from, to, progress);
}
