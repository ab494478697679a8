// The flight base screen: metadata, the calls sub-controllers get and their order, the
// step panels that carry data, failed actions and the login gate, the network-error
// view and the application notifications.
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/API/QDFlightModule.h"
#include "Libraries/QDTrip/Common/Controller/QDTripStepNavigationController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "TripControllerTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// Each screen gets a fixed 600 by 400 frame through initWithFrame; the metadata test checks that
// its view keeps exactly this frame.
std::shared_ptr<TripLoggingScreen> tripScreen(const std::string& name) {
    auto screen = std::make_shared<TripLoggingScreen>(name);
    screen->initWithFrame(CGRectMake(0, 0, 600, 400));
    return screen;
}

// Counts only direct subviews that are QDErrorView instances, which lets the tests tell a single
// error view from several stacked ones.
size_t errorViewsIn(const UIView& view) {
    size_t count = 0;
    for (const auto& subview : view.subviews())
        if (std::dynamic_pointer_cast<QDErrorView>(subview)) ++count;
    return count;
}

// Sets the three VOX values a logged-in user holds; the later tests expect VOX::isLoggedIn() to be
// true afterwards.
void tripLogIn() {
    VOX::setSession("trip-test-session");
    VOX::setWapSID("trip-test-sid");
    VOX::setUserNick("trip-test-nick");
}

class TripViewControllerTest : public TripControllerTest {
protected:
    // Clears the session and the orientation root before the base teardown, so a login or a step
    // navigator from one test does not carry into the next.
    void TearDown() override {
        VOX::clearSession();
        QDOrientation::setRootViewController(nullptr);
        TripControllerTest::TearDown();
    }
    // A parent with two sub-controllers, shown as the window's root; its start is logged away.
    std::shared_ptr<TripLoggingScreen> familyInWindow() {
        auto parent = tripScreen("P");
        parent->addSubViewController(tripScreen("C1"));
        parent->addSubViewController(tripScreen("C2"));
        window->setRootViewController(parent);
        // Running the loop until idle delivers the appearance calls; take() then drops them, so
        // each test sees only its own steps.
        NSRunLoop::mainRunLoop()->runUntilIdle();
        TripCallLog::take();
        return parent;
    }
};

TEST_F(TripViewControllerTest, MetadataHoldsAFreshIdentityAndDeletingAMissingKeyChangesNothing) {
    auto first = tripScreen("first");
    auto second = tripScreen("second");
    // The identity is 16 characters long, is also stored under the metadata key uuid, and differs
    // between two screens.
    EXPECT_EQ(first->uuid().size(), 16u);
    EXPECT_EQ(first->getMetadataWithKey("uuid"), Value(first->uuid()));
    EXPECT_NE(first->uuid(), second->uuid());
    EXPECT_EQ(QDTripViewController::generateControllerUUID().size(), 16u);

    first->setMetadataWithkey(Value::dictionary({{"passengers", Value::array({"p"})}}), "enter");
    // Deleting a key that was never set must not fail or disturb the other keys, as the uuid check
    // below confirms.
    first->delMetadataWithKey("back");
    EXPECT_EQ(first->getMetadataWithKey("enter"), Value::dictionary({{"passengers", Value::array({"p"})}}));
    EXPECT_TRUE(first->getMetadataWithKey("back").isNil());
    EXPECT_EQ(first->getMetadataWithKey("uuid"), Value(first->uuid()));
    first->delMetadataWithKey("enter");
    EXPECT_TRUE(first->getMetadataWithKey("enter").isNil());
    EXPECT_EQ(first->view()->frame(), CGRectMake(0, 0, 600, 400));
}

