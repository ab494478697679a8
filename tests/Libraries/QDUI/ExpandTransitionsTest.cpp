// The expand and dismiss transitions: the fill transform for a table of views,
// orientations and status bars; the screen picture upright in every orientation; and
// both transitions played in their overlay window over the app's window, on the
// virtual clock, with the display drawn while they run.
#include <cmath>

#include "ContainerTestSupport.h"
#include "Libraries/QDUI/Controllers/ContainerViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+Transitions.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;
namespace Transitions = UIViewControllerTransitions;

namespace {

// Expected colours for rendered pixels; kExpandGreen matches the modal controller's background,
// which the tests build as green 160/255 with red and blue 0.
const CGPixel kExpandRed{255, 0, 0, 255};
const CGPixel kExpandBlue{0, 0, 255, 255};
const CGPixel kExpandWhite{255, 255, 255, 255};
const CGPixel kExpandGreen{0, 160, 0, 255};

// Compares the four components with a 1e-6 tolerance rather than exactly, because the landing rect
// comes out of double transform arithmetic and conversion between views.
bool rectNear(const CGRect& a, const CGRect& b) {
    return std::fabs(a.origin.x - b.origin.x) < 1e-6 && std::fabs(a.origin.y - b.origin.y) < 1e-6 &&
           std::fabs(a.size.width - b.size.width) < 1e-6 && std::fabs(a.size.height - b.size.height) < 1e-6;
}

// Each test starts from a root screen "R" with a white view holding a red thumbnail; the thumbnail
// gets no frame here, so each test sets the one it needs.
class ExpandTransitionsTest : public ContainerTest {
protected:
    void SetUp() override {
        ContainerTest::SetUp();
        root = screen("R");
        root->view()->setBackgroundColor(UIColor::whiteColor());
        thumbnail = std::make_shared<UIView>();
        thumbnail->setBackgroundColor(UIColor::redColor());
        root->view()->addSubview(thumbnail);
    }
    // The status bar is set before the root controller is detached and reattached, so the window
    // lays the root out again under the new orientation and bar; the log is then emptied of the
    // entries the reattach produced.
    void show(UIInterfaceOrientation orientation, bool statusBar) {
        auto app = UIApplication::sharedApplication();
        app->setStatusBarHidden(!statusBar);
        app->setStatusBarOrientation(orientation);
        window->setRootViewController(nullptr);
        window->setRootViewController(root);
        log->take();
    }
    // Where the view lands on screen when the transform is applied to a full-screen picture.
    CGRect landing(const CATransform3D& transform, const CGRect& viewInPicture) const {
        // Builds a screen-sized host with a full-size picture view inside it, gives the picture
        // the transform's affine part, and converts the rect from picture to host coordinates,
        // i.e. to the screen.
        const CGSize screen = Transitions::screenSize(*root);
        auto host = std::make_shared<UIView>(CGRectMake(0, 0, screen.width, screen.height));
        auto picture = std::make_shared<UIView>(host->bounds());
        host->addSubview(picture);
        picture->setTransform(CATransform3DGetAffineTransform(transform));
        return picture->convertRectToView(viewInPicture, host.get());
    }
    static std::shared_ptr<UIImageView> pictureIn(const std::shared_ptr<UIWindow>& overlay) {
        auto container = std::dynamic_pointer_cast<ContainerViewController>(overlay->rootViewController());
        if (!container || container->view()->subviews().empty()) return nullptr;
        return std::dynamic_pointer_cast<UIImageView>(container->view()->subviews().front());
    }

    std::shared_ptr<LoggingScreen> root;
    std::shared_ptr<UIView> thumbnail;
};

}  // namespace

