// The display: windows in level order, turned upright for the interface
// orientation, with the status bar along the top.
#include <functional>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Renderer/DisplayGeometry.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "RendererTestSupport.h"

using ScreenTest = RendererTest;

namespace {

// A root view with a red square at its upper-left and a green one at its lower-right.
class MarkedController : public UIViewController {
    QD_CLASS(MarkedController, UIViewController)
public:
    // The green square's position comes from the bounds the root view has when it loads, and its
    // flexible left and top margins keep it in the lower-right corner as the view is resized for
    // each orientation; the red square has no mask and stays at the upper-left.
    void viewDidLoad() override {
        view()->setBackgroundColor(UIColor::whiteColor());
        CGSize s = view()->bounds().size;
        auto red = std::make_shared<UIView>(CGRectMake(0, 0, 40, 40));
        red->setBackgroundColor(UIColor::redColor());
        auto green = std::make_shared<UIView>(CGRectMake(s.width - 40, s.height - 40, 40, 40));
        green->setBackgroundColor(UIColor::greenColor());
        green->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
        view()->addSubview(red);
        view()->addSubview(green);
    }
    // Accepting every orientation lets the root view follow each status bar orientation the tests
    // set, which the rotation test relies on to find both squares upright in all four.
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
};
QD_IMPLEMENT_CLASS(MarkedController)

constexpr CGPixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

}  // namespace

// Each orientation must keep the screen's area and be wider than tall only in landscape, and every
// sample screen point must land within the display's width and map back to itself within 1e-9;
// (768, 1024) is the far corner.
TEST_F(ScreenTest, DisplayGeometryTurnsScreenPointsBothWays) {
    for (auto o : {UIInterfaceOrientationPortrait, UIInterfaceOrientationPortraitUpsideDown,
                   UIInterfaceOrientationLandscapeLeft, UIInterfaceOrientationLandscapeRight}) {
        DisplayGeometry g(o);
        CGSize size = g.size();
        // Comparing the products rather than the sides allows landscape to swap width and height,
        // but catches a display that is scaled instead of turned.
        EXPECT_EQ(size.width * size.height, UIScreen::kWidth * UIScreen::kHeight);
        EXPECT_EQ(size.width > size.height, UIInterfaceOrientationIsLandscape(o)) << o;
        for (CGPoint p : {CGPoint{0, 0}, CGPoint{768, 1024}, CGPoint{100, 30}}) {
            CGPoint d = g.displayPointForScreenPoint(p);
            EXPECT_GE(d.x, 0) << o;
            EXPECT_LE(d.x, size.width) << o;
            CGPoint back = g.screenPointForDisplayPoint(d);
            EXPECT_NEAR(back.x, p.x, 1e-9) << o;
            EXPECT_NEAR(back.y, p.y, 1e-9) << o;
        }
    }
    // In landscape-left the screen's left edge (where the status bar is) is the display's top.
    CGPoint top = DisplayGeometry(UIInterfaceOrientationLandscapeLeft).displayPointForScreenPoint({0, 512});
    EXPECT_NEAR(top.y, 0, 1e-9);
    EXPECT_NEAR(top.x, 512, 1e-9);
}

TEST_F(ScreenTest, RootViewIsUprightBelowTheStatusBarInEveryOrientation) {
    auto app = UIApplication::sharedApplication();
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(std::make_shared<MarkedController>());
    window->makeKeyAndVisible();
    for (auto o : {UIInterfaceOrientationLandscapeRight, UIInterfaceOrientationLandscapeLeft,
                   UIInterfaceOrientationPortrait, UIInterfaceOrientationPortraitUpsideDown}) {
        app->setStatusBarOrientation(o);
        // Each orientation is set first and then rendered at scale 1, so the image must match that
        // orientation's display size.
        RenderedView shot(ScreenRenderer::renderDisplay(1));
        ASSERT_TRUE(shot.valid());
        CGSize size = DisplayGeometry(o).size();
        EXPECT_EQ(shot.image()->width(), int(size.width)) << o;
        EXPECT_EQ(shot.image()->height(), int(size.height)) << o;
        // Only the landscape-right render is saved as a picture, so one shot is kept per test.
        if (o == UIInterfaceOrientationLandscapeRight) shot.save(shotName());
        // The red square is 40 by 40 at the root view's origin, and the 20-point status bar pushes
        // it to display rows 20 to 60: (5,25) and (35,55) fall inside it, while (45,25) falls just
        // to its right on white.
        EXPECT_PRED3(pixelNear, shot.at(5, 25), kRed, 0) << o;
        EXPECT_PRED3(pixelNear, shot.at(35, 55), kRed, 0) << o;
        EXPECT_PRED3(pixelNear, shot.at(45, 25), kWhite, 0) << o;
        // The green square fills the last 40 points of each axis, so (w-5, h-5) is inside it and
        // (w-45, h-5) is just left of it.
        EXPECT_PRED3(pixelNear, shot.at(size.width - 5, size.height - 5), kGreen, 0) << o;
        EXPECT_PRED3(pixelNear, shot.at(size.width - 45, size.height - 5), kWhite, 0) << o;
        // The status bar: black with white text.
        EXPECT_PRED3(pixelNear, shot.at(size.width - 5, 10), kBlack, 0) << o;
        // More than 20 pixels of the bar differing from black by over 60 shows that text is drawn
        // in it.
        EXPECT_GT(shot.countDiffering(CGRectMake(0, 0, size.width, 20), kBlack, 60), 20) << o;
    }
    // With the bar hidden the root view starts at the display's top, so the red square now covers
    // (5,5).
    app->setStatusBarHidden(true);
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    RenderedView full(ScreenRenderer::renderDisplay(1));
    EXPECT_PRED3(pixelNear, full.at(5, 5), kRed, 0);
}