TEST_F(TripViewControllerTest, SubControllersGetAppearanceCallsOnceAfterTheirParentInListOrder) {
    auto parent = tripScreen("P");
    auto c1 = tripScreen("C1");
    auto c2 = tripScreen("C2");
    parent->addSubViewController(c1);
    parent->addSubViewController(c2);
    // Adding c1 a second time keeps the list at two entries and moves its view to the end of the
    // parent's subviews, which is the front.
    parent->addSubViewController(c1);  // again: only brought to the front
    ASSERT_EQ(parent->subViewControllers().size(), 2u);
    EXPECT_EQ(c1->view()->superview(), parent->view());
    EXPECT_EQ(parent->view()->subviews().back(), c1->view());

    window->setRootViewController(parent);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    // Each will- and did- phase reaches the parent first and then the children in the order they
    // were added, and each controller gets each phase exactly once.
    EXPECT_EQ(TripCallLog::take(), (Log{"P will-appear", "C1 will-appear", "C2 will-appear", "P did-appear",
                                        "C1 did-appear", "C2 did-appear"}));
    window->setRootViewController(nullptr);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(TripCallLog::take(), (Log{"P will-disappear", "C1 will-disappear", "C2 will-disappear",
                                        "P did-disappear", "C1 did-disappear", "C2 did-disappear"}));

    // Removing a sub-controller also takes its view out of the parent's view.
    parent->removeSubViewController(c1);
    EXPECT_EQ(parent->subViewControllers(), QDTripViewController::SubControllers{c2});
    EXPECT_EQ(c1->view()->superview(), nullptr);
}

TEST_F(TripViewControllerTest, RotationReachesSubControllersAfterTheirParentWithTheLayoutFirst) {
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    auto parent = familyInWindow();
    // The status bar starts in portrait, so the rotation to landscape left is a real change and
    // the rotation callbacks fire.
    ASSERT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    // Each child is laid out twice: once in the parent's pass right after P will-animate, and
    // again after its own will-animate.
    EXPECT_EQ(TripCallLog::take(),
              (Log{"P will-rotate", "C1 will-rotate", "C2 will-rotate",
                   // the parent's layout hook runs before the platform step and the children's calls
                   "P will-animate", "P layout 4", "C1 layout 4", "C2 layout 4", "C1 will-animate", "C1 layout 4",
                   "C2 will-animate", "C2 layout 4"}));
    // Half a second of simulated time lets the rotation animation end, which brings the did-rotate
    // calls in the same parent-then-children order.
    advance(0.5);
    EXPECT_EQ(TripCallLog::take(), (Log{"P did-rotate", "C1 did-rotate", "C2 did-rotate"}));
    EXPECT_EQ(parent->getUIInterfaceOrientation(), UIInterfaceOrientationLandscapeLeft);
    // All four orientations are accepted.
    for (auto o : {UIInterfaceOrientationPortrait, UIInterfaceOrientationPortraitUpsideDown,
                   UIInterfaceOrientationLandscapeLeft, UIInterfaceOrientationLandscapeRight})
        EXPECT_TRUE(parent->shouldAutorotateToInterfaceOrientation(o));
}

TEST_F(TripViewControllerTest, OnlyFlightScreensAreEmbeddedOrPushed) {
    // The threadsafe style makes gtest re-run the test binary for each death check instead of
    // forking the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto parent = tripScreen("P");
    // Embedding a plain UIViewController stops the process with this message, as do both push
    // variants below.
    EXPECT_DEATH(parent->addSubViewController(std::make_shared<UIViewController>()),
                 "sub-controller is no QDTripViewController");
    auto steps = QDTripStepNavigationController::initWithRootViewController(tripScreen("R"));
    EXPECT_DEATH(steps->pushViewControllerWithDataAnimated(std::make_shared<UIViewController>(), Value(), false),
                 "pushed controller is no QDTripViewController");
    EXPECT_DEATH(steps->pushViewControllerWithDataWithContentInfoAnimated(std::make_shared<UIViewController>(),
                                                                          Value::dictionary(), nullptr, false),
                 "pushed controller is no QDTripViewController");
}

