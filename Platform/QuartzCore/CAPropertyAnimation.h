#pragma once

#include "Platform/QuartzCore/CAAnimation.h"

// Animations that change one property of the layer, named by its key path.
class CAPropertyAnimation : public CAAnimation {
    QD_CLASS(CAPropertyAnimation, CAAnimation)
public:
    static std::shared_ptr<CAPropertyAnimation> animationWithKeyPath(std::string keyPath);
    std::shared_ptr<CAAnimation> copy() const override;

    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string k) { keyPath_ = std::move(k); }
    // The property's value at the given progress; underlying is the value without this animation.
    virtual CAValue valueAtProgress(double progress, const CAValue& underlying) const { return underlying; }

protected:
    void copyInto(CAPropertyAnimation& other) const;

private:
    std::string keyPath_;
};
