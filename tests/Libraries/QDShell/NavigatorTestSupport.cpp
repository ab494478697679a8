/*
 * Gives the navigator tests one shared call log and registers each test screen class with
 * QD_REGISTER_CLASS, so the runtime can reach its selectors, initialisers and class selectors by
 * name. Most registered methods only append a formatted line to calls(), so a test can read back,
 * in order, what the navigator invoked. The initialisers build a new object that holds only the
 * text they were given. NavigatorTest::SetUp pins configuration overrides, stores the app
 * configuration and empties the logs; TearDown clears the global hooks again before the base
 * class, the overrides and the temporary home go.
 */
#include "NavigatorTestSupport.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"

namespace navigator_test {

// A function-local static, built on first use, shared by every caller. It lasts across tests, so
// SetUp clears it and takeCalls empties it by swapping in an empty vector.
std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
}

namespace {

// A stand-in made by an initialiser that only keeps its text.
template <class T>
std::shared_ptr<T> standInWithText(std::string T::*field, const std::string& text) {
    // Default-constructs T and writes the text into the one member named by the pointer-to-member.
    // For example, initWithItemId("42") yields an object whose itemId is "42" and whose other
    // members keep their defaults.
    auto standIn = std::make_shared<T>();
    (*standIn).*field = text;
    return standIn;
}

}  // namespace

// Binds each selector name to a method; each colon in a name is one argument, so
// "gotoModulePageWithType:animated:" reaches the two-argument method and "gotoModulePageWithType:"
// the one-argument one.
QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.selector("toolbarController", &QDXMainViewController::toolbarController);
    b.selector("portalViewController", &QDXMainViewController::portalViewController);
    b.selector("gotoModulePageWithType:animated:", &QDXMainViewController::gotoModulePageWithTypeAnimated);
    b.selector("gotoModulePageWithType:", &QDXMainViewController::gotoModulePageWithType);
    b.selector("showAboutInfo", &QDXMainViewController::showAboutInfo);
    b.selector("showFeedback", &QDXMainViewController::showFeedback);
    b.selector("chatWithUserNick:", &QDXMainViewController::chatWithUserNick);
    b.selector("showChargeControllerWithChargeType:", &QDXMainViewController::showChargeControllerWithChargeType);
}

// The base viewDidLoad runs first, then the toolbar's view is sized to this view's whole bounds
// before it is added, so it fills the main screen.
void QDXMainViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    toolbar->view()->setFrame(view()->bounds());
    view()->addSubview(toolbar->view());
}

// Writes "module <type> <0|1>", so type 3 animated gives "module 3 1", while the one-argument form
// below gives "module 3"; this lets a test tell which selector was reached.
void QDXMainViewController::gotoModulePageWithTypeAnimated(int64_t type, bool animated) {
    calls().push_back(NSString::stringWithFormat("module %lld %d", type, int(animated)));
}
void QDXMainViewController::gotoModulePageWithType(int64_t type) {
    calls().push_back(NSString::stringWithFormat("module %lld", type));
}
void QDXMainViewController::showAboutInfo() { calls().push_back("about"); }
void QDXMainViewController::showFeedback() { calls().push_back("feedback"); }
void QDXMainViewController::chatWithUserNick(const std::string& nick) { calls().push_back("chat " + nick); }
void QDXMainViewController::showChargeControllerWithChargeType(int64_t type) {
    calls().push_back(NSString::stringWithFormat("charge %lld", type));
}

QD_REGISTER_CLASS(QDXPortalViewController, b) {
    b.selector("changeToCategory:", &QDXPortalViewController::changeToCategory);
    b.selector("resetPortal", &QDXPortalViewController::resetPortal);
    b.selector("goToRechargeCenter", &QDXPortalViewController::goToRechargeCenter);
    b.selector("reloadPortal", &QDXPortalViewController::reloadPortal);
}

