/*
 * Keeps at most one form container, in cardView_, on the key window. Opening builds it and
 * animates its dimming in. Dismissing fades the whole container, passing the container as the
 * animation context, and the did-stop callback clears and removes it. Rotation calls reach the
 * container only while one is held.
 */
#include "SPLoadingCardView.h"

#include "Libraries/SPForQuenda/Views/SPCardView.h"
#include "Platform/UIKit/UIWindow.h"

// Registered by name because the animation blocks below call back through these selector strings.
QD_REGISTER_CLASS(SPLoadingCardView, b) {
    b.selector("dismiss", &SPLoadingCardView::dismiss);
    b.selector("animationDidStop:finished:context:", &SPLoadingCardView::animationDidStopFinishedContext);
}

std::shared_ptr<SPLoadingCardView> SPLoadingCardView::shared() {
    // Built once on the first call and never released, so an open form outlives its callers.
    static const std::shared_ptr<SPLoadingCardView> presenter(new SPLoadingCardView());
    return presenter;
}

void SPLoadingCardView::initWithAddCardViewMessage(const std::shared_ptr<SPNewCardInfo>& info) {
    // cardView_ is cleared only when the fade-out ends, so this also refuses while the last form
    // is still fading out.
    if (cardView_) return;
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    cardView_ = std::make_shared<SPCardView>(info);
    cardView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    UIView::beginAnimationsContext(kAppearAnimation);
    UIView::setAnimationDuration(kAppearDuration);
    UIView::setAnimationDelegate(self());
    UIView::setAnimationDidStopSelector("animationDidStop:finished:context:");
    // Set inside the block, so the dimming animates from its initial 0 to 0.5.
    if (auto dimming = cardView_->dimmingView()) dimming->setAlpha(kDimmingAlpha);
    window->addSubview(cardView_);
    UIView::commitAnimations();
}

void SPLoadingCardView::dismiss() {
    if (!cardView_) return;
    // The container travels as the context, so that only its own fading out drops it.
    UIView::beginAnimationsContext(kDisappearAnimation, Value(cardView_));
    UIView::setAnimationDuration(kDisappearDuration);
    UIView::setAnimationDelegate(self());
    UIView::setAnimationDidStopSelector("animationDidStop:finished:context:");
    cardView_->setAlpha(0);
    UIView::commitAnimations();
}

void SPLoadingCardView::animationDidStopFinishedContext(const std::string& animationID, bool, const Value& context) {
    // A second dismiss during the fade starts another block. Whichever block ends first drops the
    // container; the other finds cardView_ empty and returns.
    if (animationID != kDisappearAnimation || !cardView_ || context.object() != cardView_) return;
    // Moved out first so cardView_ is already empty when removal runs; the local keeps the
    // container alive until it is removed.
    auto container = std::move(cardView_);
    container->removeFromSuperview();
}

void SPLoadingCardView::changePositionDuration(UIInterfaceOrientation orientation, double duration) {
    if (cardView_) cardView_->setLayoutSubviewsDuration(orientation, duration);
}

void SPLoadingCardView::didRotateFromInterface(UIInterfaceOrientation fromOrientation) {
    if (cardView_) cardView_->didRotateFromInterface(fromOrientation);
}

void SPLoadingCardView::resetForTesting() {
    // No animation and no callback: the container goes at once.
    if (auto container = std::move(cardView_)) container->removeFromSuperview();
}
