// Page transition: a flip, from the left in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class FlipL2RAnime : public BaseNaviAnime {
    QD_CLASS(FlipL2RAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
