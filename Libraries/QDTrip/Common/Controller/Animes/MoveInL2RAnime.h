// Page transition: the new page moving in, from the left in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class MoveInL2RAnime : public BaseNaviAnime {
    QD_CLASS(MoveInL2RAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
