/*
 * Answers a move-in transition whose subtype comes from the right-to-left table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/MoveInR2LAnime.h"

QD_IMPLEMENT_CLASS(MoveInR2LAnime)

std::shared_ptr<CATransition> MoveInR2LAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionMoveIn, kNaviAnimeRightToLeft);
}
