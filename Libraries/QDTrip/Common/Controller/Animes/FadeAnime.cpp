/*
 * Answers a fade transition; its all-nil table never sets a subtype.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/FadeAnime.h"

QD_IMPLEMENT_CLASS(FadeAnime)

std::shared_ptr<CATransition> FadeAnime::getCATransitionAnime() {
    return transitionOfType(kCATransitionFade, kNaviAnimeNoSubtype);
}
