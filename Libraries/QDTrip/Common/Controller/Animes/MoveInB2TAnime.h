// Page transition: the new page moving in, from the top in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class MoveInB2TAnime : public BaseNaviAnime {
    QD_CLASS(MoveInB2TAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
