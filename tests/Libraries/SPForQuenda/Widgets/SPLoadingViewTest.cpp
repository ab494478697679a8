/*
 * Checks the shared loading overlay, the single SPLoadingView that share() returns. showLoading
 * adds it to the lowest visible window, sized to that window's bounds, with a centred picture and
 * a spinning indicator; dismissLoading takes it away again. A button lying under the overlay
 * counts taps, so tests can see whether the overlay takes the touches meant for it.
 */
#include <algorithm>

#include "Libraries/SPForQuenda/Widgets/SPLoadingView.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "WidgetTestSupport.h"

namespace {

class SPLoadingViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        button = std::make_shared<UIButton>(CGRectMake(300, 480, 168, 60));
        button->addActionForControlEvents([this](UIControl*, UIEvent*) { ++taps; }, UIControlEventTouchUpInside);
        window->addSubview(button);
    }
    void TearDown() override {
        // share() hands out the same overlay every time, so it is dismissed here to keep one
        // test's overlay out of the next.
        SPLoadingView::share()->dismissLoading();
        WidgetTest::TearDown();
    }
    size_t overlaysIn(const std::shared_ptr<UIView>& view) const {
        auto& subviews = view->subviews();
        return size_t(std::count(subviews.begin(), subviews.end(), SPLoadingView::share()));
    }
    std::shared_ptr<UIButton> button;
    int taps = 0;
};

TEST_F(SPLoadingViewTest, OneOverlayCoversTheFirstWindowAndTakesItsTouches) {
    auto overlay = SPLoadingView::share();
    EXPECT_EQ(overlay, SPLoadingView::share());
    overlay->showLoading();
    // Showing twice still adds the overlay only once.
    overlay->showLoading();
    EXPECT_EQ(overlaysIn(window), 1u);
    EXPECT_EQ(overlay->frame(), window->bounds());
    ASSERT_TRUE(overlay->backgroundView() && overlay->loadingActivityView());
    // The 100-point square picture is centred on the indicator: 334 + 50 = 384 and 462 + 50 = 512.
    EXPECT_EQ(overlay->backgroundView()->frame(), CGRectMake(334, 462, 100, 100));
    EXPECT_EQ(pictureName(overlay->backgroundView()->image()), "sp_loading_bg.png");
    EXPECT_EQ(overlay->loadingActivityView()->activityIndicatorViewStyle(), UIActivityIndicatorViewStyleWhiteLarge);
    EXPECT_EQ(overlay->loadingActivityView()->center(), CGPointMake(384, 512));
    EXPECT_TRUE(overlay->loadingActivityView()->isAnimating());

    RenderedView shot(*window);
    shot.save("SPLoadingView_shown");
    EXPECT_TRUE(pixelNear(shot.at(340, 470), colourOf("sp_loading_bg.png")));

    // The button at (300, 480, 168, 60) lies under the overlay, so this tap never reaches it.
    UITouchInjector::tap(button);
    EXPECT_EQ(taps, 0);

    overlay->dismissLoading();
    EXPECT_EQ(overlaysIn(window), 0u);
    EXPECT_FALSE(overlay->isShown());
    EXPECT_FALSE(overlay->loadingActivityView()->isAnimating());
    UITouchInjector::tap(button);
    EXPECT_EQ(taps, 1);

    // Dismissing again changes nothing.
    overlay->dismissLoading();
    EXPECT_EQ(overlaysIn(window), 0u);
    UITouchInjector::tap(button);
    EXPECT_EQ(taps, 2);
}

TEST_F(SPLoadingViewTest, TheOverlayGoesOnTheLowestWindowAndNeedsOne) {
    auto upper = std::make_shared<UIWindow>();
    // The window with the higher level is passed over; the overlay goes on the one with the lower
    // level.
    upper->setWindowLevel(window->windowLevel() + 1);
    upper->makeKeyAndVisible();
    SPLoadingView::share()->showLoading();
    EXPECT_EQ(overlaysIn(window), 1u);
    EXPECT_EQ(overlaysIn(upper), 0u);
    SPLoadingView::share()->dismissLoading();
    upper->setHidden(true);

    // With no window shown there is nothing to cover, and nothing breaks.
    window->setHidden(true);
    SPLoadingView::share()->showLoading();
    // With the only window hidden, showLoading does nothing; once the window shows again, the next
    // call works.
    EXPECT_FALSE(SPLoadingView::share()->isShown());
    window->setHidden(false);
    SPLoadingView::share()->showLoading();
    EXPECT_TRUE(SPLoadingView::share()->isShown());
}

}  // namespace
