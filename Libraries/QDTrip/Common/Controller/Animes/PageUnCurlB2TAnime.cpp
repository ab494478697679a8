/*
 * Answers a "pageUnCurl" transition whose subtypes come from its own table.
 */
#include "Libraries/QDTrip/Common/Controller/Animes/PageUnCurlB2TAnime.h"

QD_IMPLEMENT_CLASS(PageUnCurlB2TAnime)

std::shared_ptr<CATransition> PageUnCurlB2TAnime::getCATransitionAnime() {
    // Uses the portrait entries of kNaviAnimeTopToBottom and the landscape entries of
    // kNaviAnimeBottomToTop.
    static constexpr NaviAnimeSubtypes kPageUnCurlSubtypes = {kCATransitionFromBottom, kCATransitionFromTop,
                                                              kCATransitionFromLeft, kCATransitionFromRight};
    return transitionOfType("pageUnCurl", kPageUnCurlSubtypes);
}