TEST_F(TripViewControllerTest, StepPanelsHandDataForwardUnderEnterAndBackUnderBack) {
    auto root = tripScreen("R");
    auto list = tripScreen("L");
    auto form = tripScreen("F");
    auto steps = QDTripStepNavigationController::initWithRootViewController(root);
    // The step navigator becomes QDOrientation's root as well as the window's; the fixture's
    // teardown resets the former.
    QDOrientation::setRootViewController(steps);
    window->setRootViewController(steps);
    NSRunLoop::mainRunLoop()->runUntilIdle();

    const Value opening = Value::dictionary({{"depart_dates", "2013-06-01"}});
    // The data given to the push is stored under enter before the pushed screen's will-appear, so
    // list->enterSeen already equals it.
    steps->pushViewControllerWithDataAnimated(list, opening, false);
    EXPECT_EQ(list->enterSeen, opening);  // already there in its will-appear step

    // Without data, what the opener put under "enter" stays.
    form->setMetadataWithkey("set by the opener", "enter");
    // Value() counts as no data here, so the enter value the opener set is kept; the animated push
    // needs the half second below to finish.
    steps->pushViewControllerWithDataWithContentInfoAnimated(form, Value(), nullptr, true);
    advance(0.5);
    EXPECT_EQ(form->enterSeen, Value("set by the opener"));
    ASSERT_EQ(steps->vozViewController(), form);
    TripCallLog::take();

    const Value chosen = Value::dictionary({{"passengers", Value::array({Value::dictionary({{"name", "张三"}})})}});
    // Popping with data returns the popped form and stores the data under back on the screen now
    // revealed, before its will-appear.
    EXPECT_EQ(steps->popViewControllerAnimatedWithData(false, chosen), form);
    EXPECT_EQ(list->backSeen, chosen);
    const Log log = TripCallLog::take();
    ASSERT_GE(log.size(), 2u);
    // Only the last two entries are pinned, so other calls logged during the pop do not break the
    // check; the revealed list must end with its own appear pair.
    EXPECT_EQ((Log{log.end() - 2, log.end()}), (Log{"L will-appear", "L did-appear"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "R will-appear"), 1);  // revealed below by the step panels

    // A pop without data leaves "back" as it was.
    root->setMetadataWithkey("earlier result", "back");
    EXPECT_EQ(steps->popViewControllerAnimatedWithData(false, Value()), list);
    EXPECT_EQ(root->backSeen, Value("earlier result"));
    // The root is never popped, and gets nothing then.
    TripCallLog::take();
    // With only the root left, the pop returns nullptr, logs no calls, and leaves back unchanged
    // even though data was given.
    EXPECT_EQ(steps->popViewControllerAnimatedWithData(false, chosen), nullptr);
    EXPECT_TRUE(TripCallLog::take().empty());
    EXPECT_EQ(root->getMetadataWithKey("back"), Value("earlier result"));
}

TEST_F(TripViewControllerTest, FailedActionsShowTheirAlertAndOpenTheLoginGateForARejectedLogin) {
    // The expected button title is taken from the framework's localized string, so the check
    // follows whatever language is active.
    const std::string ok = TableFrameworkStrings::localizedString("OK");
    // Each case gives the error info, how many alerts should show with what title and message, and
    // how often the gate should be asked.
    struct Case {
        const char* what;
        Value errorInfo;
        int alerts;
        std::string title, message;
        int gateCalls;
    } cases[] = {
        {"title and msg", Value::dictionary({{"title", "T"}, {"msg", "M"}, {"status", "-1"}}), 1, "T", "M", 0},
        {"rejected login", Value::dictionary({{"title", "T"}, {"msg", "M"}, {"unauthorized_user", "1"}}), 1, "T", "M", 1},
        // The silent re-login could not mend it: the application told the lapse with the login panel.
        {"rejected login, the lapse told",
         Value::dictionary({{"title", "T"}, {"msg", "M"}, {"unauthorized_user", "1"}, {QDFlightModule::kLapseToldKey, true}}),
         0, "", "", 0},
        {"neither title nor msg", Value::dictionary({{"status", "-1"}}), 1, "", "", 0},
        {"nil", Value(), 0, "", "", 0},
        {"not a dictionary", Value("failed"), 0, "", "", 0},
    };
    auto screen = tripScreen("S");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The alert list and gate count are reset per case, so each case's expectations count only
        // its own call.
        UIAlertView::resetForTesting();
        TripTestLoginGate::calls() = 0;
        // A dictionary shows one alert with its title and msg, or empty strings when these are
        // absent. unauthorized_user also asks the gate once, unless kLapseToldKey is set, in which
        // case nothing shows. Nil or a non-dictionary shows nothing.
        screen->processEasyActionErrorInfo(c.errorInfo);
        const auto& shown = UIAlertView::shownAlerts();
        ASSERT_EQ(int(shown.size()), c.alerts);
        EXPECT_EQ(TripTestLoginGate::calls(), c.gateCalls);
        if (shown.empty()) continue;
        EXPECT_EQ(shown[0]->title(), c.title);
        EXPECT_EQ(shown[0]->message(), c.message);
        EXPECT_EQ(shown[0]->buttonTitles(), std::vector<std::string>{ok});
        // The alert has no delegate and a single OK button, so dismissing it at index 0 closes it
        // with no further action.
        EXPECT_EQ(shown[0]->delegate(), nullptr);
        shown[0]->dismissWithClickedButtonIndexAnimated(0, false);
    }
}

