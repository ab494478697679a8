/*
 * Answers a move-in transition whose subtype comes from the bottom-to-top table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/MoveInB2TAnime.h"

QD_IMPLEMENT_CLASS(MoveInB2TAnime)

std::shared_ptr<CATransition> MoveInB2TAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionMoveIn, kNaviAnimeBottomToTop);
}
