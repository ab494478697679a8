// Page transition: a page curling up, from the top in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class PageCurlB2TAnime : public BaseNaviAnime {
    QD_CLASS(PageCurlB2TAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
