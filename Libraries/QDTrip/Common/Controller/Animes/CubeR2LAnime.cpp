/*
 * Answers a "cube" transition whose subtype comes from the right-to-left table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/CubeR2LAnime.h"

QD_IMPLEMENT_CLASS(CubeR2LAnime)

std::shared_ptr<CATransition> CubeR2LAnime::getCATransitionAnime() {
    return transitionOfType("cube", kNaviAnimeRightToLeft);
}
