/*
 * Answers a reveal transition whose subtype comes from the right-to-left table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/RevealR2LAnime.h"

QD_IMPLEMENT_CLASS(RevealR2LAnime)

std::shared_ptr<CATransition> RevealR2LAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionReveal, kNaviAnimeRightToLeft);
}
