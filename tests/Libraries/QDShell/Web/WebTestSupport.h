// What the web page tests share: the UI fixture in a fresh home, the site's hosts pinned
// to ".test" names (every one of them played by one loopback server through the HTTP
// engine's loopback mapping) with the built-in app configuration stored, a navigator
// that records every action and opens only item and shop addresses, the account part's
// real login gate with the real login screen in front of a main screen standing in under
// its name (with a toolbar container that is never shown).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/Web/QDWebViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "Libraries/QDXScreens/Account/QDXUserAuthorizer.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Storage/NSHTTPCookie.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIWebView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace web_test {

inline constexpr const char* kSiteDomain = "quenda.test";
inline constexpr const char* kHardwareAddress = "AA:BB:CC:DD:EE:FF";
// SHA-1 of kHardwareAddress: the device's global id.
inline constexpr const char* kDeviceId = "9ee9a721a06498df89a7488c1434594c012a33bb";
inline constexpr const char* kTTID = "700407@quenda_ipad_test";
inline constexpr const char* kLoginBaseURL = "http://login.m.quenda.test";
inline constexpr const char* kMobileHomeBaseURL = "http://m.quenda.test";
inline constexpr const char* kFavoritesBaseURL = "http://fav.m.quenda.test";
inline constexpr const char* kBackLinkBaseURL = "http://s.click.m.quenda.test";
inline constexpr const char* kItemBaseURL = "https://a.m.quenda.test";
inline constexpr const char* kCartBaseURL = "https://cart.m.quenda.test";

// One action the navigator was given, as it stood then.
struct RecordedAction {
    std::string urlPath;
    std::optional<std::string> target;
    QDTransitionStyle transitionStyle = 0;
    bool skipWeb = false;
    std::shared_ptr<UIView> sourceView;
};

// Records every action; carries out (answers YES for) item and shop addresses only, as
// the app's navigator does for the native screens it has.
class RecordingNavigator : public QDUINavigator {
public:
    std::vector<RecordedAction> actions;
    bool opensNativeScreens = true;

    bool openURLAction(const std::shared_ptr<QDURLAction>& action) override;
};

// What the stand-ins under the system's names were asked.
struct WebTestStandIns {
    // The main screen's calls ("module 3", "refresh my account").
    static std::vector<std::string>& mainScreenCalls();
    static void reset();
};

// While alive, no class is registered as "QDXUserAuthorizer".
class WebTestLoginGateMissing {
public:
    WebTestLoginGateMissing();
    ~WebTestLoginGateMissing();
};

// The main screen: its toolbar container (where the gate embeds the login screen) and
// what the web pages send it.
class QDXMainViewController : public UIViewController {
    QD_CLASS(QDXMainViewController, UIViewController)
public:
    std::shared_ptr<QDToolbarController> toolbar = std::make_shared<QDToolbarController>();
    std::shared_ptr<QDToolbarController> toolbarController() const { return toolbar; }
    void gotoModulePageWithType(int64_t type);
    void refreshMyQuendaWhenActive(const Value& notification);
};

class WebTest : public QDUITest {
protected:
    void SetUp() override;
    void TearDown() override;

    // "http://<host>:<port><pathAndQuery>" on the loopback server.
    std::string siteURL(const std::string& host, const std::string& pathAndQuery) const;
    // Runs the main loop until the condition holds (network answers come in real time).
    bool runUntil(const std::function<bool()>& condition, double seconds = 10);
    // Runs until the web view has neither a load running nor a report to deliver.
    bool runUntilLoaded(UIWebView& webView);
    // Moves virtual time, lets the HTTP engine see it and runs what fell due.
    void advanceNetwork(double seconds);
    static void logIn();
    // The login screen the gate shows in the main screen's toolbar container, or nil.
    std::shared_ptr<QDXLoginViewController> shownLogin() const;
    // The end of a successful login on the shown screen (without the network): its panel
    // closes, then the gate hears YES.
    void finishShownLogin();
    // Closes the shown login panel as its close button does.
    void closeShownLogin();
    static std::shared_ptr<NSHTTPCookie> cookie(const std::string& name, const std::string& domain);
    static size_t cookieCount() { return NSHTTPCookieStorage::sharedHTTPCookieStorage()->cookies().size(); }

    std::unique_ptr<TemporaryHome> home;
    TestHTTPServer server;
    std::shared_ptr<RecordingNavigator> navigator;
    std::shared_ptr<QDXMainViewController> mainScreen;
};

// A page with a title and links.
std::string htmlPage(const std::string& title, const std::vector<std::string>& links = {});

}  // namespace web_test
