// Page transition: the old page sliding off the new one, from the right in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class RevealR2LAnime : public BaseNaviAnime {
    QD_CLASS(RevealR2LAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
