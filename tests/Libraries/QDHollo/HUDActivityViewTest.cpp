// The activity HUD on the tablet: its parts, the zoom in and out on the run loop's
// clock, the automatic hide, the shrinking around the square and the picture in place
// of the spinner.
#include <gtest/gtest.h>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/HUD/HUDActivityView.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Fixture that hosts each HUD in a white 400 × 300 view in the window, so a render can tell the
// HUD's dark square from the page.
class HUDActivityViewTest : public HolloTest {
protected:
    std::shared_ptr<UIView> host;

    void SetUp() override {
        HolloTest::SetUp();
        host = std::make_shared<UIView>(CGRectMake(0, 0, 400, 300));
        host->setBackgroundColor(UIColor::whiteColor());
        window->addSubview(host);
    }
    // Moves the clock and drains the main run loop, so the timers and animation ends due by then
    // take effect.
    void advance(double seconds) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    // Returns the animation stored under the key path, or null when there is none or it is not a
    // basic animation.
    static std::shared_ptr<CABasicAnimation> animationOf(UIView& view, const std::string& keyPath) {
        return std::dynamic_pointer_cast<CABasicAnimation>(view.layer()->animationForKey(keyPath));
    }
};

TEST_F(HUDActivityViewTest, OnTheTabletTheLabelComesOnlyWhenAsked) {
    auto plain = HUDActivityView::initWithFrame(host->bounds());
    EXPECT_EQ(plain->textLabel(), nullptr);
    ASSERT_NE(plain->activityIndicator(), nullptr);
    EXPECT_EQ(plain->activityIndicator()->activityIndicatorViewStyle(), UIActivityIndicatorViewStyleWhiteLarge);
    EXPECT_TRUE(plain->activityIndicator()->isAnimating());
    EXPECT_EQ(plain->activityIndicator()->center(), CGPointMake(40, 40));
    // The 80-point square is centred in the 400 × 300 frame: (400 - 80) / 2 = 160 and (300 - 80) /
    // 2 = 110. The spinner sits at its middle, (40, 40).
    EXPECT_EQ(plain->scrollView()->frame(), CGRectMake(160, 110, 80, 80));
    EXPECT_EQ(plain->maskView()->layer()->cornerRadius(), 8);
    EXPECT_FLOAT_EQ(plain->maskView()->alpha(), 0.7f);
    EXPECT_TRUE(plain->isUserInteractionEnabled());

    auto tip = HUDActivityView::initWithFrameShowTip(host->bounds(), true);
    ASSERT_NE(tip->textLabel(), nullptr);
    EXPECT_EQ(tip->textLabel()->text(), "正在加载");
    // The tip label spans the square's width below the spinner, inside the back view.
    EXPECT_EQ(tip->textLabel()->frame(), CGRectMake(0, 46, 80, 25));
    EXPECT_EQ(tip->textLabel()->superview(), tip->backView());

    tip->animateShowInView(host);
    // The render is taken after the 0.2 s show animation and saved under this name.
    advance(0.2);
    RenderedView shot(*host);
    shot.save("HUDActivityView_tip");
    // The dark square in the middle, the page around it untouched.
    EXPECT_TRUE(pixelNear(shot.at(5, 5), {255, 255, 255, 255}));
    // (165, 115) lies 5 points inside the square's top-left corner at (160, 110).
    const CGPixel corner = shot.at(165, 115);
    EXPECT_LT(corner.r, 90);
}

TEST_F(HUDActivityViewTest, ShowingZoomsInFromOneAndAHalfWithTheMaskFadingIn) {
    auto hud = HUDActivityView::initWithFrame(host->bounds());
    hud->animateShowInView(host);
    // The resting values are set at once; the animations checked next only run from the starting
    // values towards them.
    EXPECT_EQ(hud->superview(), host);
    EXPECT_EQ(hud->scrollView()->bounds(), CGRectMake(0, 0, 80, 80));
    EXPECT_DOUBLE_EQ(hud->scrollView()->zoomScale(), 1.0);
    EXPECT_FLOAT_EQ(hud->maskView()->alpha(), 0.7f);

    auto fade = animationOf(*hud->maskView(), "opacity");
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->fromValue().number(), 0);
    EXPECT_NEAR(fade->toValue().number(), 0.7, 1e-6);
    EXPECT_DOUBLE_EQ(fade->duration(), 0.2);
    ASSERT_NE(fade->timingFunction(), nullptr);
    EXPECT_EQ(fade->timingFunction()->name(), kCAMediaTimingFunctionEaseOut);
    auto grow = animationOf(*hud->scrollView(), "bounds");
    ASSERT_NE(grow, nullptr);
    // 120 is 1.5 × 80, matching the 1.5 scale the back view's transform starts from.
    EXPECT_EQ(grow->fromValue().rect(), CGRectMake(0, 0, 120, 120));
    EXPECT_EQ(grow->toValue().rect(), CGRectMake(0, 0, 80, 80));
    auto zoom = animationOf(*hud->backView(), "transform");
    ASSERT_NE(zoom, nullptr);
    EXPECT_DOUBLE_EQ(zoom->fromValue().transform().m11, 1.5);
    EXPECT_DOUBLE_EQ(zoom->toValue().transform().m11, 1.0);

    advance(0.2);
    // After the 0.2 s duration the fade is no longer on the layer.
    EXPECT_EQ(hud->maskView()->layer()->animationForKey("opacity"), nullptr);
}