// The alert-level window is made key first and the main window afterwards, so finding the alert's
// panel on top shows that order comes from the level, not from the order the windows were shown.
TEST_F(ScreenTest, WindowsAreDrawnByLevelAndHiddenWindowsAreLeftOut) {
    auto app = UIApplication::sharedApplication();
    app->setStatusBarHidden(true);
    auto alert = std::make_shared<UIWindow>();
    alert->setWindowLevel(UIWindowLevelAlert);
    alert->setBackgroundColor(UIColor::clearColor());
    auto panel = box(CGRectMake(300, 400, 100, 100), UIColor::blueColor());
    alert->addSubview(panel);
    alert->makeKeyAndVisible();
    auto main = std::make_shared<UIWindow>();
    main->setBackgroundColor(UIColor::whiteColor());
    main->makeKeyAndVisible();

    RenderedView both(ScreenRenderer::renderDisplay(1));
    // The blue panel covers (300..400, 400..500) and the alert window is clear, so the main
    // window's white shows at (10,10).
    EXPECT_PRED3(pixelNear, both.at(350, 450), (CGPixel{0, 0, 255, 255}), 0);
    EXPECT_PRED3(pixelNear, both.at(10, 10), kWhite, 0);
    alert->setHidden(true);
    RenderedView one(ScreenRenderer::renderDisplay(1));
    EXPECT_PRED3(pixelNear, one.at(350, 450), kWhite, 0);
    main->setHidden(true);
    RenderedView none(ScreenRenderer::renderDisplay(1));
    // With no window visible, nothing covers the display's black.
    EXPECT_PRED3(pixelNear, none.at(350, 450), kBlack, 0);
}

// At scale 2 the 1-point red box at (10,10) covers pixels 20 and 21 on each axis, so (21,21) is
// red and (22,22) is already white.
TEST_F(ScreenTest, RetinaDisplayAndPNGFile) {
    UIApplication::sharedApplication()->setStatusBarHidden(true);
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(box(CGRectMake(10, 10, 1, 1), UIColor::redColor()));
    window->makeKeyAndVisible();
    auto image = ScreenRenderer::renderDisplay(2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 768 * 2);
    EXPECT_PRED3(pixelNear, image->pixelAt(21, 21), kRed, 0);
    EXPECT_PRED3(pixelNear, image->pixelAt(22, 22), kWhite, 0);

    std::string path = ::testing::TempDir() + "/display.png";
    // writeDisplayPNG reports success through ok(); the file read back is 768 wide at scale 1.
    ASSERT_TRUE(ScreenRenderer::writeDisplayPNG(path, 1).ok());
    auto read = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size().width, 768);
    // A folder that does not exist makes the write report failure instead of success.
    EXPECT_FALSE(ScreenRenderer::writeDisplayPNG("/nonexistent-folder/x.png", 1).ok());
}

