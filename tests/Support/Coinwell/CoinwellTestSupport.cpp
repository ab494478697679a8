/*
 * Builds the shared fixture for the payment tests. It provides a main screen made of a toolbar
 * container under two step navigations, a loopback cashier site that answers, stalls or drops
 * requests by address prefix, and the setup and teardown around them. SetUp first prepares the
 * gateway routes, payment kit, session and screen look. It then creates the site and points the
 * web engine's named-host proxy at it, and only then builds the window around the main screen and
 * runs the main loop until idle. TearDown undoes these steps in about the reverse order.
 */
#include "Support/Coinwell/CoinwellTestSupport.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWebEngine.h"
#include "Support/Payment/QuietPaymentKit.h"
#include "Support/QDUI/AppScreenLook.h"

namespace coinwell_test {

// Binds each selector string to the member of the same name, so code that calls the main screen by
// selector reaches these members.
QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.selector("toolbarController", &QDXMainViewController::toolbarController);
    b.selector("tradeStepNavigationController", &QDXMainViewController::tradeStepNavigationController);
    b.selector("tripTradeController", &QDXMainViewController::tripTradeController);
    b.selector("gotoModulePageWithType:", &QDXMainViewController::gotoModulePageWithType);
    b.selector("refreshMyQuendaWhenActive:", &QDXMainViewController::refreshMyQuendaWhenActive);
}

// The toolbar view goes in at index 0, and each step navigation is then inserted at index 1.
// Trades goes in first, giving [toolbar, trades]; trips then takes index 1, giving [toolbar,
// trips, trades], so trades lies topmost. Both navigations start with a bare root controller.
void QDXMainViewController::viewDidLoad() {
    QDContainerViewController::viewDidLoad();
    toolbar = std::make_shared<QDToolbarController>();
    trades = QDStepNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    trips = QDStepNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    auto content = toolbar->view();
    content->setFrame(view()->bounds());
    content->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->insertSubviewAtIndex(content, 0);
    UIViewControllerQDAdditions::addQdChildViewController(*this, toolbar);
    for (auto& steps : {trades, trips}) {
        steps->view()->setFrame(view()->bounds());
        steps->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        view()->insertSubviewAtIndex(steps->view(), 1);
        UIViewControllerQDAdditions::addQdChildViewController(*this, steps);
    }
}

void QDXMainViewController::viewWillAppear(bool animated) {
    QDContainerViewController::viewWillAppear(animated);
    // The explicit shared_ptr<UIViewController> conversions give the braced list one element type,
    // since the three members have different types.
    for (std::shared_ptr<UIViewController> child : {std::shared_ptr<UIViewController>(toolbar),
                                                    std::shared_ptr<UIViewController>(trades),
                                                    std::shared_ptr<UIViewController>(trips)})
        child->viewWillAppear(animated);
}

void QDXMainViewController::viewDidAppear(bool animated) {
    QDContainerViewController::viewDidAppear(animated);
    for (std::shared_ptr<UIViewController> child : {std::shared_ptr<UIViewController>(toolbar),
                                                    std::shared_ptr<UIViewController>(trades),
                                                    std::shared_ptr<UIViewController>(trips)})
        child->viewDidAppear(animated);
}

namespace {

// Where a request through the proxy was going: "http://" + its host + its path and query.
std::string coinwellSiteAddress(const TestHTTPRequest& request) {
    return "http://" + request.header("Host") + request.target;
}

}  // namespace

CoinwellSite::CoinwellSite() {
    // Each request is matched against the lists under the mutex that hold, fail and recover also
    // take. Held prefixes are checked first, so a prefix that is in both lists stalls. Any address
    // in neither list gets the same page titled 收银台, with a link to /next.
    server_.setFallback([this](const TestHTTPRequest& request) {
        const std::string address = coinwellSiteAddress(request);
        std::unique_lock<std::mutex> lock(mutex_);
        for (auto& prefix : held_)
            if (address.rfind(prefix, 0) == 0) return TestHTTPResponse::stall();
        for (auto& prefix : failing_)
            if (address.rfind(prefix, 0) == 0) return TestHTTPResponse::closeConnection();
        return TestHTTPResponse::text(
            "<html><head><title>收银台</title></head><body><a href=\"/next\">next</a></body></html>", 200,
            "text/html; charset=utf-8");
    });
}

void CoinwellSite::stop() { server_.stop(); }

void CoinwellSite::hold(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.push_back(prefix);
}

void CoinwellSite::fail(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    failing_.push_back(prefix);
}

// The fallback reads the lists anew for each request, so clearing them changes only the requests
// decided after this call.
void CoinwellSite::recover() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.clear();
    failing_.clear();
}

// CONNECT tunnels and favicon fetches are left out, so only the page requests remain, each in the
// server's order.
std::vector<std::string> CoinwellSite::requested() const {
    std::vector<std::string> out;
    for (auto& request : server_.requests())
        if (request.method != "CONNECT" && request.path != "/favicon.ico") out.push_back(coinwellSiteAddress(request));
    return out;
}

