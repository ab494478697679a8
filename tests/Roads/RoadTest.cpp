/*
 * Drives the application along a road of user steps under test. SetUp installs a virtual clock,
 * starts a local marketplace whose configuration the application reads, and launches the
 * application; TearDown checks the marketplace's unknown requests, quits the application, stops
 * the marketplace and restores overrides, signal handlers and the clock. Each step runs its body,
 * lets the virtual clock settle, then shoots a picture into the road's filmstrip when setRoad was
 * called. Finders look for shown native views by their text, frontmost first, and tap falls back
 * to elements of a web engine page. Waits advance virtual time but hold it while an HTTP answer is
 * on its way.
 */
#include "RoadTest.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "App/AppDelegate.h"
#include "App/ApplicationRunner.h"
#include "RoadFinders.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/KAPILoginRequest.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUtility/QDUserHelper.h"
#include "Libraries/QDUI/Views/QDToolbar.h"
#include "Libraries/QDUI/Views/QDToolbarNoticeView.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDShell/QDXUserGuideViewController.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDUI/Views/QDSegmentActionControl.h"
#include "Platform/UIKit/UIButton.h"
#include "Libraries/QDXScreens/Account/QDXUserInfoViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/inet/IosNet.h"

namespace road_test {

namespace {

// Handlers for these signals are read before the launch and put back in TearDown.
constexpr int kRoadCrashSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGPIPE};

// Shown: not hidden, not transparent, up to its window.
bool roadViewIsShown(const UIView& view) {
    // Any hidden or faded view on the way up to the root hides this one too.
    for (const UIView* v = &view; v; v = v->superview().get())
        if (v->isHidden() || v->alpha() <= 0.01) return false;
    auto window = view.window();
    if (!window) return false;
    // At least partly within the window (not slid away or still sliding in from outside).
    CGRect onWindow = view.convertRectToView(view.bounds(), nullptr);
    // Compared in window coordinates: in a window 320 wide, a view spanning x 320 to 640 shares no
    // area with it, so it counts as not shown.
    return !CGRectIsEmpty(CGRectIntersection(onWindow, window->bounds()));
}

// As a person reads it: the blanks and line ends around a text do not count.
std::string_view roadTrimmed(std::string_view text) {
    const char* blanks = " \t\n\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // For "  OK\n": first is 2 and the last non-blank is at 3, giving substr(2, 2) == "OK". An
    // all-blank text gives an empty view.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Labels and buttons match on trimmed text. A text field matches its untrimmed text, or its
// placeholder only while the field is empty, as that is what the field then displays.
bool roadViewShowsText(const UIView& view, const std::string& text) {
    if (auto label = dynamic_cast<const UILabel*>(&view)) return roadTrimmed(label->text()) == text;
    if (auto button = dynamic_cast<const UIButton*>(&view)) return roadTrimmed(button->currentTitle()) == text;
    if (auto field = dynamic_cast<const UITextField*>(&view))
        return field->text() == text || (field->text().empty() && field->placeholder() == text);
    return false;
}

// The frontmost shown view with the text: one scrolled out of sight does not hide another in sight.
std::shared_ptr<UIView> roadFindText(const std::shared_ptr<UIView>& view, const std::string& text) {
    // A hidden or faded view cuts off its whole subtree.
    if (view->isHidden() || view->alpha() <= 0.01) return nullptr;
    const auto& subviews = view->subviews();
    // Later subviews are drawn over earlier ones, so they are searched first, and children before
    // their parent.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto found = roadFindText(*it, text)) return found;
    // The descent has already checked the hiding of the ancestors; roadViewIsShown adds that the
    // view lies in a window and overlaps it, so a match scrolled away lets the search go on.
    return roadViewShowsText(*view, text) && roadViewIsShown(*view) ? view : nullptr;
}

}  // namespace

void RoadTest::SetUp() {
    // The virtual clock comes first so that the marketplace and the application run on it;
    // startedAt_ gives TearDown the road's length.
    clock = VirtualClock::install();
    startedAt_ = clock->now();
    LocalMarketplace::Options options;
    options.dataFolder = home.path() + "/market";
    options.recordsRequests = true;
    // A road that pays at the web cashier runs the marketplace without secure pay.
    options.securePay = !paysAtWebCashier;
    // Subclasses change the options before the marketplace is built from them.
    adjustMarketplaceOptions(options);
    market = std::make_unique<LocalMarketplace>(options);
    auto started = market->start();
    ASSERT_TRUE(started) << started.error()->localizedDescription();
    // The application's configuration is the one the marketplace writes.
    market->overrideConfiguration();
    Configuration::setOverride("device.orientation", 3);
    Configuration::setOverride("device.screenScale", 1.0);
    Configuration::setOverride("system.reachabilityPollSeconds", Value(3600.0));
    Reachability::setSimulatedStatus(ReachableViaWiFi);
    // The crash handler the start-up turns on would outlive the test.
    for (int s : kRoadCrashSignals) sigaction(s, nullptr, &savedSignals_[s]);
    // The shared application is reset before each launch.
    UIApplication::sharedApplication()->resetForTesting();
    auto launched = ApplicationRunner::launch(ApplicationRunner::kDelegateClassName);
    ASSERT_TRUE(launched) << launched.error()->localizedDescription();
    // Lets the work queued by the launch finish before the first step.
    main->runUntilIdle();
}

void RoadTest::TearDown() {
    // How long the road took the user, in the application's time (in the test's XML report too).
    const double walked = clock->now() - startedAt_;
    // Truncated to whole seconds for the report property; the printed line keeps one decimal.
    RecordProperty("virtual_seconds", std::to_string(static_cast<int>(walked)));
    std::printf("[ road     ] %.1f s of virtual time\n", walked);
    // A filmstrip is finished only when at least one picture was taken.
    if (film && !film->pictures().empty()) {
        auto sheet = film->finish();
        EXPECT_TRUE(sheet) << sheet.error()->localizedDescription();
    }
    // Every request the application sent on the road was one the marketplace knows: an unknown
    // method ("Invalid method", "API不存在") or a path no server has fails the road, named.
    if (market) {
        std::string unknown;
        // Each unknown request is put on its own indented line of the failure message.
        for (const std::string& request : market->unknownRequests()) unknown += "\n  " + request;
        EXPECT_TRUE(unknown.empty()) << "the marketplace could not answer:" << unknown;
    }
    // The application quits before the marketplace stops, since quitApplication waits for the
    // application's transfers to end.
    quitApplication();
    if (market) market->stop();
    Configuration::clearOverrides();
    Reachability::setSimulatedStatus(std::nullopt);
    UIScreen::mainScreen()->setScale(1);
    // Puts back the handlers read in SetUp.
    for (auto& [s, action] : savedSignals_) sigaction(s, &action, nullptr);
    // The clock is uninstalled last, so all the steps above still run on virtual time.
    Clock::setCurrent(nullptr);
}

void RoadTest::quitApplication() {
    auto app = UIApplication::sharedApplication();
    // Termination may sleep on the virtual clock; whileClockRuns moves the clock on so the call
    // returns.
    whileClockRuns([&] { app->simulateTerminate(); });
    // Waits up to 10 seconds for the transfers that termination started.
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
    main->runUntilIdle();
    if (auto d = delegate(); d && d->window()) d->window()->setRootViewController(nullptr);
    QDXVozContainerHelper::setMainViewController(nullptr);
    // A new empty view controller takes the place of the released one.
    QDOrientation::setRootViewController(std::make_shared<UIViewController>());
    app->setDelegate(nullptr);
    main->runUntilIdle();
    app->resetForTesting();
    // The process's memory goes with it: a login comes back only from what was saved. So does
    // its messaging connection, which the process-wide messaging core would otherwise try
    // again and again, against the next road's marketplace too.
    VOX::clearSession();
    QDUserHelper::setUserNick("");
    // Clearing the account sends the usage records kept for it: their upload ends here, not
    // in flight when the process ends.
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
    main->runUntilIdle();
    auto core = IosNet::sharedInstance();
    // Aborting the login may also wait on the virtual clock; afterwards the login thread is given
    // up to 10 seconds to end.
    whileClockRuns([] { Messenger::sharedMessenger()->abortLogin(); });
    main->runUntil([&] { return !core->isLoginThreadExist(); }, 10);
}

// Without a road name no filmstrip exists and steps take no pictures.
void RoadTest::setRoad(const std::string& road) { film = std::make_unique<Filmstrip>(QD_ROADS_DIR, road); }

bool RoadTest::step(const std::string& name, const std::function<void()>& body) {
    // Once a fatal failure has happened, later steps do nothing, so a road stops at its first
    // failed step.
    if (HasFatalFailure()) return false;
    {
        // The trace names the number the step's picture will get (pictures so far plus one), or 0
        // without a filmstrip.
        SCOPED_TRACE("road step " + std::to_string(film ? film->pictures().size() + 1 : 0) + " \"" + name + "\"");
        body();
    }
    // Animations and short delays the step started end before the picture.
    for (double settled = 0; settled < kSettleSeconds && !HasFatalFailure(); settled += kWaitStep) {
        clock->advance(kWaitStep);
        main->runUntilIdle();
    }
    if (film) {
        auto shot = film->shoot(name);
        EXPECT_TRUE(shot) << name << ": " << shot.error()->localizedDescription();
    }
    // False on a fatal failure, in the body or during settling.
    return !HasFatalFailure();
}

std::shared_ptr<UIView> RoadTest::findText(const std::string& text) const {
    auto windows = UIApplication::sharedApplication()->windows();
    // Windows are listed back to front, so the frontmost is searched first; hidden windows are
    // skipped.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!*it || (*it)->isHidden()) continue;
        if (auto found = roadFindText(*it, text)) return found;
    }
    return nullptr;
}

