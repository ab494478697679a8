// Page transition: the new page pushing the old one out, from the top in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class PushB2TAnime : public BaseNaviAnime {
    QD_CLASS(PushB2TAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