void CoinwellTest::SetUp() {
    LoopbackGatewayTest::SetUp();
    // Open-platform calls are told apart by their "method" form field and answered by serve.
    server.route("/router/rest", [this](const TestHTTPRequest& r) { return serve(r.formItems()["method"]); });
    installQuietPaymentKit(server);
    Configuration::setOverride("payment.placeholderPictureURL", Value("https://img.test/placeholder.jpg"));
    Configuration::setOverride("payment.lotteryHosts", Value::array({Value("caipiao.m.test"), Value("caipiao.test")}));
    VOX::setCoinwellClientSignature(std::string("tclient=ipad"));
    logIn("open-session", "wap-sid-1");
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
    UIApplication::sharedApplication()->resetForTesting();
    UIAlertView::resetForTesting();
    installAppScreenLook();
    auto app = UIApplication::sharedApplication();
    app->setStatusBarHidden(true);
    app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    // The cashier's pages come from the site, which the engine reaches as the proxy of named hosts.
    Configuration::setOverride("serviceClient.paymentSiteURL", Value("http://pay.test"));
    site = std::make_shared<CoinwellSite>();
    UIWebEngine::shared().setNamedHostProxy(site->origin());
    QDPrefsHelper::setCoinwellSecurityEnabled(false);
    handOff = QDXCoinwellUtility::sharedCoinwellUtility();
    // Cleared before the observer is added, so notes holds only this test's refresh notifications
    // as (name, object) pairs.
    notes.clear();
    observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        QDXCoinwellUtility::kRefreshTradeListNotification, Value(),
        [this](const std::shared_ptr<NSNotification>& note) { notes.emplace_back(note->name(), note->object()); });

    window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    mainScreen = std::make_shared<QDXMainViewController>();
    QDOrientation::setRootViewController(mainScreen);
    QDXVozContainerHelper::setMainViewController(mainScreen);
    window->setRootViewController(mainScreen);
    window->layoutIfNeeded();
    // Layout followed by an idle run lets the main screen's loading and appearance finish before
    // the test body starts.
    main->runUntilIdle();
}

void CoinwellTest::TearDown() {
    // The observer is removed first, so notifications posted while tearing down do not reach a
    // block that captures this.
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
    QDXVozContainerHelper::setMainViewController(nullptr);
    window->setRootViewController(nullptr);
    window->setHidden(true);
    QDOrientation::setRootViewController(nullptr);
    mainScreen.reset();
    endQuietPaymentKit(server, *main);
    UIWebEngine::shared().setNamedHostProxy("");
    // The proxy is cleared before the site stops, so the engine is no longer pointed at a stopped
    // server.
    site->stop();
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
    UIAlertView::resetForTesting();
    removeAppScreenLook();
    UIApplication::sharedApplication()->resetForTesting();
    TextMeasurer::setShared(nullptr);
    VOX::clearSession();
    LoopbackGatewayTest::TearDown();
}

std::vector<TestHTTPRequest> CoinwellTest::openPlatformRequests(const std::string& method) {
    std::vector<TestHTTPRequest> out;
    for (auto& r : server.requests())
        if (r.path == "/router/rest" && r.formItems()["method"] == method) out.push_back(r);
    return out;
}

// Gateway calls go to "/rest/api3.do" and name their method in the "api" query item, while
// open-platform calls use the "method" form field.
std::vector<TestHTTPRequest> CoinwellTest::gatewayRequests(const std::string& method) {
    std::vector<TestHTTPRequest> out;
    for (auto& r : server.requests())
        if (r.path == "/rest/api3.do" && r.queryItem("api") == method) out.push_back(r);
    return out;
}

// Advances the clock in ten equal steps, running idle work after each one, so timers set by work
// in an earlier step can still fire. For example, settle(1) advances 0.1 s ten times.
void CoinwellTest::settle(double seconds) {
    for (int step = 0; step < 10; ++step) {
        clock->advance(seconds / 10);
        main->runUntilIdle();
    }
}

std::shared_ptr<UIViewController> CoinwellTest::pushedOn(const std::shared_ptr<QDStepNavigationController>& steps) {
    // Returns null for a null navigation or one holding only its root.
    return steps && steps->viewControllers().size() > 1 ? steps->viewControllers().back() : nullptr;
}

std::vector<std::pair<std::string, std::string>> CoinwellTest::kitOrders() {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& order : SPForQuendaLib::shareLib()->oderlist())
        out.emplace_back(order->tradePicPath().value_or(""), order->tradeNum());
    return out;
}

// Each call returns a new controller.
std::shared_ptr<UIViewController> CoinwellTest::kitScreen() { return std::make_shared<UIViewController>(); }

}  // namespace coinwell_test