// The flight server refused the user's token while the app still holds the session: the gate
// would see a user logged in and show nothing, so the lapsed session goes first and the gate
// shows the login panel. Any other failure keeps the session.
TEST_F(TripViewControllerTest, ARejectedLoginClearsTheLapsedSessionBeforeTheGateAsks) {
    // Here unauthorized_user is a boolean true, unlike the string "1" in the previous test, and a
    // status field is present too.
    const Value rejected = Value::dictionary({{"title", "温馨提示"}, {"msg", "您的登录已过期，请重新登录后再试"},
                                              {"unauthorized_user", true}, {"status", "fail"}});
    const Value failed = Value::dictionary({{"title", "提交订单失败"}, {"msg", "订单提交失败，请稍后再试"}});
    struct Case {
        const char* what;
        bool loggedIn;
        Value errorInfo;
        bool loggedInAfter;
        int gateCalls;
    } cases[] = {
        {"rejected while the session is held", true, rejected, false, 1},
        {"rejected while logged out", false, rejected, false, 1},
        {"another failure while logged in", true, failed, true, 0},
    };
    auto screen = tripScreen("S");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIAlertView::resetForTesting();
        TripTestLoginGate::calls() = 0;
        TripTestLoginGate::callsWhileLoggedIn() = 0;
        // Each case starts from no session and logs in only when loggedIn is set, so the outcome
        // does not depend on the order of cases.
        VOX::clearSession();
        if (c.loggedIn) tripLogIn();
        screen->processEasyActionErrorInfo(c.errorInfo);
        EXPECT_EQ(TripTestLoginGate::calls(), c.gateCalls);
        // A count of zero shows the session was already gone when the gate was asked; had it still
        // been held, the gate's second counter would have recorded the call.
        EXPECT_EQ(TripTestLoginGate::callsWhileLoggedIn(), 0) << "the gate met a user it believes logged in";
        EXPECT_EQ(VOX::isLoggedIn(), c.loggedInAfter);
        // One alert carrying the info's msg shows in every case, whether or not the gate is asked.
        ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u) << "the message is told either way";
        EXPECT_EQ(UIAlertView::shownAlerts()[0]->message(), c.errorInfo["msg"].stringValue());
    }
}

TEST_F(TripViewControllerTest, TheLoginCheckOpensTheGateOnlyWhileLoggedOut) {
    auto screen = tripScreen("S");
    tripLogIn();
    // With a session, the check answers true without asking the gate.
    EXPECT_TRUE(screen->checkQDXUserAuthorizer());
    EXPECT_EQ(TripTestLoginGate::calls(), 0);

    VOX::clearSession();
    // Logged out, the check answers false and asks the gate once.
    EXPECT_FALSE(screen->checkQDXUserAuthorizer());
    EXPECT_EQ(TripTestLoginGate::calls(), 1);

    // Without a gate in the process the check still answers NO, opening nothing.
    Class gate = NSClassFromString("QDXUserAuthorizer");
    ClassRegistryTesting::removeClassNamed("QDXUserAuthorizer");
    EXPECT_FALSE(screen->checkQDXUserAuthorizer());
    ClassRegistry::add(gate);
    // The count stays at 1: with no class registered, nothing was asked.
    EXPECT_EQ(TripTestLoginGate::calls(), 1);
}

