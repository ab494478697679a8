// The about page on a navigation stack in a window with the virtual clock: its content
// from top to bottom, the clear-cache confirmation and the HUD that the clearing drives
// from its own thread, and the two legal pages with their resource documents.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "Libraries/QDShell/QDMemoryCache.h"
#include "Libraries/QDShell/QDXAboutViewController.h"
#include "Libraries/QDShell/QDXLegalViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWebView.h"
#include "SmallScreensTestSupport.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"

namespace {

// Fixture for the about page. It keeps the page and its navigation stack alive between steps so
// that tests can reach both, and tests can release them explicitly.
class AboutScreen : public small_screens_test::SmallScreensTest {
protected:
    // The page under test. It is set by openAbout or pushed directly, and a test may reset it to
    // check that it is released.
    std::shared_ptr<QDXAboutViewController> about;
    // The navigation stack that holds the page. Keeping it here lets tests pop, push and read its
    // view controllers.
    std::shared_ptr<QDNavigationController> stack;

    // Builds the page as the root of a fresh stack and shows it in landscape. Every layout number
    // checked below assumes this orientation.
    void openAbout() {
        about = QDXAboutViewController::init();
        stack = QDNavigationController::initWithRootViewController(about);
        showAtRoot(stack);
        rotate(UIInterfaceOrientationLandscapeLeft);
    }

    // The panel that slid up over the page, cast to the confirmation type. It is null when no
    // panel is shown or when the panel is of another type.
    std::shared_ptr<QDXVerifyViewController> slidPanel() {
        return std::dynamic_pointer_cast<QDXVerifyViewController>(about->qdSlidedModalViewController());
    }

    // The user's caches folder, which lies inside the fixture's home. The clearing is expected to
    // remove folders from here.
    std::string caches() { return NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask)[0]; }

    // Collects the text of each label that is a direct subview of the scroll view, in subview
    // order, so content order can be checked by index.
    std::vector<std::string> labelTexts() {
        std::vector<std::string> texts;
        for (auto& v : about->scrollView()->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(v)) texts.push_back(label->text());
        return texts;
    }

    // Posts a clear-all notification from a thread of its own, as the clearing does.
    static void postFromAnotherThread(const char* name) {
        // The thread is joined before returning, so the notification has been posted off the main
        // thread, but the page's reaction still needs a main-loop turn to show.
        std::thread([name] { NSNotificationCenter::defaultCenter()->postNotificationNameObject(name); }).join();
    }
};

}  // namespace

