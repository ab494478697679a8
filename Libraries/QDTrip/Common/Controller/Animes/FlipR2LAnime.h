// Page transition: a flip, from the right in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class FlipR2LAnime : public BaseNaviAnime {
    QD_CLASS(FlipR2LAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
