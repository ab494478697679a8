// Page transition: a cube turning, from the left in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class CubeL2RAnime : public BaseNaviAnime {
    QD_CLASS(CubeL2RAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
