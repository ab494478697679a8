/*
 * Provides FlightOrderTest's surroundings: a main screen registered under the name
 * "QDXMainViewController", whose portal navigation stack is the test window's root, plus run-loop
 * helpers on the virtual clock. SetUp must run first, since openOnPortal pushes onto main->portal
 * and keeps the new step navigation in orderSteps. settle and waitFor both move the shared test
 * clock in 0.1 s steps between runs of the main loop. TearDown makes pending requests fail, lets
 * their handlers run, then releases the HUD, steps and main screen before the base teardown.
 */
#include "FlightOrderTestSupport.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Platform/Packages/ProgressHUD/ProgressHUD.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

// The main screen as the order screens find it: by the class name.
class QDXMainViewController : public FlightOrderMainScreen {
    // The subclass adds nothing but the registered name under which the order screens look it up.
    QD_CLASS(QDXMainViewController, FlightOrderMainScreen)
};

}  // namespace

QD_IMPLEMENT_CLASS(FlightOrderMainScreen)
QD_REGISTER_CLASS(QDXMainViewController, b) {
    using T = QDXMainViewController;
    // Binds the selector names to the base members. The getters return portal and trips, and
    // "setTripTradeController:" stores the steps and increments tripSettings, which tests read to
    // see whether it was ever called.
    b.selector("portalNavigationController", &T::portalNavigationController);
    b.selector("tripTradeController", &T::tripTradeController);
    b.selector("setTripTradeController:", &T::setTripTradeController);
}

// Returns the registered subclass, typed as its base.
std::shared_ptr<FlightOrderMainScreen> makeFlightOrderMainScreen() { return std::make_shared<QDXMainViewController>(); }

void FlightOrderTest::SetUp() {
    FlightPageTest::SetUp();
    auto app = UIApplication::sharedApplication();
    app->setStatusBarHidden(true);
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    // Reset here and again in TearDown, so no utility state carries from one test to the next.
    QDXCoinwellUtility::resetForTesting();
    main = std::make_shared<QDXMainViewController>();
    // The portal starts with a plain root controller, so the stack already holds one controller
    // before any screen is pushed.
    main->portal = QDNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    QDXVozContainerHelper::setMainViewController(main);
    QDOrientation::setRootViewController(main->portal);
    window->setRootViewController(main->portal);
    // Lets work queued by the registrations and the new root run before the test body starts.
    NSRunLoop::mainRunLoop()->runUntilIdle();
}

void FlightOrderTest::TearDown() {
    // Requests still held (or asked again once released) end at once.
    server.setFallback([](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    server.releaseStalled();
    // Two virtual seconds let failure handlers, alerts and animations finish before the objects
    // they touch are released.
    settle(2);
    QDProgressHUDHelper::sharedHUDHelper()->setHud(nullptr);
    QDXVozContainerHelper::setMainViewController(nullptr);
    // The step navigation is dropped before the main screen that may still point to it.
    orderSteps.reset();
    main.reset();
    QDXCoinwellUtility::resetForTesting();
    FlightPageTest::TearDown();
}

void FlightOrderTest::openOnPortal(const std::shared_ptr<QDTripViewController>& screen, const Value& enter) {
    // Nil leaves the screen's "enter" metadata unset.
    if (!enter.isNil()) screen->setMetadataWithkey(enter, "enter");
    orderSteps = QDTripStepNavigationController::initWithRootViewController(screen);
    main->portal->pushViewControllerWithTransitionStyle(orderSteps, QDTransitionStyle(5));
    // Settling and then laying out the window gives the pushed screen's views their frames before
    // the test inspects them.
    settle();
    window->layoutIfNeeded();
}

void FlightOrderTest::settle(double seconds) {
    auto loop = NSRunLoop::mainRunLoop();
    loop->runUntilIdle();
    // Runs the loop once, then advances about `seconds` of virtual time in 0.1 s steps, running
    // the loop after each; settle(0) only runs the loop once.
    for (double t = 0; t < seconds; t += 0.1) {
        clock->advance(0.1);
        loop->runUntilIdle();
    }
}

bool FlightOrderTest::waitFor(const std::function<bool()>& condition) {
    auto loop = NSRunLoop::mainRunLoop();
    // Up to 200 rounds, each running the loop with a 0.05 limit and then advancing the clock 0.1,
    // so at most about 20 virtual seconds pass. The final check counts a condition that turned
    // true on the last advance.
    for (int step = 0; step < 200; ++step) {
        if (loop->runUntil(condition, 0.05)) return true;
        clock->advance(0.1);
    }
    return condition();
}

std::shared_ptr<UIViewController> FlightOrderTest::portalTop() const {
    const auto& stack = main->portal->viewControllers();
    // An empty portal stack gives nullptr rather than failing.
    return stack.empty() ? nullptr : stack.back();
}

std::string FlightOrderTest::shownHUDText() {
    const auto& hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
    // A HUD that is detached, hidden or fully transparent counts as not shown and gives "", so
    // tests can wait for "" after it fades.
    if (!hud || !hud->superview() || hud->isHidden() || hud->alpha() == 0) return "";
    return hud->labelText();
}

std::vector<std::string> FlightOrderTest::alertTexts() {
    std::vector<std::string> texts;
    for (const auto& alert : UIAlertView::shownAlerts()) texts.push_back(alertText(alert));
    return texts;
}
