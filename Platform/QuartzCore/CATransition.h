#pragma once

#include "Platform/QuartzCore/CAAnimation.h"

inline constexpr const char* kCATransitionFade = "fade";
inline constexpr const char* kCATransitionMoveIn = "moveIn";
inline constexpr const char* kCATransitionPush = "push";
inline constexpr const char* kCATransitionReveal = "reveal";
inline constexpr const char* kCATransitionFromRight = "fromRight";
inline constexpr const char* kCATransitionFromLeft = "fromLeft";
inline constexpr const char* kCATransitionFromTop = "fromTop";
inline constexpr const char* kCATransitionFromBottom = "fromBottom";

// A transition of the whole layer between its old and new look. It is recorded with
// its type, subtype and progress range; its layer is kept under the key "transition".
class CATransition : public CAAnimation {
    QD_CLASS(CATransition, CAAnimation)
public:
    static std::shared_ptr<CATransition> animation() { return std::make_shared<CATransition>(); }
    std::shared_ptr<CAAnimation> copy() const override;

    // One of the kCATransition types, or any other name the caller gives ("cube", "pageCurl"...).
    const std::string& type() const { return type_; }
    void setType(std::string t) { type_ = std::move(t); }
    const std::string& subtype() const { return subtype_; }
    void setSubtype(std::string s) { subtype_ = std::move(s); }
    double startProgress() const { return startProgress_; }
    void setStartProgress(double p) { startProgress_ = p; }
    double endProgress() const { return endProgress_; }
    void setEndProgress(double p) { endProgress_ = p; }

private:
    std::string type_ = kCATransitionFade;
    std::string subtype_;
    double startProgress_ = 0, endProgress_ = 1;
};