// Finds the sibling button whose horizontal centre equals the caption's exactly and whose bottom
// is at or above the caption's top: for a caption at x 100, width 60 (centre 130), a button at x
// 110, width 40 above it matches. The first such sibling wins, not the nearest.
std::shared_ptr<UIView> RoadTest::buttonAboveCaption(const std::string& caption) const {
    auto label = findText(caption);
    if (!label || !label->superview()) return nullptr;
    const CGRect under = label->frame();
    for (auto& view : label->superview()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view);
            button && CGRectGetMidX(button->frame()) == CGRectGetMidX(under) && CGRectGetMaxY(button->frame()) <= under.origin.y)
            return button;
    return nullptr;
}

::testing::AssertionResult RoadTest::waitUntil(const std::function<bool()>& condition, double seconds,
                                               const std::string& what) {
    // Answers from the servers arrive on the main loop in real time; timers and animations
    // move with the virtual clock, which stands still while an HTTP answer is on its way
    // (for up to kHoldRealSeconds of a wait), so that a loaded machine times nothing out.
    constexpr double kHoldRealSeconds = 20;
    const auto began = std::chrono::steady_clock::now();
    auto answerOnItsWay = [began] {
        return HTTPEngine::shared().activeTransferCount() > 0 &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() < kHoldRealSeconds;
    };
    // The real time budget is the virtual one plus the hold allowance and the harness margin, so
    // that holding virtual time cannot exhaust it. Time is held only during the first
    // kHoldRealSeconds of the wait.
    return test_support::waitUntil(what, condition,
                                   {.virtualSeconds = seconds,
                                    .realSeconds = seconds + kHoldRealSeconds + test_support::kWaitRealSeconds,
                                    .step = kWaitStep,
                                    .holdsVirtualTime = answerOnItsWay});
}

