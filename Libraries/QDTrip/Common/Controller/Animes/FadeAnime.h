// Page transition: a cross-fade, without a direction (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class FadeAnime : public BaseNaviAnime {
    QD_CLASS(FadeAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
