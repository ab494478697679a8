// The transitions of the page navigator (QDTripInnerNaviController), named by class:
// each subclass answers a new CATransition of its type whose direction (subtype)
// depends on the interface orientation it was given (1 portrait, 2 upside down, 3
// landscape right, 4 landscape left; any other value gives no subtype), lasting 0.4 s,
// ease-in-ease-out, from progress 0 to 1, held before and after its run. The base
// answers none. The navigator never sets the orientation, so the portrait direction is
// the one used: our layers are drawn in their view's own coordinates, where it is the
// intended one whatever the device orientation.
//
//   auto anime = std::dynamic_pointer_cast<BaseNaviAnime>(NSObjectCreateByName("FlipR2LAnime", BaseNaviAnime::staticClass()));
//   if (auto transition = anime ? anime->getCATransitionAnime() : nullptr) layer->addAnimation(transition);
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/QuartzCore/CATransition.h"
#include "Platform/Runtime/NSObject.h"

class BaseNaviAnime : public NSObject {
    QD_CLASS(BaseNaviAnime, NSObject)
public:
    static constexpr double kNaviAnimeDuration = 0.4;

    // Orientation 1.
    BaseNaviAnime() = default;

    // The key the animation is added under; no transition sets it (empty: no key).
    const std::string& getAnimeName() const { return animeName_; }
    int64_t interfaceOrientation() const { return orientation_; }
    void setUIInterfaceOrientation(int64_t orientation) { orientation_ = orientation; }

    // A new transition; nil from the base.
    virtual std::shared_ptr<CATransition> getCATransitionAnime() { return nullptr; }

protected:
    // The subtype for orientations 1 to 4; nil entries set none.
    using NaviAnimeSubtypes = std::array<const char*, 4>;
    static constexpr NaviAnimeSubtypes kNaviAnimeBottomToTop = {kCATransitionFromTop, kCATransitionFromBottom,
                                                                kCATransitionFromLeft, kCATransitionFromRight};
    static constexpr NaviAnimeSubtypes kNaviAnimeTopToBottom = {kCATransitionFromBottom, kCATransitionFromTop,
                                                                kCATransitionFromRight, kCATransitionFromLeft};
    static constexpr NaviAnimeSubtypes kNaviAnimeLeftToRight = {kCATransitionFromLeft, kCATransitionFromRight,
                                                                kCATransitionFromBottom, kCATransitionFromTop};
    static constexpr NaviAnimeSubtypes kNaviAnimeRightToLeft = {kCATransitionFromRight, kCATransitionFromLeft,
                                                                kCATransitionFromTop, kCATransitionFromBottom};
    static constexpr NaviAnimeSubtypes kNaviAnimeNoSubtype = {nullptr, nullptr, nullptr, nullptr};

    // The transition of that type with the subtype of this object's orientation.
    std::shared_ptr<CATransition> transitionOfType(const char* type, const NaviAnimeSubtypes& subtypes) const;

private:
    std::string animeName_;
    int64_t orientation_ = 1;
};