bool RoadTest::tapView(const std::shared_ptr<UIView>& view) {
    // While a slide runs the application ignores touches: the finger lands once it has ended.
    if (!view || !waitUntil([] { return !UIApplication::sharedApplication()->isIgnoringInteractionEvents(); }))
        return false;
    if (!UITouchInjector::tap(view)) return false;
    // Lets the work started by the touch run before returning.
    main->runUntilIdle();
    return true;
}

// The stepper is found by the number it shows. With more, the first sibling button starting at or
// right of the field's right edge; otherwise the first ending at or left of its left edge. For a
// field spanning x 50 to 90, a button at x 95 is the more one.
std::shared_ptr<UIView> RoadTest::stepperButton(const std::string& number, bool more) const {
    auto field = findText(number);
    if (!field || !field->superview()) return nullptr;
    for (auto& view : field->superview()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view);
            button && (more ? button->frame().origin.x >= CGRectGetMaxX(field->frame())
                            : CGRectGetMaxX(button->frame()) <= field->frame().origin.x))
            return button;
    return nullptr;
}

void RoadTest::tapAddToCartAndMeetTheLogin() {
    auto page = onMainScreen<QDXItemDetailTabBarController>();
    ASSERT_TRUE(page && page->detailHeaderView() && page->detailHeaderView()->actionSegmentControl());
    auto buttons = page->detailHeaderView()->actionSegmentControl()->buttons();
    // Guards the index below against a control with fewer buttons.
    ASSERT_GT(buttons.size(), size_t(QDXItemDetailHeaderView::kActionAddToCart));
    ASSERT_TRUE(tapView(buttons[QDXItemDetailHeaderView::kActionAddToCart]));
    ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
}

