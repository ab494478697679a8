/*
 * Answers an "oglFlip" transition whose subtype comes from the right-to-left table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/FlipR2LAnime.h"

QD_IMPLEMENT_CLASS(FlipR2LAnime)

std::shared_ptr<CATransition> FlipR2LAnime::getCATransitionAnime() {
    return transitionOfType("oglFlip", kNaviAnimeRightToLeft);
}
