// Page transition: the new page pushing the old one out, from the right in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class PushR2LAnime : public BaseNaviAnime {
    QD_CLASS(PushR2LAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
