/*
 * Answers a "pageCurl" transition whose subtype comes from the bottom-to-top table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/PageCurlB2TAnime.h"

QD_IMPLEMENT_CLASS(PageCurlB2TAnime)

std::shared_ptr<CATransition> PageCurlB2TAnime::getCATransitionAnime() {
    return transitionOfType("pageCurl", kNaviAnimeBottomToTop);
}
