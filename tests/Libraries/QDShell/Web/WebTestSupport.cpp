#include "WebTestSupport.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/QDAppConfiguration.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Support/RunLoop/WaitUntil.h"
#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIWebEngine.h"

namespace web_test {

namespace {

// Every host the tests name; each is played by the loopback server.
constexpr const char* kWebTestHosts[] = {
    "www.quenda.test",   "abc.quenda.test",  "shopx.quenda.test", "a.b.quenda.test", "item.quenda.test",
    "a.m.quenda.test",   "cart.m.quenda.test", "m.quenda.test",   "login.m.quenda.test", "outside.example",
    "list.quenda.test",
};

}  // namespace

QD_REGISTER_CLASS(QDXMainViewController, b) {
    b.selector("toolbarController", &QDXMainViewController::toolbarController);
    b.selector("gotoModulePageWithType:", &QDXMainViewController::gotoModulePageWithType);
    b.selector("refreshMyQuendaWhenActive:", &QDXMainViewController::refreshMyQuendaWhenActive);
}

// Removing the class by name leaves no login gate while this object lives; the destructor adds the
// same class back so later tests have the gate again.
WebTestLoginGateMissing::WebTestLoginGateMissing() {
    ClassRegistryTesting::removeClassNamed(QDXUserAuthorizer::staticClass()->name);
}

WebTestLoginGateMissing::~WebTestLoginGateMissing() { ClassRegistry::add(QDXUserAuthorizer::staticClass()); }

// The type is formatted with %lld into entries such as "module 3".
void QDXMainViewController::gotoModulePageWithType(int64_t type) {
    WebTestStandIns::mainScreenCalls().push_back(NSString::stringWithFormat("module %lld", type));
}

void QDXMainViewController::refreshMyQuendaWhenActive(const Value&) {
    WebTestStandIns::mainScreenCalls().push_back("refresh my account");
}

// A function-local static outlives every test, which is why both SetUp and TearDown call reset.
std::vector<std::string>& WebTestStandIns::mainScreenCalls() {
    static std::vector<std::string> list;
    return list;
}

void WebTestStandIns::reset() {
    mainScreenCalls().clear();
}

// The action is recorded before the answer is chosen, so actions lists every request, including
// those answered no; a missing urlPath is stored as "".
bool RecordingNavigator::openURLAction(const std::shared_ptr<QDURLAction>& action) {
    actions.push_back({action->urlPath().value_or(""), action->target(), action->transitionStyle(), action->skipWeb(),
                       action->sourceView()});
    auto url = action->URL();
    // Answers yes only when opensNativeScreens is set, the action has a URL, and that URL is an
    // item or shop address; anything else is left for the web view to handle.
    return opensNativeScreens && url && (NSURLQDXAdditions::isItemURL(*url) || NSURLQDXAdditions::isShopURL(*url));
}

// Title and links go into the markup exactly as given, each link as an anchor whose text is
// "link".
std::string htmlPage(const std::string& title, const std::vector<std::string>& links) {
    std::string html = "<html><head><title>" + title + "</title></head><body>";
    for (const std::string& link : links) html += "<a href=\"" + link + "\">link</a>";
    return html + "</body></html>";
}

void WebTest::SetUp() {
    QDUITest::SetUp();
    home = std::make_unique<TemporaryHome>();
    Configuration::setOverride("hosts.siteDomain", Value(kSiteDomain));
    Configuration::setOverride("shell.mallDomain", Value("quendamall.test"));
    Configuration::setOverride("hosts.mainWebBaseURL", Value("http://www.quenda.test"));
    Configuration::setOverride("serviceClient.itemSiteHost", Value("item.quenda.test"));
    Configuration::setOverride("hosts.mobileLoginBaseURL", Value(kLoginBaseURL));
    Configuration::setOverride("hosts.mobileHomeBaseURL", Value(kMobileHomeBaseURL));
    Configuration::setOverride("hosts.mobileFavoritesBaseURL", Value(kFavoritesBaseURL));
    Configuration::setOverride("hosts.mobileBackLinkBaseURL", Value(kBackLinkBaseURL));
    Configuration::setOverride("shell.mobileItemBaseURL", Value(kItemBaseURL));
    Configuration::setOverride("shell.mobileCartBaseURL", Value(kCartBaseURL));
    Configuration::setOverride("device.hardwareAddress", Value(kHardwareAddress));
    // Each test starts from the built-in configuration, which WebPagesTest's useSubstitutes then
    // edits.
    QDPrefsHelper::setAppConfigurations(QDAppConfiguration::defaultInitialAppConfigurationData());
    VOX::clearSession();
    VOX::setWapTTID(std::string(kTTID));
    // Each listed host resolves to loopback, so every address the tests build with siteURL reaches
    // the single server.
    for (const char* host : kWebTestHosts) HTTPEngine::shared().mapHostToLoopback(host);
    // The site's named hosts reach the loopback server through the web engine as a proxy.
    UIWebEngine::shared().setNamedHostProxy(server.origin());
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
    WebTestStandIns::reset();
    navigator = std::make_shared<RecordingNavigator>();
    // The navigator and main screen are installed as the shared ones, so screens under test reach
    // them without being handed them.
    QDUINavigator::setNavigator(navigator);
    mainScreen = std::make_shared<QDXMainViewController>();
    QDXVozContainerHelper::setMainViewController(mainScreen);
}

void WebTest::TearDown() {
    // Root controllers are detached first so no screen keeps a web view loading during the network
    // drain below.
    window->setRootViewController(nullptr);
    QDOrientation::setRootViewController(nullptr);
    // Stalled responses are released and the loop runs until no transfer is active, so none
    // outlives the host mappings and proxy removed next.
    server.releaseStalled();
    runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
    NSRunLoop::mainRunLoop()->runUntilIdle();
    HTTPEngine::shared().removeLoopbackHostMappings();
    UIWebEngine::shared().setNamedHostProxy("");
    QDUINavigator::setNavigator(nullptr);
    QDXVozContainerHelper::setMainViewController(nullptr);
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
    WebTestStandIns::reset();
    VOX::clearSession();
    VOX::setWapTTID(std::nullopt);
    Configuration::clearOverrides();
    home.reset();
    QDUITest::TearDown();
}

std::shared_ptr<QDXLoginViewController> WebTest::shownLogin() const {
    // The cast yields null when the toolbar embeds nothing or something other than a login screen,
    // which is how tests check that no login is shown.
    return std::dynamic_pointer_cast<QDXLoginViewController>(mainScreen->toolbar->embedModalViewController());
}

void WebTest::finishShownLogin() {
    auto login = shownLogin();
    ASSERT_TRUE(login);
    // The completion is read before dismissing and called with true only after the panel has gone,
    // in that order; a login screen without a completion just closes.
    login->dismissWithCompletion([done = login->loginCompletion()] {
        if (done) done(true);
    });
}

void WebTest::closeShownLogin() {
    auto login = shownLogin();
    ASSERT_TRUE(login);
    // A null sender, as the close button's action would be called.
    login->dismissAction(nullptr);
}

std::string WebTest::siteURL(const std::string& host, const std::string& pathAndQuery) const {
    // The port is the server's own, so with a host from kWebTestHosts the address reaches the
    // loopback server.
    return "http://" + host + ":" + std::to_string(server.port()) + pathAndQuery;
}

bool WebTest::runUntil(const std::function<bool()>& condition, double seconds) {
    return NSRunLoop::mainRunLoop()->runUntil(condition, seconds);
}

bool WebTest::runUntilLoaded(UIWebView& webView) {
    // The web engine's processes start slowly on a busy machine: a page gets the shared waits' time.
    bool done = runUntil([&] { return !webView.isLoading(); }, test_support::kWaitRealSeconds);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    return done;
}

void WebTest::advanceNetwork(double seconds) {
    clock->advance(seconds);
    HTTPEngine::shared().sync();
    NSRunLoop::mainRunLoop()->runUntilIdle();
}

void WebTest::logIn() {
    // Only stores session values in VOX; nothing goes over the network, so VOX::isLoggedIn can
    // then report a login.
    VOX::setSession("web-test-session");
    VOX::setWapSID("web-test-sid");
    VOX::setUserNick("web-test-nick");
}

std::shared_ptr<NSHTTPCookie> WebTest::cookie(const std::string& name, const std::string& domain) {
    // The cookie's value is always "1"; only name and domain vary, which is all cookieCount needs.
    auto made = std::make_shared<NSHTTPCookie>();
    made->name = name;
    made->value = "1";
    made->domain = domain;
    return made;
}

}  // namespace web_test
