/*
 * Answers a push transition whose subtype comes from the top-to-bottom table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/PushT2BAnime.h"

QD_IMPLEMENT_CLASS(PushT2BAnime)

std::shared_ptr<CATransition> PushT2BAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionPush, kNaviAnimeTopToBottom);
}
