// Page transition: the new page pushing the old one out, from the bottom in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class PushT2BAnime : public BaseNaviAnime {
    QD_CLASS(PushT2BAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