TEST_F(HUDActivityViewTest, AnAutomaticHideStartsTwoTenthsAfterTheTimeAndEndsTwoTenthsLater) {
    auto hud = HUDActivityView::initWithFrame(host->bounds());
    hud->animateShowInViewAutoHideAfter(host, 1.0);
    // The hide starts at 1.0 + 0.2 = 1.2 s: at 1.19 s the mask is still at 0.7, and at 1.2 s it
    // has its hiding values.
    advance(1.19);
    EXPECT_FLOAT_EQ(hud->maskView()->alpha(), 0.7f);
    advance(0.01);
    // Hiding: zooming out with the mask fading, still in the view.
    EXPECT_EQ(hud->superview(), host);
    EXPECT_FLOAT_EQ(hud->maskView()->alpha(), 0);
    EXPECT_DOUBLE_EQ(hud->scrollView()->zoomScale(), 0.1);
    EXPECT_EQ(hud->scrollView()->bounds().size, CGSizeZero);
    // Removal comes 0.2 s later, at 1.4 s: still in the view at 1.39 s, gone at 1.4 s.
    advance(0.19);
    EXPECT_EQ(hud->superview(), host);
    advance(0.01);
    EXPECT_EQ(hud->superview(), nullptr);
    // Taken away, it is ready to be shown again.
    EXPECT_FLOAT_EQ(hud->maskView()->alpha(), 0.7f);
    EXPECT_DOUBLE_EQ(hud->scrollView()->zoomScale(), 1.0);
    EXPECT_EQ(hud->scrollView()->bounds(), CGRectMake(0, 0, 80, 80));
}

TEST_F(HUDActivityViewTest, HidingAHUDThatIsNotShownDoesNothingAndAShowCancelsAPendingRemoval) {
    auto hud = HUDActivityView::initWithFrame(host->bounds());
    // Before any show, a hide starts no fade and changes none of the resting values.
    hud->animateToHide();
    EXPECT_EQ(hud->maskView()->layer()->animationForKey("opacity"), nullptr);
    EXPECT_FLOAT_EQ(hud->maskView()->alpha(), 0.7f);
    EXPECT_DOUBLE_EQ(hud->scrollView()->zoomScale(), 1.0);

    hud->animateShowInView(host);
    advance(0.2);
    hud->animateToHide();
    advance(0.1);
    // Showing again 0.1 s into the hide keeps the HUD in the host well past the point at which the
    // removal was due.
    hud->animateShowInView(host);
    advance(0.5);
    EXPECT_EQ(hud->superview(), host);
    EXPECT_FLOAT_EQ(hud->maskView()->alpha(), 0.7f);
}

TEST_F(HUDActivityViewTest, SizeToIndicatorCentresTheSquareAndAPictureReplacesTheSpinner) {
    // Each frame is paired with the frame expected after sizeToIndicator. (300 - 80) / 2 = 110 and
    // (200 - 80) / 2 = 60 centre an 80 square; the 81 × 85 frame becomes an 81 square moved down
    // by (85 - 81) / 2 = 2; an 80 × 80 frame stays as it is.
    const std::pair<CGRect, CGRect> frames[] = {
        {CGRectMake(0, 0, 300, 200), CGRectMake(110, 60, 80, 80)},
        {CGRectMake(10, 20, 81, 85), CGRectMake(10, 22, 81, 81)},
        {CGRectMake(0, 0, 80, 80), CGRectMake(0, 0, 80, 80)},
    };
    for (const auto& [frame, shrunk] : frames) {
        auto hud = HUDActivityView::initWithFrame(frame);
        hud->sizeToIndicator();
        EXPECT_EQ(hud->frame(), shrunk);
    }

    auto hud = HUDActivityView::initWithFrame(host->bounds());
    auto spinner = hud->activityIndicator();
    // The picture takes the spinner's place: the spinner leaves the view hierarchy and the
    // accessor returns null.
    hud->setIndicatorImage(UIImage::imageWithCGImage(CGImage::createFilled(64, 64, {255, 0, 0, 255})));
    EXPECT_EQ(hud->activityIndicator(), nullptr);
    EXPECT_EQ(spinner->superview(), nullptr);
    ASSERT_NE(hud->imageView(), nullptr);
    EXPECT_EQ(hud->imageView()->superview(), hud->backView());
    // The 64 × 64 picture is shown in a 20 × 20 square centred in the 80 square, (80 - 20) / 2 =
    // 30, and scaled to fill it.
    EXPECT_EQ(hud->imageView()->frame(), CGRectMake(30, 30, 20, 20));
    EXPECT_EQ(hud->imageView()->contentMode(), UIViewContentModeScaleToFill);
}

}  // namespace
