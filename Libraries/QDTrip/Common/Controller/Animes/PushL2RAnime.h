// Page transition: the new page pushing the old one out, from the left in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class PushL2RAnime : public BaseNaviAnime {
    QD_CLASS(PushL2RAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
