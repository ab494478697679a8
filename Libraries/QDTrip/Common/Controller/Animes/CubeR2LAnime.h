// Page transition: a cube turning, from the right in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class CubeR2LAnime : public BaseNaviAnime {
    QD_CLASS(CubeR2LAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
