/*
 * Answers a move-in transition whose subtype comes from the top-to-bottom table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/MoveInT2BAnime.h"

QD_IMPLEMENT_CLASS(MoveInT2BAnime)

std::shared_ptr<CATransition> MoveInT2BAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionMoveIn, kNaviAnimeTopToBottom);
}
