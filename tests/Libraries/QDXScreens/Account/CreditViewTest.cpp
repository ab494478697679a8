// The credit level view: icons per level as a table, the seller pictures, redrawing, the
// fixed size, and the drawn icons.
#include <gtest/gtest.h>

#include "Libraries/QDUI/QDUITestSupport.h"
#include "Libraries/QDXScreens/Account/QDUserCreditView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/Renderer/RenderedView.h"

namespace {

class CreditView : public QDUITest {
protected:
    // The x of each icon, and the picture they all show (nil when none or mixed).
    struct Icons {
        // The x origin of each icon, in subview order.
        std::vector<double> xs;
        // The one image all icons share, or null when there are no icons or they differ.
        std::shared_ptr<UIImage> image;
    };
    static Icons iconsOf(const QDUserCreditView& view) {
        Icons icons;
        for (const auto& subview : view.subviews()) {
            auto icon = std::dynamic_pointer_cast<UIImageView>(subview);
            // Every subview must be an icon. Anything else fails here and is skipped.
            EXPECT_TRUE(icon);
            if (!icon) continue;
            EXPECT_EQ(icon->frame().size, CGSizeMake(16, 16));
            EXPECT_EQ(icon->frame().origin.y, 0);
            EXPECT_EQ(icon->contentMode(), UIViewContentModeTopLeft);
            if (icons.xs.empty()) icons.image = icon->image();
            else if (icon->image() != icons.image) icons.image = nullptr;
            icons.xs.push_back(icon->frame().origin.x);
        }
        return icons;
    }
};

}  // namespace

TEST_F(CreditView, LevelsGiveOneToFiveIconsOfTheirTier) {
    struct Case {
        int64_t level;
        std::vector<double> xs;
        int tier;  // 0: none
    };
    // Tiers go by fives. Level 12 gives tier (12 − 1) / 5 + 1 = 3 with (12 − 1) % 5 + 1 = 2 icons,
    // and level 20 gives tier 4 with 5 icons. Levels 0, −1 and 21 lie outside 1 to 20 and draw
    // nothing.
    const Case cases[] = {
        {0, {}, 0},
        {-1, {}, 0},
        {21, {}, 0},
        {1, {0}, 1},
        {5, {0, 18, 36, 54, 72}, 1},
        {6, {0}, 2},
        {12, {0, 18}, 3},
        {16, {0}, 4},
        {20, {0, 18, 36, 54, 72}, 4},
    };
    // Buyer and seller levels share the counts and spacing; they differ only in the picture names.
    for (bool seller : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((seller ? "seller level " : "buyer level ") + std::to_string(c.level));
            auto view = std::make_shared<QDUserCreditView>(CGRectMake(5, 7, 80, 16));
            QDUserCreditView& answered =
                seller ? view->sellerCreditViewWithLevel(c.level) : view->buyerCreditViewWithLevel(c.level);
            // Both methods answer the view itself, so calls can be chained.
            EXPECT_EQ(&answered, view.get());
            const Icons icons = iconsOf(*view);
            // Icons are 16 wide with 2 points between them, so x steps by 18.
            EXPECT_EQ(icons.xs, c.xs);
            if (c.tier == 0) continue;
            const std::string name =
                std::string(seller ? "user_image_seller_level" : "user_image_buyer_level") + std::to_string(c.tier);
            auto expected = UIImage::imageNamed(name);
            ASSERT_TRUE(expected) << name;
            EXPECT_EQ(icons.image, expected) << name;
        }
    }
    // Both bounds count as inside the range.
    EXPECT_TRUE(QDUserCreditView::intNumInBetween(5, 1, 5));
    EXPECT_FALSE(QDUserCreditView::intNumInBetween(6, 1, 5));
}

TEST_F(CreditView, DrawingAnotherLevelReplacesTheIcons) {
    auto view = std::make_shared<QDUserCreditView>(CGRectZero);
    view->buyerCreditViewWithLevel(5);
    view->sellerCreditViewWithLevel(7);
    // Seller level 7 is tier 2 with two icons. The buyer level's five icons are gone, not kept
    // beside them.
    EXPECT_EQ(iconsOf(*view).xs, (std::vector<double>{0, 18}));
    EXPECT_EQ(iconsOf(*view).image, UIImage::imageNamed("user_image_seller_level2"));
    view->buyerCreditViewWithLevel(0);
    // Level 0 clears every icon.
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(CreditView, IsAlwaysEightyBySixteenAtTheGivenOrigin) {
    for (const CGRect frame : {CGRectMake(10, 20, 300, 90), CGRectMake(-4, 3, 0, 0), CGRectMake(0, 0, 80, 16)}) {
        QDUserCreditView view(frame);
        // The given size is ignored; only the origin is kept.
        EXPECT_EQ(view.frame(), CGRectMake(frame.origin.x, frame.origin.y, 80, 16));
    }
    EXPECT_EQ(QDUserCreditView().frame(), CGRectMake(0, 0, 80, 16));
}

TEST_F(CreditView, DrawsTheIconsOnAClearGround) {
    auto view = std::make_shared<QDUserCreditView>(CGRectZero);
    view->sellerCreditViewWithLevel(3);
    RenderedView shot(*view);
    shot.save("CreditView_seller3");
    const CGPixel clear{0, 0, 0, 0};
    // Three icons drawn, nothing in the gaps or after the third.
    for (double x : {0.0, 18.0, 36.0}) EXPECT_GT(shot.countDiffering(CGRectMake(x, 0, 16, 16), clear), 40) << x;
    // The 2-point gap between the first two icons stays clear.
    EXPECT_EQ(shot.countDiffering(CGRectMake(16, 0, 2, 16), clear), 0);
    // The third icon ends at 36 + 16 = 52, and nothing is drawn from there to the view's 80-point
    // width.
    EXPECT_EQ(shot.countDiffering(CGRectMake(52, 0, 28, 16), clear), 0);
    // The buyer and seller pictures of a tier differ.
    auto buyer = std::make_shared<QDUserCreditView>(CGRectZero);
    buyer->buyerCreditViewWithLevel(3);
    RenderedView buyerShot(*buyer);
    buyerShot.save("CreditView_buyer3");
    // At (8, 8), the centre of the first icon, the two pictures differ by more than 20.
    EXPECT_FALSE(pixelNear(shot.at(8, 8), buyerShot.at(8, 8), 20));
}
