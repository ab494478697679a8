// Page transition: a page curling down, from the bottom in portrait (BaseNaviAnime).
#pragma once

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"

class PageUnCurlB2TAnime : public BaseNaviAnime {
    QD_CLASS(PageUnCurlB2TAnime, BaseNaviAnime)
public:
    std::shared_ptr<CATransition> getCATransitionAnime() override;
};