TEST_F(TripViewControllerTest, TheNetworkErrorViewCoversTheScreenOnceAndItsButtonReloads) {
    auto screen = tripScreen("S");
    // A white background gives the screenshot a known colour for the pixel check below.
    screen->view()->setBackgroundColor(UIColor::whiteColor());
    window->setRootViewController(screen);
    NSRunLoop::mainRunLoop()->runUntilIdle();

    // true shows the error view; the string names the registered selector that the action button
    // calls on the screen.
    screen->showNetworkErrorReload(true, "reloadAfterError");
    auto errorView = screen->networkErrorView();
    ASSERT_TRUE(errorView);
    EXPECT_EQ(errorView->superview(), screen->view());
    EXPECT_EQ(screen->view()->subviews().back(), errorView);
    // The view covers the screen's bounds exactly, sits last among its subviews, and shows the
    // bundled common_error image.
    EXPECT_EQ(errorView->frame(), screen->view()->bounds());
    EXPECT_EQ(errorView->imageView()->image(), URLImageResponse::cachedImageForURL("bundle://common_error.png"));
    EXPECT_EQ(errorView->titleLabel()->text(), "加载失败");
    EXPECT_EQ(errorView->subtitleLabel()->text(), "请检查您的网络是否连接");
    ASSERT_TRUE(errorView->actionButton());
    EXPECT_EQ(errorView->actionButton()->titleForState(UIControlStateNormal), "重新加载");

    window->layoutIfNeeded();
    RenderedView shot(*screen->view());
    shot.save("TripViewControllerTest_networkError");
    // At least one pixel inside the title label's frame differs from opaque white, so the title
    // was actually drawn.
    EXPECT_GT(shot.countDiffering(errorView->titleLabel()->frame(), {255, 255, 255, 255}), 0);

    // The error view follows a change of the screen's frame, here to 800 by 500.
    screen->view()->setFrame(CGRectMake(0, 0, 800, 500));
    EXPECT_EQ(errorView->frame(), CGRectMake(0, 0, 800, 500));

    // Layout runs before the tap, so the button has its final frame for the touch injector.
    window->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(errorView->actionButton()));
    // The tap calls reloadAfterError exactly once.
    EXPECT_EQ(screen->reloads, 1);

    // false removes the view; showing it again creates a new view, and a second show in a row
    // still leaves only one.
    screen->showNetworkErrorReload(false, "reloadAfterError");
    EXPECT_EQ(errorViewsIn(*screen->view()), 0u);
    screen->showNetworkErrorReload(true, "reloadAfterError");
    EXPECT_EQ(errorViewsIn(*screen->view()), 1u);
    EXPECT_NE(screen->networkErrorView(), errorView);
    // Shown twice without a hide between: still one.
    screen->showNetworkErrorReload(true, "reloadAfterError");
    EXPECT_EQ(errorViewsIn(*screen->view()), 1u);
}

TEST_F(TripViewControllerTest, ApplicationNotificationsReachTheHooksWhileTheScreenLives) {
    auto screen = tripScreen("S");
    auto center = NSNotificationCenter::defaultCenter();
    // The counts are checked right after posting, so delivery from the default center is
    // synchronous: one background post, then two become-active posts.
    center->postNotificationNameObject(UIApplicationDidEnterBackgroundNotification);
    center->postNotificationNameObject(UIApplicationDidBecomeActiveNotification);
    center->postNotificationNameObject(UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(screen->backgroundHooks, 1);
    EXPECT_EQ(screen->activeHooks, 2);
    const size_t observers = center->observerCount();
    screen.reset();
    // Destroying the screen removes both of its observers, and the final post then has no screen
    // to reach.
    EXPECT_EQ(center->observerCount(), observers - 2);
    center->postNotificationNameObject(UIApplicationDidEnterBackgroundNotification);
}

}  // namespace
