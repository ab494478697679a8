/*
 * Draws a credit level as icons. drawLevel clears the old icons, then gives each of the four tiers
 * its range of five levels. Only the tier whose range holds the level adds icons: one for each
 * step of the level into that tier, using the tier's picture.
 */
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDUserCreditView)

QDUserCreditView::QDUserCreditView(const CGRect& frame)
    : UIView(CGRectMake(frame.origin.x, frame.origin.y, kCreditViewWidth, kCreditViewHeight)) {
    // The icons are the only thing shown; the view has no background of its own.
    setBackgroundColor(UIColor::clearColor());
}

std::string QDUserCreditView::iconNameForTier(bool seller, int64_t tier) {
    // For example, seller tier 3 gives "user_image_seller_level3".
    return std::string(seller ? "user_image_seller_level" : "user_image_buyer_level") + std::to_string(tier);
}

bool QDUserCreditView::intNumInBetween(int64_t n, int64_t low, int64_t high) { return low <= n && n <= high; }

void QDUserCreditView::compareLevelInBetweenLevelIconName(int64_t level, int64_t low, int64_t high,
                                                          const std::string& iconName) {
    if (!intNumInBetween(level, low, high)) return;
    // Loaded once and shared by every icon of this tier.
    auto image = UIImage::imageNamed(iconName);
    // Inclusive loop: level 13 lies in tier 3 (low 11), so k runs 0 to 2 and gives icons at x 0,
    // 18 and 36.
    for (int64_t k = 0; k <= level - low; ++k) {
        auto icon = std::make_shared<UIImageView>(
            CGRectMake(kCreditIconStep * double(k), 0, kCreditIconSide, kCreditIconSide));
        // Top-left content mode draws the picture at its own size, without scaling.
        icon->setContentMode(UIViewContentModeTopLeft);
        icon->setImage(image);
        addSubview(icon);
    }
}

QDUserCreditView& QDUserCreditView::drawLevel(int64_t level, bool seller) {
    // Iterates over a copy of the list, because removing a subview changes the view's own list.
    for (const auto& subview : std::vector(subviews())) subview->removeFromSuperview();
    for (int64_t tier = 1; tier <= kTierCount; ++tier) {
        // Tier ranges start at 1, 6, 11 and 16 and each ends 4 levels later.
        const int64_t low = (tier - 1) * kLevelsPerTier + 1;
        compareLevelInBetweenLevelIconName(level, low, low + kLevelsPerTier - 1, iconNameForTier(seller, tier));
    }
    return *this;
}

QDUserCreditView& QDUserCreditView::buyerCreditViewWithLevel(int64_t level) { return drawLevel(level, false); }

QDUserCreditView& QDUserCreditView::sellerCreditViewWithLevel(int64_t level) { return drawLevel(level, true); }
