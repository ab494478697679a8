/*
 * Answers a push transition whose subtype comes from the left-to-right table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/PushL2RAnime.h"

QD_IMPLEMENT_CLASS(PushL2RAnime)

std::shared_ptr<CATransition> PushL2RAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionPush, kNaviAnimeLeftToRight);
}
