// What the payment hand-off and cashier tests, and the screens that pay, share: the loopback gateway (which also
// plays the open platform at "/router/rest" and the payment kit's gateway, which refuses
// the kit's session start quietly, so that the kit shows nothing of its own), a key window in landscape,
// the main screen as the hand-off finds it (a root container registered as
// "QDXMainViewController" with the real toolbar container, two real step navigations
// and a record of the modules and trade counts asked for), a loopback web site for the cashier pages (the
// payment site is "http://pay.test") and a record of "QDXRefreshTradeListNotification".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/QDXScreens/Coinwell/QDXTradeCoinwellWapController.h"
#include "Platform/UIKit/UIWebView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/RunLoop/NotificationRecording.h"

namespace coinwell_test {

using gateway_test::gatewayAnswer;
using gateway_test::openPlatformAnswer;

// The main screen: the toolbar container fills it; the bought-trades and the flight
// step navigations lie over it; the modules it was asked for are recorded.
class QDXMainViewController : public QDContainerViewController {
    QD_CLASS(QDXMainViewController, QDContainerViewController)
public:
    std::shared_ptr<QDToolbarController> toolbar;
    std::shared_ptr<QDStepNavigationController> trades;
    std::shared_ptr<QDStepNavigationController> trips;
    std::vector<int32_t> modules;
    size_t countsAsked = 0;  // "refreshMyQuendaWhenActive:" (the trade counts asked again)

    std::shared_ptr<QDToolbarController> toolbarController() const { return toolbar; }
    std::shared_ptr<QDStepNavigationController> tradeStepNavigationController() const { return trades; }
    std::shared_ptr<QDStepNavigationController> tripTradeController() const { return trips; }
    void gotoModulePageWithType(int32_t type) { modules.push_back(type); }
    void refreshMyQuendaWhenActive(const std::shared_ptr<NSNotification>&) { ++countsAsked; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
};

// The cashier's web site: a loopback server that the web engine reaches as the proxy of
// named hosts ("http://pay.test/..."), answering every address with a titled page, or
// holding or failing the addresses it is told to; it records what was asked.
class CoinwellSite {
public:
    CoinwellSite();
    // Addresses that begin with the prefix are never answered (until the site stops) /
    // end without an answer, so that the engine reports the failure.
    void hold(const std::string& prefix);
    void fail(const std::string& prefix);
    // Answers every address again (the held and failing ones too, from the next request on).
    void recover();
    // The pages asked for, in order ("http://host/path?query"; the engine's connections
    // opened ahead of a page are none).
    std::vector<std::string> requested() const;
    std::string origin() const { return server_.origin(); }
    void stop();

private:
    TestHTTPServer server_;
    mutable std::mutex mutex_;
    std::vector<std::string> held_, failing_;
};

class CoinwellTest : public gateway_test::LoopbackGatewayTest, public NotificationRecording {
protected:
    void SetUp() override;
    void TearDown() override;

    // The open-platform requests for a method, and the gateway requests for a method.
    std::vector<TestHTTPRequest> openPlatformRequests(const std::string& method);
    std::vector<TestHTTPRequest> gatewayRequests(const std::string& method);
    // Lets every animation and delayed call of the next seconds run.
    void settle(double seconds = 1);
    // The controller on top of a step navigation when it is not the root.
    static std::shared_ptr<UIViewController> pushedOn(const std::shared_ptr<QDStepNavigationController>& steps);
    // The orders the payment kit was started with: (picture, payment number) each.
    static std::vector<std::pair<std::string, std::string>> kitOrders();
    // A bare screen standing in for a kit screen.
    static std::shared_ptr<UIViewController> kitScreen();

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QDXMainViewController> mainScreen;
    std::shared_ptr<CoinwellSite> site;
    std::shared_ptr<QDXCoinwellUtility> handOff;
    std::shared_ptr<NSObject> observer;
};

}  // namespace coinwell_test
