/*
 * Answers a "cube" transition whose subtype comes from the top-to-bottom table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/CubeT2BAnime.h"

QD_IMPLEMENT_CLASS(CubeT2BAnime)

std::shared_ptr<CATransition> CubeT2BAnime::getCATransitionAnime() {
    return transitionOfType("cube", kNaviAnimeTopToBottom);
}
