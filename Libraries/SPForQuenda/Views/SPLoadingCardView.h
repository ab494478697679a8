// The presenter of the new-card form, one per process (shared()). The cashier
// opens the form with the answer to a new card's number, closes it when the form
// posts kSPNotificationAddCardCancel, and passes its rotation calls on. The form
// lies on the key window, over a black layer fading to half opacity ("bgappear",
// 0.3 s); closing fades the whole container out ("bgdisappear", 0.5 s) and drops
// it at the end. At most one form is open: opening while one is open, or while
// the last one is still fading out, does nothing. Without a key window nothing
// opens.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIView.h"

class SPCardView;
class SPNewCardInfo;

class SPLoadingCardView : public UIView {
    QD_CLASS(SPLoadingCardView, UIView)
public:
    static constexpr double kAppearDuration = 0.3;
    static constexpr double kDisappearDuration = 0.5;
    static constexpr double kDimmingAlpha = 0.5;
    static constexpr const char* kAppearAnimation = "bgappear";
    static constexpr const char* kDisappearAnimation = "bgdisappear";

    static std::shared_ptr<SPLoadingCardView> shared();

    // initWithAddCardViewMessage:.
    void initWithAddCardViewMessage(const std::shared_ptr<SPNewCardInfo>& info);
    void dismiss();
    // changePosition:duration: (the cashier's will-rotate).
    void changePositionDuration(UIInterfaceOrientation orientation, double duration);
    // didRotateFromInterface: (the cashier's did-rotate, with the old orientation).
    void didRotateFromInterface(UIInterfaceOrientation fromOrientation);
    // The end of "bgdisappear" drops the container; other animations are ignored.
    void animationDidStopFinishedContext(const std::string& animationID, bool finished, const Value& context);

    // The container shown, nothing while no form is open.
    const std::shared_ptr<SPCardView>& cardView() const { return cardView_; }

    // Drops any form at once (each test starts without one).
    void resetForTesting();

private:
    SPLoadingCardView() = default;

    std::shared_ptr<SPCardView> cardView_;
};
