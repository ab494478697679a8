/*
 * Answers an "oglFlip" transition whose subtype comes from the left-to-right table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/FlipL2RAnime.h"

QD_IMPLEMENT_CLASS(FlipL2RAnime)

std::shared_ptr<CATransition> FlipL2RAnime::getCATransitionAnime() {
    return transitionOfType("oglFlip", kNaviAnimeLeftToRight);
}
