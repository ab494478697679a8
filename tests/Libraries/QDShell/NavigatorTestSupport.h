// What the navigator and URL tests share: a window with the UI framework's hooks, a fresh
// home, the hosts of the marketplace pinned to ".test" names with the built-in app
// configuration stored (search hosts, domain suffixes), and stand-ins registered under the
// names of the screens the navigator makes or looks for. Every stand-in writes what it is
// asked into calls().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDShell/QDAppConfiguration.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"

namespace navigator_test {

// What the stand-ins were asked, in order.
std::vector<std::string>& calls();
inline std::vector<std::string> takeCalls() { return std::exchange(calls(), {}); }

// The main screen: a toolbar container as its child, the module switch and the entry
// points scripts may reach, and one registered selector they may not.
class QDXMainViewController : public UIViewController {
    QD_CLASS(QDXMainViewController, UIViewController)
public:
    std::shared_ptr<QDToolbarController> toolbar = std::make_shared<QDToolbarController>();
    std::shared_ptr<UIViewController> portal;

    void viewDidLoad() override;
    std::shared_ptr<QDToolbarController> toolbarController() const { return toolbar; }
    std::shared_ptr<UIViewController> portalViewController() const { return portal; }
    void gotoModulePageWithTypeAnimated(int64_t type, bool animated);
    void gotoModulePageWithType(int64_t type);
    void showAboutInfo();
    void showFeedback();
    void chatWithUserNick(const std::string& nick);
    void showChargeControllerWithChargeType(int64_t type);
};

class QDXPortalViewController : public UIViewController {
    QD_CLASS(QDXPortalViewController, UIViewController)
public:
    void changeToCategory(const Value& category);
    void resetPortal();
    void goToRechargeCenter();
    void reloadPortal();  // registered, not for scripts
};

class QDXItemDetailHomeController : public UIViewController {
    QD_CLASS(QDXItemDetailHomeController, UIViewController)
public:
    std::string itemId;
    Value extraInfo;
    static std::shared_ptr<QDXItemDetailHomeController> initWithItemId(const std::string& itemId);
    void initialWithExtraInfo(const Value& info);
    // In a step stack, as the item pages are shown.
    static std::shared_ptr<UIViewController> wrappedViewController(const std::shared_ptr<UIViewController>& home);
};

class QDShopSplitViewController : public UIViewController {
    QD_CLASS(QDShopSplitViewController, UIViewController)
public:
    std::string sellerNick, shopId;
    void setSellerNick(const std::string& nick) { sellerNick = nick; }
    void setShopId(const std::string& id) { shopId = id; }
    void setShopTitle(const std::string& text) { setTitle(text); }
};

class QDItemSearchSplitViewController : public UIViewController {
    QD_CLASS(QDItemSearchSplitViewController, UIViewController)
public:
    std::string queryUrl;
    static std::shared_ptr<QDItemSearchSplitViewController> initWithQueryUrl(const std::string& url);
};

class QDWebBroswerViewController : public UIViewController {
    QD_CLASS(QDWebBroswerViewController, UIViewController)
public:
    std::string url;
    static std::shared_ptr<QDWebBroswerViewController> initWithURL(const std::string& url);
};

class QDXPageTableViewController : public UIViewController {
    QD_CLASS(QDXPageTableViewController, UIViewController)
public:
    std::string pageURL;
    static std::shared_ptr<QDXPageTableViewController> initWithPageURL(const std::string& url);
};

// A screen of "controller" URLs: two initialisers (one that makes nothing), a count
// property and its own reading of the query.
class NavigatorTestScreen : public UIViewController {
    QD_CLASS(NavigatorTestScreen, UIViewController)
public:
    std::string name = "plain";
    int64_t count = 0;
    std::string query;
    static std::shared_ptr<NavigatorTestScreen> initWithNameCount(const std::string& name, int64_t count);
    static std::shared_ptr<NavigatorTestScreen> initWithNothing();
    void ping() {}
};

class NavigatorQueryScreen : public UIViewController {
    QD_CLASS(NavigatorQueryScreen, UIViewController)
public:
    std::string query;
    void initialWithQueryString(const std::string& text) { query = text; }
};

class NavigatorTest : public QDUITest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A main screen with its toolbar, stored with the helper unless told otherwise.
    std::shared_ptr<QDXMainViewController> makeMainScreen(bool store = true);

    std::unique_ptr<TemporaryHome> home;
};

}  // namespace navigator_test