bool RoadTest::tap(const std::string& text) {
    if (auto view = findText(text)) return tapView(view);
    // A page drawn by the web engine: the finger goes where the page shows the element.
    std::shared_ptr<UIWebView> web;
    auto point = webPageElementInWindow(text, &web);
    // The point is in the web view's window coordinates, and the page has already been scrolled to
    // show the element.
    if (!point || !web || !web->window()) return false;
    UITouchInjector::tapAt(web->window(), *point);
    main->runUntilIdle();
    return true;
}

bool RoadTest::typeInto(const std::string& field, const std::string& typed) {
    // Relies on the tap focusing the field, since the typing goes to the shared keyboard.
    if (!tap(field)) return false;
    return UIKeyboard::sharedKeyboard()->typeText(typed);
}

// Runs the call on this thread while a second thread watches this thread's sleep deadline on the
// virtual clock and advances the clock to it, so a call that waits on virtual time still returns.
void RoadTest::whileClockRuns(const std::function<void()>& call) {
    std::atomic<bool> done{false};
    const auto caller = std::this_thread::get_id();
    std::thread pusher([&] {
        while (!done.load()) {
            if (auto wake = clock->sleepDeadline(caller); wake && *wake > clock->now()) clock->advance(*wake - clock->now());
            std::this_thread::yield();
        }
    });
    call();
    done = true;
    // Joined before returning, as the thread holds references to locals of this frame.
    pusher.join();
}

std::shared_ptr<AppDelegate> RoadTest::delegate() const {
    // Null once quitApplication has cleared the delegate, or when it is not an AppDelegate.
    return std::dynamic_pointer_cast<AppDelegate>(UIApplication::sharedApplication()->delegate());
}

std::shared_ptr<QDXMainViewController> RoadTest::mainScreen() const {
    auto d = delegate();
    return d && d->window() ? std::dynamic_pointer_cast<QDXMainViewController>(d->window()->rootViewController())
                            : nullptr;
}

std::shared_ptr<UIViewController> RoadTest::portalTop() const {
    auto screen = mainScreen();
    auto stack = screen ? screen->portalNavigationController() : nullptr;
    // The last view controller of the portal stack is the one on top; null when the stack is empty
    // or missing.
    return stack && !stack->viewControllers().empty() ? stack->viewControllers().back() : nullptr;
}

void RoadTest::logOutOnMyInformation() {
    ASSERT_TRUE(waitForText(QDXUserInfoViewController::kLogoutTitle));
    ASSERT_TRUE(tap(QDXUserInfoViewController::kLogoutTitle));
    ASSERT_TRUE(waitForText(QDXUserInfoViewController::kLogoutQuestion));
    // The confirm button has no title to find, so it is found above its caption.
    ASSERT_TRUE(tapView(buttonAboveCaption("确定")));
    ASSERT_TRUE(waitUntil([] { return !VOX::isLoggedIn(); })) << "logged out";
}

bool RoadTest::tapToolbarEntry(int32_t index) {
    auto screen = mainScreen();
    if (!screen) return false;
    const auto& entries = screen->toolbarController()->toolbar()->itemViews();
    // A negative or out-of-range index gives false without a tap.
    return index >= 0 && size_t(index) < entries.size() && tapView(entries[size_t(index)]);
}

void RoadTest::swipeBackFromTheCashier(const std::shared_ptr<QDStepNavigationController>& steps, const char* after) {
    // The cashier must have a step below it to go back to.
    ASSERT_TRUE(steps && steps->viewControllers().size() > 1);
    auto cashier = steps->viewControllers().back();
    ASSERT_TRUE(cashier->isViewLoaded() && cashier->view()->window()) << "the cashier on its step";
    ASSERT_TRUE(waitUntil([] { return !UIApplication::sharedApplication()->isIgnoringInteractionEvents(); }));
    // A swipe of 300 points to the right over the cashier's view; failures afterwards are EXPECTs,
    // so the road still reports both checks.
    ASSERT_TRUE(UITouchInjector::swipe(cashier->view(), {300, 0}));
    main->runUntilIdle();
    EXPECT_TRUE(waitUntil([] { return !QDXCoinwellUtility::isInCoinwelling(); })) << "the cashier left";
    EXPECT_TRUE(waitUntil([] { return !road_test::shownWebView(); })) << after;
}

