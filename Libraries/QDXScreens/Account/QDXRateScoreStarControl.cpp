/*
 * Builds the star buttons and keeps staredIndex in step with taps. The constructor clamps the
 * count and lays the stars side by side, and every star's touch-up goes to starAction, which
 * relights the whole row.
 */
#include "QDXRateScoreStarControl.h"

#include <algorithm>

#include "Platform/TableFramework/Network/URLImageResponse.h"

// Binds the "_starAction:" name that makeStarButton wires to each star, so the string reaches
// starAction.
QD_REGISTER_CLASS(QDXRateScoreStarControl, b) {
    b.property("staredIndex", &QDXRateScoreStarControl::staredIndex, &QDXRateScoreStarControl::setStaredIndex);
    b.selector("_starAction:", &QDXRateScoreStarControl::starAction);
}

// A negative count is clamped to 0, which gives a zero-width control with no stars.
QDXRateScoreStarControl::QDXRateScoreStarControl(int starCount)
    : UIControl(CGRectMake(0, 0, kStarSide * std::max(starCount, 0), kStarSide)), starCount_(std::max(starCount, 0)) {
    for (int i = 0; i < starCount_; ++i) {
        auto star = makeStarButton();
        star->setFrame(CGRectMake(kStarSide * i, 0, kStarSide, kStarSide));
        starButtonArray_.push_back(star);
        addSubview(star);
    }
}

std::shared_ptr<UIButton> QDXRateScoreStarControl::makeStarButton() {
    auto star = std::make_shared<UIButton>(CGRectMake(0, 0, kStarSide, kStarSide));
    auto unstar = URLImageResponse::cachedImageForURL(kUnstarImageURL);
    auto lit = URLImageResponse::cachedImageForURL(kStarImageURL);
    star->setImageForState(unstar, UIControlStateNormal);
    star->setImageForState(unstar, UIControlStateHighlighted);
    star->setImageForState(lit, UIControlStateSelected);
    star->setImageForState(lit, UIControlStateSelected | UIControlStateHighlighted);
    // All stars share one action, and starAction tells them apart by finding the sender in
    // starButtonArray_.
    star->addTargetActionForControlEvents(this, "_starAction:", UIControlEventTouchUpInside);
    return star;
}

void QDXRateScoreStarControl::starAction(const std::shared_ptr<NSObject>& sender) {
    auto found = std::find(starButtonArray_.begin(), starButtonArray_.end(), sender);
    // A null sender, or one that is not among the stars, changes nothing.
    if (!sender || found == starButtonArray_.end()) return;
    int tapped = int(found - starButtonArray_.begin());
    // Example with 5 stars and none lit: a tap on index 2 lights 0–2 and staredIndex becomes 2. A
    // second tap on index 2 keeps 0–1 lit, puts 2 out and sets staredIndex to 1.
    for (int i = 0; i < starCount_; ++i) {
        if (i < tapped) starButtonArray_[i]->setSelected(true);
        else if (i == tapped) starButtonArray_[i]->setSelected(!starButtonArray_[i]->isSelected());
        else starButtonArray_[i]->setSelected(false);
    }
    staredIndex_ = starButtonArray_[tapped]->isSelected() ? tapped : tapped - 1;
}
