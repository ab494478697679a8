// Page transition: the new page moving in, from the right in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class MoveInR2LAnime : public BaseNaviAnime {
    QD_CLASS(MoveInR2LAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
