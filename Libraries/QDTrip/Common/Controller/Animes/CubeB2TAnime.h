// Page transition: a cube turning, from the top in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class CubeB2TAnime : public BaseNaviAnime {
    QD_CLASS(CubeB2TAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
