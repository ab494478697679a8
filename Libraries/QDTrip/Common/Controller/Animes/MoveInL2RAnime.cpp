/*
 * Answers a move-in transition whose subtype comes from the left-to-right table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/MoveInL2RAnime.h"

QD_IMPLEMENT_CLASS(MoveInL2RAnime)

std::shared_ptr<CATransition> MoveInL2RAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionMoveIn, kNaviAnimeLeftToRight);
}
