/*
 * Builds a property animation from a key path and copies one: copy makes a new instance, and
 * copyInto copies the base animation fields and then the key path.
 */
#include "Platform/QuartzCore/CAPropertyAnimation.h"

QD_IMPLEMENT_CLASS(CAPropertyAnimation)

std::shared_ptr<CAPropertyAnimation> CAPropertyAnimation::animationWithKeyPath(std::string keyPath) {
    auto a = std::make_shared<CAPropertyAnimation>();
    a->setKeyPath(std::move(keyPath));
    return a;
}

std::shared_ptr<CAAnimation> CAPropertyAnimation::copy() const {
    auto a = std::make_shared<CAPropertyAnimation>();
    copyInto(*a);
    return a;
}

void CAPropertyAnimation::copyInto(CAPropertyAnimation& o) const {
    CAAnimation::copyInto(o);
    o.keyPath_ = keyPath_;
}