bool RoadTest::logInFromToolbar(int32_t index, const std::string& user, const std::string& password) {
    // Its result is not needed: a fatal failure here makes the next step do nothing and return
    // false.
    step("login-gate", [&] {
        ASSERT_TRUE(tapToolbarEntry(index));
        ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
    });
    return step("log-in", [&] { logInOnLoginScreen(user, password); });
}

bool RoadTest::startUp() {
    return step("start-up", [&] {
        ASSERT_TRUE(mainScreen());
        // The application is made active before the portal is awaited.
        UIApplication::sharedApplication()->simulateBecomeActive();
        ASSERT_TRUE(waitForText(LocalMarketplace::kModulesSectionTitle)) << "the portal from the marketplace";
    });
}

bool RoadTest::closeNotice() {
    return step("close-notice", [&] {
        ASSERT_TRUE(waitForText(LocalMarketplace::kWelcomeNotice));
        auto notice = mainScreen()->toolbarController()->noticeView();
        ASSERT_TRUE(notice && tapView(notice->closeButton()));
        ASSERT_TRUE(waitUntil([&] { return !showsText(LocalMarketplace::kWelcomeNotice); }));
    });
}

bool RoadTest::searchFor(const std::string& keyword, const std::string& resultText) {
    return step("search", [&] {
        ASSERT_TRUE(typeInto(QDXSearchBar::kItemPlaceholder, keyword));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
        ASSERT_TRUE(waitForText(resultText)) << "the results of the keyword";
        // The first search lays its one-time guide over the screen; a tap anywhere closes it.
        auto guide = onMainScreen<QDXUserGuideViewController>();
        // The guide is tapped only when it is in a window.
        if (guide && guide->isViewLoaded() && guide->view()->window()) ASSERT_TRUE(tapView(guide->view()));
    });
}

void RoadTest::buyNowLoggingInToTheOrderForm(const std::string& title) {
    ASSERT_TRUE(tap(title));
    ASSERT_TRUE(waitForText("立即购买"));
    ASSERT_TRUE(tap("立即购买"));
    ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
    logInOnLoginScreen();
    // An ASSERT failing inside the helper only returns from the helper, so the road stops here
    // itself.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kConfirmTitle)) << "the buy panel";
    ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
    ASSERT_TRUE(waitForText("确认订单")) << "the order form";
}

void RoadTest::logInOnLoginScreen(const std::string& user, const std::string& password) {
    // The count before the login lets the check below demand exactly one new login call.
    const size_t before = gatewayCalls(KAPILoginRequest::kLoginMethod).size();
    auto login = std::dynamic_pointer_cast<QDXLoginViewController>(
        mainScreen()->toolbarController()->embedModalViewController());
    ASSERT_TRUE(login && login->usernameField() && login->passwordField()) << "the login panel";
    for (const auto& [field, typed] : {std::pair{login->usernameField(), user}, std::pair{login->passwordField(), password}}) {
        ASSERT_TRUE(tapView(field));
        // What the panel remembered of the last login is deleted key by key first.
        for (int keys = 0; keys < 100 && !field->text().empty(); ++keys)
            ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDeleteKey());
        ASSERT_EQ(field->text(), "");
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(typed));
    }
    ASSERT_TRUE(tap(kLoginButtonTitle));
    ASSERT_TRUE(waitUntil([&] { return VOX::isLoggedIn() && !showsText(kLoginButtonTitle); }));
    EXPECT_EQ(VOX::userNick(), user);
    EXPECT_EQ(gatewayCalls(KAPILoginRequest::kLoginMethod).size(), before + 1);
    for (auto& call : gatewayCalls(KAPILoginRequest::kLoginMethod)) {
        // Every login call so far must carry a 32-character sign and a data parameter in which the
        // plain password does not appear.
        EXPECT_EQ(call["sign"].size(), 32u) << "signed";
        EXPECT_EQ(call["data"].find(password), std::string::npos) << "the password goes enciphered";
    }
}

std::vector<std::map<std::string, std::string>> RoadTest::callsTo(LocalMarketplace::Host host, const std::string& key,
                                                                   const std::string& method) const {
    std::vector<std::map<std::string, std::string>> calls;
    for (const auto& request : market->requestsTo(host)) {
        auto parameters = request.queryItems();
        // Form items are merged over query items, so on a shared name the form value wins.
        for (auto& [name, value] : request.formItems()) parameters[name] = value;
        // Each request whose key parameter equals the method is kept with all its merged
        // parameters.
        if (parameters[key] == method) calls.push_back(std::move(parameters));
    }
    return calls;
}

}  // namespace road_test