// Checks the page's layout top to bottom: labels in order, the clear-cache button, the legal
// button pair and the logo's rendered pixels.
TEST_F(AboutScreen, TheContentRunsFromTheTitleToTheDisclaimer) {
    openAbout();
    auto scroll = about->scrollView();
    EXPECT_EQ(scroll->frame(), about->view()->bounds());
    EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
    auto texts = labelTexts();
    // Exactly six labels; the fourth and sixth are not pinned by text.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "关于");
    EXPECT_EQ(texts[1], "趣达HD");
    EXPECT_EQ(texts[2], "Version 1.2.0");
    EXPECT_EQ(texts[4], "版本历程");
    const double width = about->view()->bounds().size.width;
    // The button is 80 wide at x = width − 100, so it ends 20 points from the right edge and sits
    // 10 points down.
    EXPECT_EQ(about->clearCacheButton()->frame(), CGRectMake(width - 100, 10, 80, 30));
    EXPECT_EQ(about->clearCacheButton()->titleForState(UIControlStateNormal), "清除缓存");
    EXPECT_EQ(about->legalButton()->frame().size, CGSizeMake(98, 32));
    EXPECT_EQ(about->agreementButton()->frame().size, CGSizeMake(150, 32));
    // The stacked spacings add up to 260, so the legal button's top must be exactly 260 in
    // scroll-view coordinates.
    EXPECT_EQ(about->legalButton()->frame().origin.y, 55 + 3 + 40 + 20 + 20 + 15 + 20 + 15 + 20 + 32 + 20);
    // The agreement button starts where the legal button ends, so the two sit edge to edge.
    EXPECT_NEAR(CGRectGetMaxX(about->legalButton()->frame()), about->agreementButton()->frame().origin.x, 0.01);
    // The pair is 98 + 150 = 248 wide, and half of that is 124. The legal button's x plus 124
    // equals the middle only when the pair is centred.
    EXPECT_NEAR(about->legalButton()->frame().origin.x + 124, width / 2, 0.01) << "the pair is centred";
    // The scroll content must reach at least 200 points below the buttons, so the disclaimer after
    // them has room.
    EXPECT_GT(scroll->contentSize().height, about->legalButton()->frame().origin.y + 200);

    RenderedView shot(*about->view());
    shot.save("about_page");
    // Sampled one point below the title area at mid-width, where the separator is drawn.
    EXPECT_TRUE(pixelNear(shot.at(width / 2, 56), {237, 237, 237, 255})) << "the separator under the title";
    // The logo carries the application's name: white glyphs reach above and below the middle
    // of its line, beside the bag.
    std::shared_ptr<UIImageView> logo;
    // Finds the logo by its 90×32 size, since the scroll view has no accessor for it.
    for (auto& v : scroll->subviews())
        if (auto image = std::dynamic_pointer_cast<UIImageView>(v); image && image->frame().size == CGSizeMake(90, 32))
            logo = image;
    ASSERT_TRUE(logo);
    // The frame is converted to the page view's coordinates because the rendered shot is taken of
    // the page view, not the scroll view.
    const CGRect inView = scroll->convertRectToView(logo->frame(), about->view().get());
    // The background colour is sampled near the logo's right end at mid-height. The strips below
    // are compared against it.
    const CGPixel orange = shot.at(inView.origin.x + 86, inView.origin.y + 16);
    // Two 56×5 strips, one above and one below the logo's middle at y + 16, must each hold more
    // than 20 pixels unlike the background, which shows that glyphs are drawn there.
    EXPECT_GT(shot.countDiffering(CGRectMake(inView.origin.x + 30, inView.origin.y + 7, 56, 5), orange, 60), 20);
    EXPECT_GT(shot.countDiffering(CGRectMake(inView.origin.x + 30, inView.origin.y + 20, 56, 5), orange, 60), 20);
}

// Runs the full confirmation path: tap, click record, panel, confirm, then the folder is gone
// under a success HUD that then hides.
TEST_F(AboutScreen, ConfirmingClearsTheCachesOffTheMainThreadUnderTheHUD) {
    namespace fs = std::filesystem;
    // A nested file under URLCache, so the clearing must remove a whole folder tree, not a single
    // file.
    fs::create_directories(caches() + "/URLCache/inner");
    std::ofstream(caches() + "/URLCache/inner/data") << "cached";
    openAbout();

    ASSERT_TRUE(UITouchInjector::tap(about->clearCacheButton()));
    // One second of virtual time lets the panel finish sliding in and the click record be written.
    advance(1);
    size_t clicks = 0;
    // A click record is one whose fourth field is 2101 and whose fifth ends with the button's
    // name. Exactly one such record is expected from the single tap.
    for (auto& record : trackedRecords(home.path()))
        if (auto f = trace_test::fields(record); f.size() > 4 && f[3] == "2101" && NSString::hasSuffix(f[4], "Button-ClearCache"))
            ++clicks;
    EXPECT_EQ(clicks, 1u);
    auto panel = slidPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->titleLabel()->text(), "将清除图片等缓存内容");
    // The confirmation panel is 300 points tall.
    EXPECT_EQ(panel->view()->frame().size.height, 300);

    ASSERT_TRUE(UITouchInjector::tap(panel->checkButton()));
    // The clearing runs on its own thread, so the test polls for the success label instead of
    // advancing a fixed time.
    ASSERT_TRUE(runUntil([&] { return hud() && hud()->labelText() == "清除成功"; }));
    EXPECT_TRUE(hud()->customView()) << "the check mark";
    EXPECT_FALSE(fs::exists(caches() + "/URLCache"));
    advance(1);
    // One more second is enough for the success HUD to be taken down.
    EXPECT_FALSE(hud()->isShown());
    EXPECT_FALSE(about->qdSlidedModalViewController()) << "the pop-up slid out";
}