TEST_F(ExpandTransitionsTest, TheFillTransformMakesTheViewFillTheScreen) {
    struct Row {
        const char* what;
        UIInterfaceOrientation orientation;
        bool statusBar, includeStatusBar;
        CGRect view;      // in the root view
        double scale;
        CGRect landing;   // where the view lands on screen
    };
    const auto portrait = UIInterfaceOrientationPortrait, left = UIInterfaceOrientationLandscapeLeft,
               right = UIInterfaceOrientationLandscapeRight;
    const Row rows[] = {
        {"half in both directions", portrait, false, true, CGRectMake(0, 0, 384, 512), 2, CGRectMake(0, 0, 768, 1024)},
        {"full width, half height", portrait, false, true, CGRectMake(0, 512, 768, 512), 1,
         CGRectMake(0, 256, 768, 512)},
        {"landscape quarter", left, false, true, CGRectMake(512, 384, 512, 384), 2, CGRectMake(0, 0, 1024, 768)},
        {"landscape right, tall", right, false, true, CGRectMake(100, 0, 256, 768), 1, CGRectMake(384, 0, 256, 768)},
        {"below the status bar", portrait, true, true, CGRectMake(0, 0, 384, 502), 2, CGRectMake(0, 20, 768, 1004)},
        {"full-screen controller", portrait, true, false, CGRectMake(0, 0, 384, 502), 2, CGRectMake(0, 10, 768, 1004)},
        {"landscape below the bar", left, true, true, CGRectMake(0, 0, 512, 374), 2, CGRectMake(0, 20, 1024, 748)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        show(row.orientation, row.statusBar);
        thumbnail->setFrame(row.view);
        // The scale in each row is the smaller of the two ratios between the available area and
        // the view: for "full width, half height" 768/768 = 1 beats 1024/512 = 2, so the 512-high
        // strip is only shifted, from y 512 to 256, which centres it on the 1024-high screen.
        const CATransform3D t =
            Transitions::transformToFillScreenWithSubviewIncludeStatusBar(*root, *thumbnail, row.includeStatusBar);
        // The two scale entries must match and m33 stays 1, so the transform scales evenly in x
        // and y and leaves depth alone.
        EXPECT_DOUBLE_EQ(t.m11, row.scale);
        EXPECT_DOUBLE_EQ(t.m22, row.scale);
        EXPECT_DOUBLE_EQ(t.m33, 1);
        // The root view lies upright in the application frame: below the bar when it shows.
        const CGRect upright = CGRectOffset(row.view, 0, row.statusBar ? 20 : 0);
        // The streamed coordinates are printed only when the check fails. Example rows:
        // "full-screen controller" gives 502 × 2 = 1004 high, centred in 1024 with 10 above and
        // below; "below the status bar" fills exactly the 1004 under the 20-point bar.
        EXPECT_TRUE(rectNear(landing(t, upright), row.landing))
            << landing(t, upright).origin.x << "," << landing(t, upright).origin.y << " "
            << landing(t, upright).size.width << "x" << landing(t, upright).size.height;
    }
}

// A red block in the top-left corner and a blue block in the bottom-right corner of the root view;
// if the picture were rotated or flipped, these colours would turn up at other corners.
TEST_F(ExpandTransitionsTest, TheScreenPictureStandsUprightInEveryOrientation) {
    auto topLeft = std::make_shared<UIView>(CGRectMake(0, 0, 60, 40));
    topLeft->setBackgroundColor(UIColor::redColor());
    auto bottomRight = std::make_shared<UIView>();
    bottomRight->setBackgroundColor(UIColor::blueColor());
    bottomRight->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
    // Without the thumbnail, the corner blocks are the only coloured views over the white
    // background.
    thumbnail->removeFromSuperview();
    root->view()->addSubview(topLeft);
    root->view()->addSubview(bottomRight);
    for (auto orientation : {UIInterfaceOrientationPortrait, UIInterfaceOrientationLandscapeLeft,
                             UIInterfaceOrientationLandscapeRight, UIInterfaceOrientationPortraitUpsideDown}) {
        SCOPED_TRACE(orientation);
        show(orientation, false);
        const CGSize size = root->view()->bounds().size;
        // The frame is set after show because the bounds change with orientation (768x1024
        // upright, 1024x768 in landscape), so the blue block lands in the current bottom-right
        // corner each time.
        bottomRight->setFrame(CGRectMake(size.width - 60, size.height - 40, 60, 40));
        // With the status bar hidden, the screen size equals the root view's bounds in every
        // orientation.
        EXPECT_EQ(Transitions::screenSize(*root), size);
        auto picture = Transitions::imageViewFromScreen(*root);
        ASSERT_TRUE(picture && picture->image());
        // The image has the view's upright size, not the device's fixed portrait size.
        EXPECT_EQ(picture->image()->size(), size);
        RenderedView shot(picture->image()->CGImage());
        if (orientation == UIInterfaceOrientationLandscapeLeft) shot.save("ExpandTransitionsTest_picture_landscape");
        // Red at (10,10), blue 10 points in from the far corner, and white in the middle together
        // show the picture stands upright.
        EXPECT_TRUE(pixelNear(shot.at(10, 10), kExpandRed));
        EXPECT_TRUE(pixelNear(shot.at(size.width - 10, size.height - 10), kExpandBlue));
        EXPECT_TRUE(pixelNear(shot.at(size.width / 2, size.height / 2), kExpandWhite));
    }
}

TEST_F(ExpandTransitionsTest, ExpandingZoomsTheOldScreenInAnOverlayWindowOverThePresentedController) {
    // A 384x502 thumbnail under the shown bar is the "below the status bar" row: scale 2, filling
    // 768x1004 from y 20.
    show(UIInterfaceOrientationPortrait, true);
    thumbnail->setFrame(CGRectMake(0, 0, 384, 502));
    // Computed before the expansion, so the picture's model transform can be compared with it once
    // the expansion starts.
    const CATransform3D fill = Transitions::transformToFillScreenWithSubviewIncludeStatusBar(*root, *thumbnail, true);
    auto modal = screen("M");
    modal->view()->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0, 160 / 255.0, 0, 1));

    Transitions::expandViewToModalViewController(*root, thumbnail, modal);
    EXPECT_EQ(root->presentedViewController(), modal);
    auto overlay = UIApplication::sharedApplication()->keyWindow();
    ASSERT_TRUE(overlay);
    ASSERT_NE(overlay, window);
    // The overlay spans the whole screen, including the status bar's strip.
    EXPECT_EQ(overlay->frame(), CGRectMake(0, 0, 768, 1024));
    EXPECT_TRUE(overlay->rootViewController()->wantsFullScreenLayout());
    auto picture = pictureIn(overlay);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->bounds(), CGRectMake(0, 0, 768, 1024));  // the whole screen
    EXPECT_EQ(picture->center(), CGPointMake(384, 512));
    EXPECT_TRUE(overlay->backgroundColor()->isEqual(UIColor::blackColor()));
    // The model transform already holds the final fill value, while the presentation layer still
    // carries the zoom over time.
    EXPECT_EQ(CATransform3DGetAffineTransform(picture->layer()->transform()),
              CATransform3DGetAffineTransform(fill));

    // The display: the old screen's picture over the green controller.
    RenderedView start(ScreenRenderer::renderDisplay(1));
    // At the start the display still shows the old screen: the thumbnail, which covers y 20 to
    // 522, gives red at (100,100), and (600,800) lies outside it on white.
    EXPECT_TRUE(pixelNear(start.at(100, 100), kExpandRed));
    EXPECT_TRUE(pixelNear(start.at(600, 800), kExpandWhite));

    // After 0.2 s on the virtual clock, the presented scale lies strictly between 1 and 2, so the
    // zoom is still running.
    advance(0.2);
    const double halfway = picture->layer()->presentationLayer()->transform().m11;
    EXPECT_GT(halfway, 1);
    EXPECT_LT(halfway, 2);
    RenderedView zooming(ScreenRenderer::renderDisplay(1));
    zooming.save("ExpandTransitionsTest_zooming");
    // At 0.4 s the zoom is over: the overlay is still key, its black background has cleared, and
    // red now reaches (600,800).
    advance(0.2);
    EXPECT_EQ(UIApplication::sharedApplication()->keyWindow(), overlay);
    EXPECT_TRUE(overlay->backgroundColor()->isEqual(UIColor::clearColor()));
    RenderedView zoomed(ScreenRenderer::renderDisplay(1));
    EXPECT_TRUE(pixelNear(zoomed.at(600, 800), kExpandRed));  // the thumbnail fills the screen

    // At 0.5 s the picture is fading out, with opacity strictly between 0 and 1.
    advance(0.1);
    const double fading = picture->layer()->presentationLayer()->opacity();
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 1);
    // At 0.65 s the overlay is hidden and gone from the application's windows, and the app's own
    // window is key again.
    advance(0.15);
    EXPECT_TRUE(overlay->isHidden());
    const auto windows = UIApplication::sharedApplication()->windows();
    EXPECT_EQ(std::count(windows.begin(), windows.end(), overlay), 0);
    EXPECT_EQ(UIApplication::sharedApplication()->keyWindow(), window);
    // The test drops its own strong references, the overlay and the picture inside it, then drains
    // the run loop; if the weak pointer expires, nothing else still owns the overlay.
    std::weak_ptr<UIWindow> gone = overlay;
    overlay.reset();
    picture.reset();
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_TRUE(gone.expired());
    RenderedView after(ScreenRenderer::renderDisplay(1));
    // Once the overlay is gone, the presented controller's green shows, and it stays presented.
    EXPECT_TRUE(pixelNear(after.at(600, 800), kExpandGreen));
    EXPECT_EQ(root->presentedViewController(), modal);
}