// An alert comes up in its own window above the application's, dimming it; its
// title, message and buttons are drawn where they are laid out, upright in landscape.
TEST_F(ScreenTest, AlertShowsAboveTheApplication) {
    auto app = UIApplication::sharedApplication();
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(std::make_shared<MarkedController>());
    window->makeKeyAndVisible();
    // This render is taken before the alert so the dimming can be measured against it.
    RenderedView before(ScreenRenderer::renderDisplay(1));

    auto alert = std::make_shared<UIAlertView>("发现新版本 2.0", "是否立即更新？", nullptr, "稍后再说",
                                               std::vector<std::string>{"立即去更新"});
    alert->show();
    // Advancing the virtual clock lets the alert's presentation finish before the shot.
    advance(1);
    RenderedView shot(ScreenRenderer::renderDisplay(1));
    shot.save(shotName());
    // The application is dimmed around the alert.
    EXPECT_LT(shot.at(512, 700).r, before.at(512, 700).r);
    // A nil view converts the alert's bounds to screen coordinates, and the current geometry then
    // maps them onto the display, whose middle in landscape is x 512.
    CGRect r = alert->convertRectToView(alert->bounds(), nullptr);
    CGRect onDisplay = CGRectApplyAffineTransform(r, DisplayGeometry::current().screenToDisplay());
    EXPECT_NEAR(CGRectGetMidX(onDisplay), 512, 2);
    EXPECT_NEAR(onDisplay.size.width, UIAlertView::kWidth, 1);  // upright: as wide as an alert is
    // Text in the upper part (title and message) and buttons below.
    CGPixel panel = shot.at(CGRectGetMinX(onDisplay) + 6, CGRectGetMidY(onDisplay));
    CGRect top = CGRectMake(onDisplay.origin.x + 10, onDisplay.origin.y + 10, onDisplay.size.width - 20, 50);
    EXPECT_GT(shot.countDiffering(top, panel, 60), 60);
    // The alert is dismissed without animation and the clock advanced, so its window is gone
    // before TearDown resets the application.
    alert->dismissWithClickedButtonIndexAnimated(0, false);
    advance(1);
}

// A frame is drawn when something shown changed since the last one, and only then;
// every frame of one size and scale goes into the same kept surface, which snapshots
// are written from too.
TEST_F(ScreenTest, FramesAreDrawnOnlyWhenSomethingShownChanged) {
    auto app = UIApplication::sharedApplication();
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::whiteColor());
    auto label = std::make_shared<UILabel>(CGRectMake(10, 40, 200, 30));
    label->setText("一");
    window->addSubview(label);
    window->makeKeyAndVisible();
    // invalidateFrame makes the next call draw whatever state came before, so the first call must
    // draw and the second, with nothing changed, must not.
    ScreenRenderer::invalidateFrame();
    ASSERT_TRUE(ScreenRenderer::renderFrameIfChanged(1));
    EXPECT_FALSE(ScreenRenderer::renderFrameIfChanged(1));
    // The surface pointer is kept so the test can check later that every frame of this size and
    // scale reused it.
    CGContext* surface = ScreenRenderer::frameSurface();
    ASSERT_TRUE(surface);

    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    // Each step's change must cause exactly one frame: true on the first call after it, false on
    // the second.
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"text", [&] { label->setText("二"); }},
        {"text colour", [&] { label->setTextColor(UIColor::redColor()); }},
        {"frame", [&] { label->setFrame(CGRectMake(20, 40, 200, 30)); }},
        {"hidden", [&] { label->setHidden(true); }},
        {"a new view", [&] { window->addSubview(box(CGRectMake(0, 0, 5, 5), UIColor::blueColor())); }},
        {"a layout request", [&] { window->setNeedsLayout(); }},
        {"the status bar hidden", [&] { app->setStatusBarHidden(true); }},
        {"the status bar shown", [&] { app->setStatusBarHidden(false); }},
        {"the clock's minute", [&] { advance(60); }},
        {"the window uncovered", [] { ScreenRenderer::invalidateFrame(); }},
        {"a spinner stopped", [&] {
             // While the spinner animates every call draws; stopping it is itself a change, so the
             // loop expects one more frame and then none.
             window->addSubview(spinner);
             spinner->startAnimating();
             // While it spins every frame is drawn.
             EXPECT_TRUE(ScreenRenderer::renderFrameIfChanged(1));
             EXPECT_TRUE(ScreenRenderer::renderFrameIfChanged(1));
             spinner->stopAnimating();
         }},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_TRUE(ScreenRenderer::renderFrameIfChanged(1)) << s.what;
        EXPECT_FALSE(ScreenRenderer::renderFrameIfChanged(1)) << s.what;
    }
    // Neither the frames nor a PNG snapshot replace the kept surface.
    EXPECT_EQ(ScreenRenderer::frameSurface(), surface);
    std::string path = ::testing::TempDir() + "/kept-frame.png";
    ASSERT_TRUE(ScreenRenderer::writeDisplayPNG(path, 1).ok());
    EXPECT_EQ(ScreenRenderer::frameSurface(), surface);

    // Turned, the display has another size and so a surface of its own.
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    // In landscape the display is 1024 by 768, so a frame is drawn at once, into a surface 1024
    // pixels wide.
    EXPECT_TRUE(ScreenRenderer::renderFrameIfChanged(1));
    EXPECT_FALSE(ScreenRenderer::renderFrameIfChanged(1));
    EXPECT_EQ(ScreenRenderer::frameSurface()->pixelWidth(), 1024);
}
