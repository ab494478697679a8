/*
 * Builds the shared fixture for the passenger page tests. A global gtest environment installs one
 * VirtualClock before any test runs, and each test's SetUp reuses that clock, pins the time zone,
 * resets alerts and the login-gate count, points the flight host at the loopback server and sets a
 * session. The server's fallback answers every request from a path-keyed reply table that a mutex
 * guards, because server threads read it while the test thread writes it. TearDown waits for
 * traffic and queued work to end before it detaches the view controllers and clears overrides and
 * session. The remaining helpers build a step navigation, count requests per path and flatten the
 * last alert into text.
 */
#include "FlightPageTestSupport.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/API/QDTripCore.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/Configuration.h"
#include "Support/RunLoop/WaitUntil.h"
#include "Support/Network/RequestsEnded.h"

namespace {

// gtest runs a global environment's SetUp once, before the first test, so every test shares this
// one installed clock.
class FlightPageEnvironment : public ::testing::Environment {
public:
    void SetUp() override { clock = VirtualClock::install(); }
    std::shared_ptr<VirtualClock> clock;
};
// gtest takes ownership of the environment; the kept pointer lets each test's SetUp reach the same
// clock.
FlightPageEnvironment* const flightPageEnvironment =
    static_cast<FlightPageEnvironment*>(::testing::AddGlobalTestEnvironment(new FlightPageEnvironment));

class QDXUserAuthorizer : public NSObject {
    QD_CLASS(QDXUserAuthorizer, NSObject)
public:
    // The completion is dropped and never called: the registered selector only counts calls, so a
    // test sees that the login gate opened.
    static void authorizeWithCompletion(std::function<void(bool)>) { ++FlightPageLoginGate::calls(); }
};

}  // namespace

QD_REGISTER_CLASS(QDXUserAuthorizer, b) {
    b.classSelector("authorizeWithCompletion:", &QDXUserAuthorizer::authorizeWithCompletion);
}
QD_IMPLEMENT_CLASS(FlightPageOrderScreen)

int& FlightPageLoginGate::calls() {
    // A function-local static, so the counter exists before any test and SetUp can reset it to
    // zero through the returned reference.
    static int count = 0;
    return count;
}

void FlightPageOrderScreen::viewWillAppear(bool animated) {
    // Read before the base class handles the appearance, so backSeen holds what was under "back"
    // as this appearance began.
    backSeen = getMetadataWithKey("back");
    QDTripViewController::viewWillAppear(animated);
}

void FlightPageTest::SetUp() {
    QDUITest::SetUp();
    // The action framework's threads live as long as the program: keep one clock.
    clock = flightPageEnvironment->clock;
    Clock::setCurrent(clock);
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    UIAlertView::resetForTesting();
    FlightPageLoginGate::calls() = 0;
    Configuration::setOverride("keys.flightAppKey", Value("12345678"));
    Configuration::setOverride("secrets.flightAppSecret", Value("Sec"));
    // The host is the loopback address with the server's own port, so all flight API calls reach
    // this test's server.
    Configuration::setOverride("hosts.flightApi", Value("127.0.0.1:" + std::to_string(server.port())));
    VOX::setSession("page-test-session");
    VOX::setWapSID("page-test-sid");
    VOX::setUserNick("page-test-nick");
    // The core singleton is first touched only after the configuration overrides and the session
    // are in place.
    QDTripCore::getInstance();
    server.setFallback([this](const TestHTTPRequest& request) {
        std::lock_guard lock(mutex_);
        auto it = replies_.find(request.path);
        // A path with no reply gets a 404 "no route", so an unplanned request fails visibly
        // instead of waiting.
        return it == replies_.end() ? TestHTTPResponse::text("no route", 404) : it->second;
    });
}

void FlightPageTest::TearDown() {
    // Gated replies are released first; otherwise requestsEnded could never become true and the
    // pump would run until its real-time limit.
    server.releaseStalled();
    pumpUntil(test_support::requestsEnded);
    // Each empty postAndWait returns only after the tasks queued before it have run; the second
    // round also drains tasks that the first round's tasks queued.
    for (int i = 0; i < 2; ++i) EasyCore::getInstace()->coreThread()->postAndWait([] {});
    NSRunLoop::mainRunLoop()->runUntilIdle();
    // The window and orientation lose their roots before the pointers are reset, so the
    // controllers are not kept alive by the window.
    window->setRootViewController(nullptr);
    QDOrientation::setRootViewController(nullptr);
    steps.reset();
    orderScreen.reset();
    UIAlertView::resetForTesting();
    Configuration::clearOverrides();
    VOX::clearSession();
    QDUITest::TearDown();
}

void FlightPageTest::reply(const std::string& path, TestHTTPResponse response) {
    std::lock_guard lock(mutex_);
    // The prefix is added here, so callers pass "search" rather than "/api/ticket/search"; a later
    // reply for the same path replaces the earlier one.
    replies_.insert_or_assign("/api/ticket/" + path, std::move(response));
}

size_t FlightPageTest::requestsTo(const std::string& path) const {
    size_t count = 0;
    for (const auto& request : server.requests())
        if (request.path == "/api/ticket/" + path) ++count;
    return count;
}

bool FlightPageTest::pumpUntil(const std::function<bool()>& condition) {
    return NSRunLoop::mainRunLoop()->runUntil(condition, test_support::kWaitRealSeconds);
}

void FlightPageTest::showStep(const std::shared_ptr<QDTripViewController>& screen, const Value& enter) {
    orderScreen = std::make_shared<FlightPageOrderScreen>();
    steps = QDTripStepNavigationController::initWithRootViewController(orderScreen);
    QDOrientation::setRootViewController(steps);
    window->setRootViewController(steps);
    // The root is shown and the loop drained before the push, so the pushed screen lands on an
    // order screen that has already appeared.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    auto info = std::make_shared<QDStepNavigationContentInfo>(320, 320, UIEdgeInsetsZero);
    // The content is 320 by 320 with zero insets and is pushed without animation, so the layout is
    // final once the loop idles.
    steps->pushViewControllerWithDataWithContentInfoAnimated(screen, enter, info, false);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    window->layoutIfNeeded();
}

std::shared_ptr<UIAlertView> FlightPageTest::lastAlert() {
    const auto& shown = UIAlertView::shownAlerts();
    // Returns nullptr when no alert was shown since the last reset.
    return shown.empty() ? nullptr : shown.back();
}

std::string FlightPageTest::alertText(const std::shared_ptr<UIAlertView>& alert) {
    if (!alert) return "";
    std::string text = alert->title() + " / " + alert->message();
    // Each button title is appended in index order; for example an alert titled "T" with message
    // "M" and one button "OK" gives "T / M / OK".
    for (int64_t i = 0; i < alert->numberOfButtons(); ++i) text += " / " + alert->buttonTitleAtIndex(i);
    return text;
}