// Drives the HUD with notifications alone, with no cache on disk. Then it releases the page to
// check that it stops observing.
TEST_F(AboutScreen, TheClearingsNotificationsDriveTheHUDOnTheMainLoop) {
    openAbout();
    postFromAnotherThread(QDMemoryCache::kWillStartClearAllNotification);
    // Runs the main loop until idle so the HUD update that the notification queued on the main
    // loop takes effect.
    main->runUntilIdle();
    ASSERT_TRUE(hud());
    EXPECT_EQ(hud()->labelText(), "正在清除缓存");
    // The HUD is placed on the page's own view, not on the window.
    EXPECT_EQ(hud()->superview(), about->view());
    postFromAnotherThread(QDMemoryCache::kDidFailClearAllNotification);
    main->runUntilIdle();
    EXPECT_EQ(hud()->labelText(), "清除失败");
    // A failure shows no custom view, unlike the success with its check mark.
    EXPECT_FALSE(hud()->customView());
    // The failure HUD is still shown after 0.4 s and gone by 1.0 s, so it hides somewhere between
    // the two.
    advance(0.4);
    EXPECT_TRUE(hud()->isShown());
    advance(0.6);
    EXPECT_FALSE(hud()->isShown());

    // A released page hears nothing more.
    window->setRootViewController(nullptr);
    // Both roots are cleared so neither the window nor the orientation helper keeps the page
    // alive.
    QDOrientation::setRootViewController(nullptr);
    // A weak reference watches the page without keeping it alive.
    std::weak_ptr<QDXAboutViewController> gone = about;
    about.reset();
    stack.reset();
    main->runUntilIdle();
    // The page must really be freed before the next notification is posted.
    EXPECT_TRUE(gone.expired());
    postFromAnotherThread(QDMemoryCache::kWillStartClearAllNotification);
    // A notification after the release must reach no observer of the freed page; the test passes
    // if this runs through.
    main->runUntilIdle();
}

// A quick clearing ends while the loading HUD is still fading in: the success must still stand
// at full strength for its whole half second before it fades out.
TEST_F(AboutScreen, TheSuccessStandsFullyShownForItsHalfSecond) {
    // Both notifications are posted before the main loop runs, so the success replaces a loading
    // HUD that has only just started fading in.
    openAbout();
    postFromAnotherThread(QDMemoryCache::kWillStartClearAllNotification);
    postFromAnotherThread(QDMemoryCache::kDidFinishClearAllNotification);
    main->runUntilIdle();
    auto shown = hud();
    ASSERT_TRUE(shown);
    // After one idle run only the success text shows, and the loading text is already replaced.
    ASSERT_EQ(shown->labelText(), "清除成功");
    // opaque is the current unbroken stretch of full opacity; longest is the best stretch seen so
    // far.
    double opaque = 0, longest = 0;
    // 48 steps of 0.025 s cover 1.2 s, which is past the 1.1 s after which the HUD must be hidden.
    for (int step = 0; step < 48; ++step) {
        advance(0.025);
        // A step counts only if the HUD is shown, not hidden, and its presentation opacity is
        // above 0.99. Any other step resets the stretch to zero.
        if (shown->isShown() && !shown->isHidden() && shown->layer()->presentationLayer()->opacity() > 0.99)
            longest = std::max(longest, opaque += 0.025);
        else opaque = 0;
    }
    // A half-second stretch needs 20 unbroken qualifying steps. The tolerance absorbs the
    // floating-point sum of 0.025s.
    EXPECT_GE(longest, 0.5 - 1e-6) << "fully shown for " << longest << " s";
    EXPECT_TRUE(shown->isHidden()) << "and gone after its fade out (1.1 s)";
}

