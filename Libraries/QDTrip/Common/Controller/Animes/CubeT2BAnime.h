// Page transition: a cube turning, from the bottom in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class CubeT2BAnime : public BaseNaviAnime {
    QD_CLASS(CubeT2BAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
