/*
 * Answers a push transition whose subtype comes from the right-to-left table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/PushR2LAnime.h"

QD_IMPLEMENT_CLASS(PushR2LAnime)

std::shared_ptr<CATransition> PushR2LAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionPush, kNaviAnimeRightToLeft);
}