// Opens each legal page from its button, checks its title, web view and loaded document, then pops
// back before the next case.
TEST_F(AboutScreen, TheLegalButtonsPushTheirResourcePagesAndAMissingOneIsEmpty) {
    // The bundle used here fixes the version and the resource documents that the legal pages load.
    useBundleWithVersions("1.2.0", "1.2", "Legal.html");
    openAbout();
    struct Case {
        std::shared_ptr<UIButton> button;
        const char* title;
        bool present;
    } cases[] = {{about->legalButton(), "版权信息", false}, {about->agreementButton(), "软件许可使用协议", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(UITouchInjector::tap(c.button));
        advance(1);
        // The pushed page is the top of the stack once the push animation has had its second.
        auto page = std::dynamic_pointer_cast<QDXLegalViewController>(stack->viewControllers().back());
        ASSERT_TRUE(page) << c.title;
        EXPECT_EQ(page->title(), c.title);
        auto web = page->webView();
        EXPECT_EQ(web->frame(), page->view()->bounds());
        // The engine keeps real time: its page has come once it has finished loading.
        ASSERT_TRUE(main->runUntil([&] { return !web->isLoading() && !web->pageHTML().empty(); }, 30)) << c.title;
        ASSERT_TRUE(web->request());
        // The base URL is the bundle's resource folder with a trailing slash, so relative
        // references in the document resolve against the bundle.
        EXPECT_EQ(web->request()->url, "file://" + NSBundle::mainBundle()->resourcePath() + "/");
        const std::string heading = web->stringByEvaluatingJavaScriptFromString(
            "(function(){var h=document.querySelector('h1');return h?h.textContent:'';})()");
        if (c.present) EXPECT_EQ(heading, "软件许可使用协议");
        else EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.innerHTML"), "");
        // Popping without an animation style, then letting a second pass, returns the about page
        // to the top for the next case.
        stack->popViewControllerWithTransitionStyle(0);
        advance(1);
    }
}

// The clear-cache panel is modal to the whole page, the stack's ← included: ← lies over the
// panel's lower left, and a tap there lands on the panel, not on ←, so the page and the panel stay.
TEST_F(AboutScreen, TheBackButtonIsCoveredByTheClearCachePanel) {
    // A plain page sits below the about page, so the stack shows its back button.
    auto first = std::make_shared<UIViewController>();
    stack = QDNavigationController::initWithRootViewController(first);
    showAtRoot(stack);
    rotate(UIInterfaceOrientationLandscapeLeft);
    about = QDXAboutViewController::init();
    // Pushed with transition style 5. One virtual second below lets the push finish before the
    // visible page is checked.
    stack->pushViewControllerWithTransitionStyle(about, QDTransitionStyle(5));
    advance(1);
    ASSERT_EQ(stack->visibleViewController(), about);
    auto back = stack->backButton();
    // The back button must be on screen and visible before the panel opens, or the covered tap
    // below would prove nothing.
    ASSERT_TRUE(back && back->window() && !back->isHidden());

    ASSERT_TRUE(UITouchInjector::tap(about->clearCacheButton()));
    advance(1);
    auto panel = slidPanel();
    ASSERT_TRUE(panel);
    // The stack reports a modal panel on its visible page.
    EXPECT_TRUE(stack->visibleControllerShowsModalPanel());
    // The tap goes to the back button's position, but the panel is in front of it there.
    ASSERT_TRUE(UITouchInjector::tap(back));
    advance(1);
    EXPECT_EQ(stack->visibleViewController(), about) << "the page stays";
    // Both pages are still on the stack.
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(slidPanel(), panel) << "and so does its panel";

    // The mask above the panel slides it out.
    UITouchInjector::tapAt(window, about->view()->convertPointToView(CGPointMake(20, 20), window.get()));
    advance(1);
    EXPECT_FALSE(slidPanel());
    EXPECT_FALSE(stack->visibleControllerShowsModalPanel());

    // Without the panel ← leaves the page again.
    ASSERT_TRUE(UITouchInjector::tap(back));
    advance(1);
    // With the panel gone, the same tap pops back to the first page.
    EXPECT_EQ(stack->visibleViewController(), first);
}

