/*
 * Drives the packaged UI components (progress HUD, segmented controls, sliding switch, photo
 * browser and line-height label) inside a real window on a virtual clock. The PackagesTest fixture
 * installs the clock, a fixed-metric text measurer, a fresh request queue and a key window before
 * each test, and takes them down in reverse afterwards. Tests move time only through advance or
 * the clock itself, so animations, delayed hides and slides finish at exact virtual times. Small
 * delegate structs record each callback so a test can check what a control reported and in what
 * order, and png makes the image bytes a loopback HTTP server hands out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Packages/LineHeightLabel/LineHeightLabel.h"
#include "Platform/Packages/PhotoBrowser/PhotoBrowser.h"
#include "Platform/Packages/ProgressHUD/ProgressHUD.h"
#include "Platform/Packages/SegmentedControl/SegmentedControl.h"
#include "Platform/Packages/SegmentedControl/SlidingSegmentedControl.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace {

// Every test starts from a temporary home, a virtual clock and a visible key window. The shared
// singletons set in SetUp are cleared in TearDown so that one test's state never reaches the next.
class PackagesTest : public ::testing::Test {
protected:
    TemporaryHome home;
    // The only source of time for the tests: nothing moves until advance or clock->advance is
    // called.
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;
    std::shared_ptr<UIWindow> window;

    // The clock is installed first so that the window and anything animated afterwards read
    // virtual time. The fixed-metric measurer makes text widths predictable, which the label
    // widths in LineHeightLabelSpacesItsLines depend on. The last runUntilIdle lets the window
    // finish appearing before the test body runs.
    void SetUp() override {
        clock = VirtualClock::install();
        main = NSRunLoop::mainRunLoop();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        URLRequestQueue::setMainQueue(std::make_shared<URLRequestQueue>());
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        main->runUntilIdle();
    }
    void TearDown() override {
        URLRequestQueue::mainQueue()->cancelAllRequests();
        // Cancelling only asks transfers to stop, so the loop runs until the engine reports none
        // active, with 10 as the limit; callbacks therefore do not reach the window or queue after
        // they are released below.
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        window->setHidden(true);
        window.reset();
        main->runUntilIdle();
        URLRequestQueue::setMainQueue(nullptr);
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        // The clock is removed last so that all the teardown work above still runs on virtual
        // time.
        Clock::setCurrent(nullptr);
    }
    // Moves virtual time and then runs everything that became due. For example, advance(1.5) after
    // hideAfterDelay(true, 1.5) starts the hide animation.
    void advance(double seconds) {
        clock->advance(seconds);
        main->runUntilIdle();
    }
    // A 400x300 view in the window. The centring checks rely on its size: the midpoint of 400 is
    // 200.
    std::shared_ptr<UIView> container() {
        auto v = std::make_shared<UIView>(CGRectMake(0, 0, 400, 300));
        window->addSubview(v);
        return v;
    }
};

// Counts hudWasHidden calls, so tests can see exactly when and how often the HUD reports being
// hidden.
struct HUDRecorder : NSObject, ProgressHUDDelegate {
    int hidden = 0;
    void hudWasHidden(ProgressHUD*) override { ++hidden; }
};

// Supplies one button per segment and records what it is told.
struct SegmentHost : NSObject, SegmentedControlDelegate {
    // Buttons in the order they were made, compared with the control's own buttons list.
    std::vector<std::shared_ptr<UIButton>> made;
    std::vector<int> down, upInside;
    std::shared_ptr<UIButton> buttonForAtIndex(SegmentedControl*, int index) override {
        auto b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->setTitleForState("s" + std::to_string(index), UIControlStateNormal);
        // Segment 0 starts selected, so a new control reports selectedSegmentIndex 0 before any
        // touch.
        if (index == 0) b->setSelected(true);
        made.push_back(b);
        return b;
    }
    void touchDownAtSegmentIndex(int index) override { down.push_back(index); }
    void touchUpInsideSegmentIndex(int index) override { upInside.push_back(index); }
};

// A control that deselects everything after touches that leave a segment.
class DeselectingSegments : public SegmentedControl {
public:
    using SegmentedControl::SegmentedControl;
    int others = 0;
    // Passing nullptr dims every button, which leaves the selected index at -1.
    void otherTouchesAction(UIButton*) override {
        ++others;
        dimAllButtonsExcept(nullptr);
    }
};

struct SlideHost : NSObject, SlidingSegmentedControlDelegate {
    std::vector<int> selected;
    void slidingSegmentedControlDidSelectIndex(SlidingSegmentedControl*, int index) override { selected.push_back(index); }
};

// Serves photo URLs by index. The index is not range-checked, so it must stay below
// numberOfPhotosInPhotoBrowser.
struct Album : NSObject, PhotoBrowserDelegate {
    std::vector<std::string> urls;
    int numberOfPhotosInPhotoBrowser(PhotoBrowser*) override { return int(urls.size()); }
    std::shared_ptr<Photo> photoBrowserPhotoAtIndex(PhotoBrowser*, int i) override { return Photo::photoWithURL(urls[size_t(i)]); }
};

// A solid green w x h image encoded as PNG and returned as a byte string, ready to serve as an
// HTTP body.
std::string png(int w, int h) {
    auto image = CGImage::createFilled(w, h, CGPixel{0, 128, 0, 255});
    auto bytes = CGImageEncodePNG(*image);
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

// ------------------------------------------------------------------ HUD

TEST_F(PackagesTest, HUDWithADelayedHideDisappearsAfterThatVirtualTime) {
    auto view = container();
    auto recorder = std::make_shared<HUDRecorder>();
    auto hud = std::make_shared<ProgressHUD>(view);
    view->addSubview(hud);
    hud->setDelegate(recorder);
    hud->setAnimationType(ProgressHUDAnimationZoom);
    hud->setLabelText("加载中...");
    // A new HUD stays hidden until show is called.
    EXPECT_TRUE(hud->isHidden());
    hud->show(true);
    EXPECT_TRUE(hud->isShown());
    EXPECT_FALSE(hud->isHidden());
    // The HUD covers the whole of its host view.
    EXPECT_EQ(hud->frame(), view->bounds());
    ASSERT_NE(hud->indicator(), nullptr);
    EXPECT_TRUE(hud->indicator()->isAnimating());
    // At 0.15 s into the zoom, the presentation layer holds an in-between opacity while the model
    // is already shown. After 0.35 s in total the animation is over and alpha is 1.
    advance(0.15);
    EXPECT_GT(hud->layer()->presentationLayer()->opacity(), 0.1);
    EXPECT_LT(hud->layer()->presentationLayer()->opacity(), 0.9);
    advance(0.2);
    EXPECT_EQ(hud->alpha(), 1);

    // The hide is due at 1.5 s. At 1.4 s nothing has changed yet.
    hud->hideAfterDelay(true, 1.5);
    advance(1.4);
    EXPECT_TRUE(hud->isShown());
    EXPECT_FALSE(hud->isHidden());
    advance(0.1);  // the delay is over: the hide animation runs
    // Once the hide animation starts, isShown is false, but the delegate is only told when the
    // animation ends.
    EXPECT_FALSE(hud->isShown());
    EXPECT_EQ(recorder->hidden, 0);
    // The extra 0.3 s lets the fade finish. Only then does the delegate hear of it, exactly once,
    // and alpha reach 0.
    advance(0.3);
    EXPECT_TRUE(hud->isHidden());
    EXPECT_EQ(hud->alpha(), 0);
    EXPECT_EQ(recorder->hidden, 1);
    EXPECT_EQ(hud->superview(), view) << "a hidden HUD stays in its view";

    // A show in between cancels a pending hide.
    hud->show(false);
    hud->hideAfterDelay(false, 1.0);
    // This second show comes before the pending hide is due and cancels it. Two seconds later the
    // HUD is still shown and the count stays at 1.
    hud->show(false);
    advance(2);
    EXPECT_TRUE(hud->isShown());
    EXPECT_EQ(recorder->hidden, 1);

    // Removed on hide when asked.
    hud->setRemoveFromSuperViewOnHide(true);
    // A hide without animation tells the delegate at once (count 2) and, with the flag set,
    // detaches the HUD.
    hud->hide(false);
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(recorder->hidden, 2);
}

TEST_F(PackagesTest, HUDModesLayOutTheirParts) {
    auto view = container();
    // Creates the HUD, adds it to the view and shows it without animation, all in one call.
    auto hud = ProgressHUD::showHUDAddedToAnimated(view, false);
    hud->setMode(ProgressHUDModeText);
    hud->setLabelText("done");
    hud->layoutIfNeeded();
    // Text mode has no activity indicator.
    EXPECT_EQ(hud->indicator(), nullptr);
    EXPECT_FALSE(hud->label()->isHidden());
    const CGRect box = hud->boxFrame();
    // The box's centre x is 200, half the 400-point container.
    EXPECT_EQ(box.origin.x + box.size.width / 2, 200) << "centred";

    auto image = std::make_shared<UIImageView>(CGRectMake(0, 0, 37, 37));
    // The custom view becomes a subview at its own 37x37 size and sits above the label.
    hud->setCustomView(image);
    hud->setMode(ProgressHUDModeCustomView);
    hud->layoutIfNeeded();
    EXPECT_EQ(image->superview(), hud);
    EXPECT_EQ(image->frame().size, CGSizeMake(37, 37));
    EXPECT_LT(image->frame().origin.y, hud->label()->frame().origin.y) << "the view above the text";
}

// A window keeps portrait co-ordinates; a HUD put straight into it turns with the
// interface, as the root view does, in every orientation and after its zoom.
TEST_F(PackagesTest, AHUDInTheWindowStandsUprightInTheInterfaceOrientation) {
    struct Case {
        UIInterfaceOrientation orientation;
        // Portrait keeps the screen size. Both landscape cases swap width and height.
        CGSize size;  // the HUD's own size: the interface's
    };
    const CGSize screen = window->bounds().size;
    const CGSize sideways = CGSizeMake(screen.height, screen.width);
    for (const Case& c : {Case{UIInterfaceOrientationPortrait, screen}, Case{UIInterfaceOrientationLandscapeLeft, sideways},
                          Case{UIInterfaceOrientationLandscapeRight, sideways}}) {
        UIApplication::sharedApplication()->setStatusBarOrientation(c.orientation);
        auto hud = ProgressHUD::showHUDAddedToAnimated(window, true);
        // One virtual second lets the zoom finish, so the transform checked is the final one and
        // not a mid-zoom scale.
        clock->advance(1);
        main->runUntilIdle();
        EXPECT_EQ(hud->bounds().size, c.size) << c.orientation;
        const CGAffineTransform expected = UIWindow::rootViewTransformForOrientation(c.orientation);
        const CGAffineTransform t = hud->transform();
        // Only the linear part (a, b, c, d) is compared. Any translation is left out.
        EXPECT_EQ(std::vector<double>({t.a, t.b, t.c, t.d}), std::vector<double>({expected.a, expected.b, expected.c, expected.d}))
            << c.orientation;
        // Rotated bounds that are swapped in size still map back onto the whole window.
        EXPECT_EQ(hud->frame(), window->bounds()) << "covers the window";
        hud->hide(false);
        // Removing the HUD means the next case starts with a fresh one in the window.
        hud->removeFromSuperview();
    }
    // In an ordinary view nothing turns.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    // In a view that is not the window, the transform stays the identity even in landscape.
    auto hud = ProgressHUD::showHUDAddedToAnimated(container(), false);
    const CGAffineTransform t = hud->transform();
    EXPECT_EQ(std::vector<double>({t.a, t.b, t.c, t.d}), std::vector<double>({1, 0, 0, 1}));
}

// ------------------------------------------------------------------ segmented controls

TEST_F(PackagesTest, SegmentedControlReportsTheTouchedIndexOnceAndDimsTheOthers) {
    auto host = std::make_shared<SegmentHost>();
    auto divider = std::make_shared<UIImage>(CGImage::createFilled(2, 33, CGPixel{0, 0, 0, 255}));
    // Three 69x33 segments with a 2-point-wide divider image and tag 7.
    auto control = SegmentedControl::controlWithSegmentCountSegmentsizeDividerImageTagDelegate(3, CGSizeMake(69, 33), divider,
                                                                                                7, host);
    ASSERT_EQ(control->buttons().size(), 3u);
    EXPECT_EQ(control->buttons(), host->made) << "the host's buttons, in order";
    EXPECT_EQ(control->tag(), 7);
    // 3*69 + 2*2 = 211. The segments sit side by side with a divider between each pair and none at
    // the ends.
    EXPECT_EQ(control->frame().size, CGSizeMake(3 * 69 + 2 * 2, 33));
    // The second segment starts after one segment and one divider: 69 + 2 = 71.
    EXPECT_EQ(control->buttons()[1]->frame().origin.x, 71);
    EXPECT_EQ(control->dividers().size(), 2u);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    auto view = container();
    view->addSubview(control);

    // A tap on the third button reports down and up-inside once each and moves the selection from
    // 0 to 2.
    ASSERT_TRUE(UITouchInjector::tap(control->buttons()[2]));
    EXPECT_EQ(host->down, (std::vector<int>{2})) << "told once";
    EXPECT_EQ(host->upInside, (std::vector<int>{2}));
    EXPECT_TRUE(control->buttons()[2]->isSelected());
    EXPECT_FALSE(control->buttons()[0]->isSelected());
    EXPECT_EQ(control->selectedSegmentIndex(), 2);

    // Dimming with no exception clears the selection (-1) and every highlight.
    control->dimAllButtonsExcept(nullptr);
    EXPECT_EQ(control->selectedSegmentIndex(), -1);
    for (const auto& b : control->buttons()) EXPECT_FALSE(b->isHighlighted());
}

TEST_F(PackagesTest, TouchesLeavingASegmentGoToTheOtherTouchesHook) {
    auto host = std::make_shared<SegmentHost>();
    // Without a divider image, the two 100-point segments total exactly 200.
    auto control = std::make_shared<DeselectingSegments>(2, CGSizeMake(100, 40), nullptr, 0, host);
    EXPECT_EQ(control->frame().size, CGSizeMake(200, 40));
    auto view = container();
    view->addSubview(control);
    // The container and control both sit at the window origin, so x 150 falls in the second
    // segment (100 to 200).
    auto touch = UITouchInjector::touchDown(window, CGPointMake(150, 20));
    EXPECT_EQ(host->down, (std::vector<int>{1}));
    // y 200 is below the control's 40-point height, so the release happens outside any segment. It
    // goes to otherTouchesAction, never to touchUpInside.
    UITouchInjector::touchMove(touch, CGPointMake(150, 200));
    UITouchInjector::touchUp(touch, CGPointMake(150, 200));
    EXPECT_GE(control->others, 1);
    EXPECT_TRUE(host->upInside.empty());
    EXPECT_EQ(control->selectedSegmentIndex(), -1) << "the subclass deselected every segment";
}

TEST_F(PackagesTest, SlidingSwitchMovesItsThumbAndTellsTheNewPosition) {
    auto host = std::make_shared<SlideHost>();
    // A 100-point-wide control with two empty titles, so each section is 50 points wide. The thumb
    // starts at the left section as a 50x30 button.
    auto control = std::make_shared<SlidingSegmentedControl>(CGRectMake(10, 10, 100, 30), std::vector<std::string>{"", ""});
    control->setDelegate(host);
    control->setCornerRadius(15);
    auto thumbImage = std::make_shared<UIImage>(CGImage::createFilled(50, 30, CGPixel{255, 255, 255, 255}));
    control->thumb()->setBackgroundImageForState(thumbImage, UIControlStateNormal);
    auto view = container();
    view->addSubview(control);
    EXPECT_EQ(control->thumb()->frame(), CGRectMake(0, 0, 50, 30));

    // Moving the thumb from code updates the index and position but calls no delegate.
    control->moveThumbToIndexAnimate(1, false);
    EXPECT_EQ(control->selectedIndex(), 1);
    EXPECT_EQ(control->thumb()->frame().origin.x, 50);
    EXPECT_TRUE(host->selected.empty()) << "placing from code tells no one";

    // Window point (20, 25) is (10, 15) inside the control, which is the left section. The index
    // changes at once, but the delegate waits for the slide to end.
    UITouchInjector::tapAt(window, CGPointMake(20, 25));  // the left section
    EXPECT_EQ(control->selectedIndex(), 0);
    EXPECT_TRUE(host->selected.empty()) << "told when the thumb has arrived";
    advance(SlidingSegmentedControl::kSlideDuration + 0.01);
    EXPECT_EQ(host->selected, (std::vector<int>{0}));
    EXPECT_EQ(control->thumb()->frame().origin.x, 0);
    // Tapping the section that is already selected sends nothing new.
    UITouchInjector::tapAt(window, CGPointMake(20, 25));  // the same section again
    advance(0.3);
    EXPECT_EQ(host->selected.size(), 1u);

    // A drag carries the thumb and drops it on the nearest section.
    auto touch = UITouchInjector::touchDown(window, CGPointMake(30, 25));
    UITouchInjector::touchMove(touch, CGPointMake(50, 25));
    UITouchInjector::touchMove(touch, CGPointMake(70, 25));
    // The touch moved 40 points from x 30 to 70, carrying the thumb from 0 to 40.
    EXPECT_EQ(control->thumb()->frame().origin.x, 40);
    UITouchInjector::touchUp(touch, CGPointMake(70, 25));
    advance(0.3);
    // On release, origin 40 is nearer 50 than 0, so the thumb settles on section 1 and the
    // delegate hears 1.
    EXPECT_EQ(host->selected, (std::vector<int>{0, 1}));
    EXPECT_EQ(control->thumb()->frame().origin.x, 50);
}

// ------------------------------------------------------------------ photo browser and line-height label

TEST_F(PackagesTest, PhotoBrowserStartsAtItsIndexAndLoadsNeighbours) {
    TestHTTPServer server;
    URLRequestQueue::mainQueue()->setCache(std::make_shared<URLCache>("PhotoTest"));
    const std::string picture = png(4, 3);
    // Every path gets the same 4x3 PNG, so any photo URL loads.
    server.setFallback([picture](auto&) { return TestHTTPResponse::bytes(picture, "image/png"); });
    auto album = std::make_shared<Album>();
    for (int i = 0; i < 5; ++i) album->urls.push_back(server.url("/p" + std::to_string(i) + ".png"));
    auto browser = std::make_shared<PhotoBrowser>(album);
    // The index is zero-based, so page 3 shows the title "4 / 5".
    browser->setInitialPageIndex(3);
    browser->setDisplayActionButton(true);
    window->setRootViewController(browser);
    main->runUntilIdle();
    EXPECT_EQ(browser->numberOfPhotos(), 5);
    EXPECT_EQ(browser->currentPageIndex(), 3);
    EXPECT_EQ(browser->title(), "4 / 5");
    EXPECT_NE(browser->navigationItem()->rightBarButtonItem(), nullptr);
    const double w = browser->pagingScrollView()->bounds().size.width;
    // The page is chosen by scrolling a whole number of page widths: 3 widths in, within content 5
    // widths wide.
    EXPECT_EQ(browser->pagingScrollView()->contentOffset().x, 3 * w);
    EXPECT_EQ(browser->pagingScrollView()->contentSize().width, 5 * w);
    // Loading starts with the current page and its two neighbours, 2 and 4. Page 1 gets no URL
    // until it becomes a neighbour.
    ASSERT_TRUE(main->runUntil([&] { return server.requestCount() >= 3; }));
    for (int i : {2, 3, 4}) EXPECT_EQ(browser->pageViewAtIndex(i)->urlPath(), album->urls[size_t(i)]) << i;
    EXPECT_EQ(browser->pageViewAtIndex(1)->urlPath(), "") << "pages further away wait";
    ASSERT_TRUE(main->runUntil([&] { return browser->pageViewAtIndex(3)->isLoaded(); }));

    // Swiping to the first page.
    browser->pagingScrollView()->setContentOffset(CGPointMake(0, 0));
    // Setting the offset alone changes no page. The delegate call stands in for a finished swipe,
    // after which page 0 is current and page 1 starts loading.
    browser->scrollViewDidEndDecelerating(browser->pagingScrollView().get());
    EXPECT_EQ(browser->currentPageIndex(), 0);
    EXPECT_EQ(browser->title(), "1 / 5");
    EXPECT_EQ(browser->pageViewAtIndex(1)->urlPath(), album->urls[1]);
    // Waits for transfers to end before the server at the top of the test goes out of scope.
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
}

TEST_F(PackagesTest, LineHeightLabelSpacesItsLines) {
    auto label = std::make_shared<LineHeightLabel>(CGRectMake(0, 0, 50, 10));
    label->setFont(UIFont::systemFontOfSize(10));
    label->setNumberOfLines(2);
    label->setLineHeight(24);
    // The width of 50 fits two 20-point words per line, so the four words make exactly two lines.
    label->setText("aaaa bbbb cccc dddd");  // 20 points a word
    EXPECT_EQ(label->linesInWidth(50).size(), 2u) << "two lines at most";
    // 45 is two 20-point words and the space between them. 48 is two lines at 24 points each.
    EXPECT_EQ(label->sizeThatFits(CGSizeMake(50, 0)), CGSizeMake(45, 48));
    label->setNumberOfLines(0);
    // With no line limit, the text still needs only two lines, so the height stays 48.
    EXPECT_EQ(label->sizeThatFits(CGSizeMake(50, 0)).height, 48);
    label->setLineHeight(0);
    // A line height of 0 falls back to the font's 12 points a line: 2 x 12 = 24.
    EXPECT_EQ(label->sizeThatFits(CGSizeMake(50, 0)).height, 24) << "the font's own line height (12) a line";
    label->setLineHeight(-3);
    // Negative heights are stored as 0.
    EXPECT_EQ(label->lineHeight(), 0);
}
