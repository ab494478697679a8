/*
 * Answers a "cube" transition whose subtype comes from the left-to-right table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/CubeL2RAnime.h"

QD_IMPLEMENT_CLASS(CubeL2RAnime)

std::shared_ptr<CATransition> CubeL2RAnime::getCATransitionAnime() {
    return transitionOfType("cube", kNaviAnimeLeftToRight);
}