// JSON::write serialises the category, so a test compares the exact shape the caller passed, such
// as a quoted string versus a dictionary.
void QDXPortalViewController::changeToCategory(const Value& category) {
    calls().push_back("category " + JSON::write(category));
}
void QDXPortalViewController::resetPortal() { calls().push_back("reset portal"); }
void QDXPortalViewController::goToRechargeCenter() { calls().push_back("recharge center"); }
void QDXPortalViewController::reloadPortal() { calls().push_back("reload portal"); }

// initWithItemId: is an initializer that creates the object; initialWithExtraInfo: is then called
// on that object; wrappedViewController: is called on the class to wrap the result.
QD_REGISTER_CLASS(QDXItemDetailHomeController, b) {
    b.initializer("initWithItemId:", &QDXItemDetailHomeController::initWithItemId);
    b.selector("initialWithExtraInfo:", &QDXItemDetailHomeController::initialWithExtraInfo);
    b.classSelector("wrappedViewController:", &QDXItemDetailHomeController::wrappedViewController);
}

std::shared_ptr<QDXItemDetailHomeController> QDXItemDetailHomeController::initWithItemId(const std::string& itemId) {
    return standInWithText(&QDXItemDetailHomeController::itemId, itemId);
}

// Keeps the info on the object and also logs it, so a test can check either the stored value or
// the order of calls.
void QDXItemDetailHomeController::initialWithExtraInfo(const Value& info) {
    extraInfo = info;
    calls().push_back("extra info " + JSON::write(info));
}

// Hands back a new QDStepNavigationController with the given controller as its root, not the
// controller itself.
std::shared_ptr<UIViewController> QDXItemDetailHomeController::wrappedViewController(
    const std::shared_ptr<UIViewController>& home) {
    return QDStepNavigationController::initWithRootViewController(home);
}

// "setTitle:" is bound to setShopTitle, which forwards to the inherited setTitle, so that selector
// sets the screen's title.
QD_REGISTER_CLASS(QDShopSplitViewController, b) {
    b.selector("setSellerNick:", &QDShopSplitViewController::setSellerNick);
    b.selector("setShopId:", &QDShopSplitViewController::setShopId);
    b.selector("setTitle:", &QDShopSplitViewController::setShopTitle);
}

QD_REGISTER_CLASS(QDItemSearchSplitViewController, b) {
    b.initializer("initWithQueryUrl:", &QDItemSearchSplitViewController::initWithQueryUrl);
}

std::shared_ptr<QDItemSearchSplitViewController> QDItemSearchSplitViewController::initWithQueryUrl(
    const std::string& url) {
    return standInWithText(&QDItemSearchSplitViewController::queryUrl, url);
}

QD_REGISTER_CLASS(QDWebBroswerViewController, b) {
    b.initializer("initWithURL:", &QDWebBroswerViewController::initWithURL);
}

std::shared_ptr<QDWebBroswerViewController> QDWebBroswerViewController::initWithURL(const std::string& url) {
    return standInWithText(&QDWebBroswerViewController::url, url);
}

QD_REGISTER_CLASS(QDXPageTableViewController, b) {
    b.initializer("initWithPageURL:", &QDXPageTableViewController::initWithPageURL);
}

std::shared_ptr<QDXPageTableViewController> QDXPageTableViewController::initWithPageURL(const std::string& url) {
    return standInWithText(&QDXPageTableViewController::pageURL, url);
}

// count is exposed as a property so it can be set by key; initWithNothing returns null so tests
// can see how a failed initialiser is handled.
QD_REGISTER_CLASS(NavigatorTestScreen, b) {
    b.property("count", &NavigatorTestScreen::count);
    b.initializer("initWithName:count:", &NavigatorTestScreen::initWithNameCount);
    b.initializer("initWithNothing", &NavigatorTestScreen::initWithNothing);
    b.selector("ping", &NavigatorTestScreen::ping);
}

// Both fields are set from the arguments, so ("x", 2) gives name "x" and count 2, where the
// defaults are "plain" and 0.
std::shared_ptr<NavigatorTestScreen> NavigatorTestScreen::initWithNameCount(const std::string& name, int64_t count) {
    auto screen = std::make_shared<NavigatorTestScreen>();
    screen->name = name;
    screen->count = count;
    return screen;
}

