// Page transition: the new page moving in, from the bottom in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class MoveInT2BAnime : public BaseNaviAnime {
    QD_CLASS(MoveInT2BAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
