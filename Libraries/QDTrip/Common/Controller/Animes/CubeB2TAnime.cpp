/*
 * Answers a "cube" transition whose subtype comes from the bottom-to-top table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/CubeB2TAnime.h"

QD_IMPLEMENT_CLASS(CubeB2TAnime)

std::shared_ptr<CATransition> CubeB2TAnime::getCATransitionAnime() {
    return transitionOfType("cube", kNaviAnimeBottomToTop);
}