std::shared_ptr<NavigatorTestScreen> NavigatorTestScreen::initWithNothing() { return nullptr; }

// Only the query selector is registered; this class has no registered initialiser.
QD_REGISTER_CLASS(NavigatorQueryScreen, b) {
    b.selector("initialWithQueryString:", &NavigatorQueryScreen::initialWithQueryString);
}

// The base SetUp runs first; then each test gets a fresh temporary home.
void NavigatorTest::SetUp() {
    QDUITest::SetUp();
    home = std::make_unique<TemporaryHome>();
    // Page records of the containers would upload to a closed port.
    Configuration::setOverride("serviceClient.gatewayURL", Value("http://127.0.0.1:9"));
    // Every key is pointed at a host under the .test suffix, so URLs built from these settings use
    // known test names.
    const std::pair<const char*, const char*> hosts[] = {
        {"hosts.siteDomain", "quenda.test"},
        {"hosts.mainWebBaseURL", "https://www.quenda.test"},
        {"serviceClient.itemSiteHost", "item.quenda.test"},
        {"serviceClient.mobileAuctionSiteHost", "a.m.quenda.test"},
        {"shell.mallDomain", "quendamall.test"},
        {"shell.mallItemHost", "item.quendamall.test"},
        {"shell.mallDetailHost", "detail.quendamall.test"},
        {"shell.detailHost", "detail.quenda.test"},
        {"shell.itemLandingPageHost", "auction1.quenda.test"},
        {"shell.mobileItemHost", "h5.m.quenda.test"},
        {"shell.mallMobileItemHost", "detail.m.quendamall.test"},
        {"shell.groupBuyingHost", "tuan.quenda.test"},
        {"shell.shopHost", "shop.quenda.test"},
        {"shell.mobileShopHost", "shop.m.quenda.test"},
        {"shell.searchHost", "search.quenda.test"},
        {"shell.listHost", "list.quenda.test"},
        {"shell.globalSearchHost", "global.search.quenda.test"},
        {"shell.globalSearchShortHost", "g.search.quenda.test"},
    };
    // Each pair becomes one configuration override.
    for (const auto& [key, host] : hosts) Configuration::setOverride(key, Value(host));
    // Stores the built-in initial app configuration, so lookups read a known value and not one
    // left by an earlier test.
    QDPrefsHelper::setAppConfigurations(QDAppConfiguration::defaultInitialAppConfigurationData());
    // Both logs are global and outlive a test, so they are emptied before each one.
    URLOpener::clearOpenedURLs();
    calls().clear();
    // The split screens ask the root's orientation.
    QDOrientation::setRootViewController(std::make_shared<UIViewController>());
}

// Clears every global hook that holds a controller (the window root, navigator, helper's main
// screen, orientation root) and unsets the openable schemes. The base TearDown then runs before
// the overrides are cleared and the home is released, the reverse of SetUp.
void NavigatorTest::TearDown() {
    window->setRootViewController(nullptr);
    QDUINavigator::setNavigator(nullptr);
    QDXVozContainerHelper::setMainViewController(nullptr);
    QDOrientation::setRootViewController(nullptr);
    URLOpener::setOpenableSchemes(std::nullopt);
    URLOpener::clearOpenedURLs();
    QDUITest::TearDown();
    Configuration::clearOverrides();
    home.reset();
}

// The toolbar becomes a child before the main screen is stored. Code that reaches it through the
// helper then finds it with its toolbar. Pass store=false to exercise paths where no main screen
// is registered.
std::shared_ptr<QDXMainViewController> NavigatorTest::makeMainScreen(bool store) {
    auto main = std::make_shared<QDXMainViewController>();
    UIViewControllerQDAdditions::addQdChildViewController(*main, main->toolbar);
    if (store) QDXVozContainerHelper::setMainViewController(main);
    return main;
}

}  // namespace navigator_test
