/*
 * Answers a reveal transition whose subtype comes from the left-to-right table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/RevealL2RAnime.h"

QD_IMPLEMENT_CLASS(RevealL2RAnime)

std::shared_ptr<CATransition> RevealL2RAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionReveal, kNaviAnimeLeftToRight);
}
