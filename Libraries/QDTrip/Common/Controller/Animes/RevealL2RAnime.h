// Page transition: the old page sliding off the new one, from the left in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class RevealL2RAnime : public BaseNaviAnime {
    QD_CLASS(RevealL2RAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