TEST_F(ExpandTransitionsTest, DismissingFadesTheScreenUnderneathInAndShrinksItBack) {
    // Landscape left without a bar: a thumbnail covering the bottom-right quarter gets scale 2,
    // filling 1024x768 (the "landscape quarter" row).
    show(UIInterfaceOrientationLandscapeLeft, false);
    thumbnail->setFrame(CGRectMake(512, 384, 512, 384));
    auto modal = screen("M");
    modal->setWantsFullScreenLayout(true);
    modal->view()->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0, 160 / 255.0, 0, 1));
    // The modal is presented without animation, and the log is emptied so that only the
    // dismissal's effects are checked.
    root->presentModalViewControllerAnimated(modal, false);
    log->take();

    Transitions::dismissModalViewControllerToView(*root, thumbnail);
    EXPECT_EQ(root->presentedViewController(), modal);  // presented again under the overlay
    auto overlay = UIApplication::sharedApplication()->keyWindow();
    ASSERT_NE(overlay, window);
    EXPECT_TRUE(overlay->backgroundColor()->isEqual(UIColor::clearColor()));
    auto picture = pictureIn(overlay);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame().size, CGSizeMake(2048, 1536));  // grown by 2 from the quarter
    EXPECT_FLOAT_EQ(picture->layer()->presentationLayer()->opacity(), 0);  // fading in from 0
    RenderedView underneath(picture->image()->CGImage());
    underneath.save("ExpandTransitionsTest_underneath");
    // The picture is of the root screen under the modal: (800,600) falls inside the red quarter,
    // (100,100) on white.
    EXPECT_TRUE(pixelNear(underneath.at(800, 600), kExpandRed));
    EXPECT_TRUE(pixelNear(underneath.at(100, 100), kExpandWhite));

    // At 0.15 s the modal is no longer presented, the fade-in is complete (alpha 1), and the
    // overlay turns black; the picture shrinks through its frame, since its model transform is
    // already identity.
    advance(0.15);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(overlay->backgroundColor()->isEqual(UIColor::blackColor()));
    EXPECT_DOUBLE_EQ(picture->alpha(), 1);
    EXPECT_TRUE(CATransform3DIsIdentity(picture->layer()->transform()));
    RenderedView shrinking(ScreenRenderer::renderDisplay(1));
    // The picture, still near twice its size, puts the red quarter over (100,100).
    EXPECT_TRUE(pixelNear(shrinking.at(100, 100), kExpandRed));  // still the grown thumbnail
    // At 0.55 s the overlay is hidden, and the display shows the root screen itself as the picture
    // did.
    advance(0.4);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_EQ(UIApplication::sharedApplication()->keyWindow(), window);
    RenderedView after(ScreenRenderer::renderDisplay(1));
    after.save("ExpandTransitionsTest_dismissed");
    EXPECT_TRUE(pixelNear(after.at(800, 600), kExpandRed));
    EXPECT_TRUE(pixelNear(after.at(100, 100), kExpandWhite));
}
