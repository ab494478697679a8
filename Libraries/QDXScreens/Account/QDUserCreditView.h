// A member's credit level drawn as a row of small icons, in a buyer and a seller
// variant (the my-information head, favourite shops, shop and item screens). Levels 1
// to 20 form four tiers of five: the tier picks the picture, the place within the
// tier the number of icons (1 to 5), 16 x 16 each, 18 points apart from x 0:
//
//   auto credit = std::make_shared<QDUserCreditView>(CGRectMake(10, 40, 0, 0));  // always 80 x 16
//   credit->sellerCreditViewWithLevel(user->seller_credit->level);               // 7: two tier-2 icons
//
// A level outside 1 to 20 shows nothing; drawing a level replaces what was shown.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/UIKit/UIView.h"

class QDUserCreditView : public UIView {
    QD_CLASS(QDUserCreditView, UIView)
public:
    static constexpr double kCreditViewWidth = 80.0, kCreditViewHeight = 16.0;
    static constexpr double kCreditIconSide = 16.0, kCreditIconStep = 18.0;
    static constexpr int64_t kLevelsPerTier = 5, kTierCount = 4;

    QDUserCreditView() : QDUserCreditView(CGRectZero) {}
    // Keeps the frame's origin; the size is always 80 x 16. Clear background.
    explicit QDUserCreditView(const CGRect& frame);

    // Redraw for the level with the buyer's or the seller's pictures; the view itself.
    QDUserCreditView& buyerCreditViewWithLevel(int64_t level);
    QDUserCreditView& sellerCreditViewWithLevel(int64_t level);

    // low <= n <= high.
    static bool intNumInBetween(int64_t n, int64_t low, int64_t high);
    // Adds level - low + 1 icons of the picture when the level lies in [low, high].
    void compareLevelInBetweenLevelIconName(int64_t level, int64_t low, int64_t high, const std::string& iconName);

    // The picture of a tier (1 to 4): "user_image_buyer_level<tier>" or "user_image_seller_level<tier>".
    static std::string iconNameForTier(bool seller, int64_t tier);

private:
    QDUserCreditView& drawLevel(int64_t level, bool seller);
};
