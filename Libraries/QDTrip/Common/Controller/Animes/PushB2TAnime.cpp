/*
 * Answers a push transition whose subtype comes from the bottom-to-top table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/PushB2TAnime.h"

QD_IMPLEMENT_CLASS(PushB2TAnime)

std::shared_ptr<CATransition> PushB2TAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionPush, kNaviAnimeBottomToTop);
}
