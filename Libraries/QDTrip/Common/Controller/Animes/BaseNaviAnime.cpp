/*
 * Builds the transition that every subclass answers: fixed duration, timing, progress and fill,
 * with the type the subclass passes and a subtype picked by orientation.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

#include "Platform/QuartzCore/CAMediaTimingFunction.h"

QD_IMPLEMENT_CLASS(BaseNaviAnime)

std::shared_ptr<CATransition> BaseNaviAnime::transitionOfType(const char* type, const NaviAnimeSubtypes& subtypes) const {
    auto transition = CATransition::animation();
    transition->setDuration(kNaviAnimeDuration);
    transition->setTimingFunction(CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut));
    transition->setStartProgress(0.0);
    transition->setEndProgress(1.0);
    transition->setFillMode(kCAFillModeBoth);
    transition->setType(type);
    if (orientation_ >= 1 && orientation_ <= 4)
        if (const char* subtype = subtypes[size_t(orientation_ - 1)]) transition->setSubtype(subtype);
    return transition;
}
