// The web cashier page on the web engine against the loopback cashier site and the
// loopback gateway: what it loads, how it decides on navigations, and its load watch
// in virtual time.
#include "Support/Coinwell/CoinwellTestSupport.h"

#include <algorithm>

#include "Libraries/QDHollo/HUD/HUDActivityView.h"
#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDToolbarNoticeView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Support/Renderer/RenderedView.h"

namespace coinwell_test {
namespace {

class CashierPageTest : public CoinwellTest {
protected:
    std::shared_ptr<UINavigationController> navigation;

    // Shows the page in a navigation controller in the window and lets its first load run.
    template <class Page>
    std::shared_ptr<Page> show(std::shared_ptr<Page> page) {
        navigation = std::make_shared<UINavigationController>(page);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        runUntil([&] { return !page->webView()->isLoading() && HTTPEngine::shared().activeTransferCount() == 0; });
        main->runUntilIdle();
        return page;
    }
    void runUntilPageIdle(TradeCoinwellWapController& page) {
        runUntil([&] { return !page.webView()->isLoading() && HTTPEngine::shared().activeTransferCount() == 0; });
        main->runUntilIdle();
    }
    // Hands trade T1 to the web cashier as the trades module does, and lets the cashier page,
    // pushed on that module's stack, load (nullptr when no page was pushed).
    std::shared_ptr<QDXTradeCoinwellWapController> handTradeToWebCashier() {
        QDXCoinwellUtility::gotoCoinwellForOrderIdsFromControllerToUrlActionFortiva(
            std::vector<std::string>{"T1"}, nullptr, std::string("http://pay.test/cashier?o=9"), 1, false);
        auto page = std::dynamic_pointer_cast<QDXTradeCoinwellWapController>(pushedOn(mainScreen->trades));
        if (!page) return nullptr;
        runUntilPageIdle(*page);
        settle();
        return page;
    }
    static std::shared_ptr<QDTrade> tradeOf(const std::string& json) {
        return QDModel::modelWithJSON<QDTrade>(test_support::json(json));
    }
    static void addCookie() {
        NSHTTPCookieStorage::sharedHTTPCookieStorage()->setCookiesFromResponseHeaders({"cna=1; Path=/"}, "pay.test", "/");
    }
    static size_t cookieCount() { return NSHTTPCookieStorage::sharedHTTPCookieStorage()->cookies().size(); }
};

TEST_F(CashierPageTest, PageWithAnAddressLoadsItAndNeverAsksTheGateway) {
    auto page = show(QDXTradeCoinwellWapController::initWithWapURL(std::string("http://pay.test/cashier?o=1")));
    EXPECT_EQ(site->requested(), std::vector<std::string>{"http://pay.test/cashier?o=1"});
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(page->title(), "收银台");
    EXPECT_EQ(page->loadCount(), 1);
}

TEST_F(CashierPageTest, OnlyWebAddressesAreLoaded) {
    auto page = show(QDXTradeCoinwellWapController::initWithWapURL(std::string("file:///etc/passwd")));
    EXPECT_TRUE(site->requested().empty());
    EXPECT_FALSE(page->webView()->request());
}

TEST_F(CashierPageTest, ConfirmReceiptTakesTheGatewayAddressWithTheSignature) {
    serveInTurn(TradeCoinwellWapController::kConfirmGoodsMethod,
                {gatewayAnswer(R"({"result":"http://pay.test/confirm?id=9"})")});
    auto page = show(QDXTradeCoinwellWapController::initWithTradeAction(tradeOf(R"({"tid":77,"coinwell_no":"C77"})"), 2));
    runUntil([&] { return page->url().has_value(); });
    runUntilPageIdle(*page);
    auto asked = gatewayRequests(TradeCoinwellWapController::kConfirmGoodsMethod);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(test_support::json(asked[0].queryItem("data"))["payOrderId"].stringValue(), "77");
    EXPECT_EQ(page->url(), "http://pay.test/confirm?id=9&tclient=ipad");
    EXPECT_EQ(site->requested(), std::vector<std::string>{"http://pay.test/confirm?id=9&tclient=ipad"});
}

TEST_F(CashierPageTest, ConfirmReceiptFallsBackToThePaymentNumber) {
    // No answer queued: the gateway refuses.
    auto page = show(QDXTradeCoinwellWapController::initWithTradeAction(tradeOf(R"({"tid":77,"coinwell_no":"C77"})"), 2));
    runUntil([&] { return page->url().has_value(); });
    runUntilPageIdle(*page);
    EXPECT_TRUE(page->confirmGoodsUrlRequestFailed());
    EXPECT_EQ(page->url(), VOX::confirmGoodsURL("C77"));
    EXPECT_TRUE(openPlatformRequests(TradeCoinwellWapController::kTradeFullInfoMethod).empty());
}

TEST_F(CashierPageTest, UnknownPaymentNumberIsAskedForFirst) {
    serveInTurn(TradeCoinwellWapController::kTradeFullInfoMethod,
                {openPlatformAnswer(TradeCoinwellWapController::kTradeFullInfoMethod, R"({"trade":{"coinwell_no":"C88"}})")});
    auto page = show(QDXTradeCoinwellWapController::initWithTradeAction(tradeOf(R"({"tid":88})"), 2));
    runUntil([&] { return page->url().has_value(); });
    runUntilPageIdle(*page);
    auto asked = openPlatformRequests(TradeCoinwellWapController::kTradeFullInfoMethod);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].formItems()["tid"], "88");
    EXPECT_EQ(asked[0].formItems()["fields"], "coinwell_no");
    EXPECT_EQ(page->url(), VOX::confirmGoodsURL("C88"));
    EXPECT_EQ(site->requested(), std::vector<std::string>{VOX::confirmGoodsURL("C88")});
}

TEST_F(CashierPageTest, AnswerWithoutANumberIsAskedOnce) {
    serveInTurn(TradeCoinwellWapController::kTradeFullInfoMethod,
                {openPlatformAnswer(TradeCoinwellWapController::kTradeFullInfoMethod, R"({"trade":{"tid":5}})")});
    auto page = show(TradeCoinwellWapController::initWithTradeIdAction(NSDecimalNumber::decimalNumberWithString("5"), 1));
    runUntil([&] { return !openPlatformRequests(TradeCoinwellWapController::kTradeFullInfoMethod).empty(); });
    runUntilPageIdle(*page);
    letTimePass();
    runUntilPageIdle(*page);
    EXPECT_EQ(openPlatformRequests(TradeCoinwellWapController::kTradeFullInfoMethod).size(), 1u);
    EXPECT_FALSE(page->url());
    EXPECT_TRUE(site->requested().empty());
}

TEST_F(CashierPageTest, NavigationDecisions) {
    struct Case {
        const char* name;
        std::string url;
        UIWebViewNavigationType type;
        bool allowedByBase, allowedBySubclass;
        bool counted;
        bool pushedByBase;
    };
    const std::string here = "http://pay.test/cashier?o=1";
    const std::vector<Case> cases = {
        {"redirect", "http://pay.test/step2", UIWebViewNavigationTypeOther, true, true, true, false},
        {"form post", "http://pay.test/submit", UIWebViewNavigationTypeFormSubmitted, true, true, true, false},
        {"link to the same page", "http://pay.test/cashier?o=2", UIWebViewNavigationTypeLinkClicked, true, true, true,
         false},
        {"link to another page", "http://pay.test/other", UIWebViewNavigationTypeLinkClicked, false, true, false, true},
        {"lottery redirect", "http://caipiao.test/buy", UIWebViewNavigationTypeOther, false, false, false, false},
        {"lottery form post", "http://caipiao.m.test/buy", UIWebViewNavigationTypeFormSubmitted, false, false, false,
         false},
        {"lottery reload", "http://caipiao.test/buy", UIWebViewNavigationTypeReload, false, false, false, false},
        {"followed link to lottery", "http://caipiao.test/buy", UIWebViewNavigationTypeLinkClicked, false, true, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto base = show(TradeCoinwellWapController::initWithWapURL(here));
        auto app = QDXTradeCoinwellWapController::initWithWapURL(here);
        app->view();
        runUntilPageIdle(*app);
        ASSERT_EQ(base->loadCount(), 1);
        addCookie();
        EXPECT_EQ(base->webViewShouldStartLoadWithRequestNavigationType(base->webView().get(), UIWebViewRequest(c.url),
                                                                        c.type),
                  c.allowedByBase);
        EXPECT_EQ(cookieCount(), 0u);
        EXPECT_EQ(base->loadCount(), c.counted ? 2 : 1);
        main->runUntilIdle();
        auto pushed = std::dynamic_pointer_cast<TradeCoinwellWapController>(navigation->topViewController());
        EXPECT_EQ(pushed != base, c.pushedByBase);
        if (c.pushedByBase) EXPECT_EQ(pushed->url(), c.url);
        // A pushed page's load ends within its case (a late one would reach the next test's site).
        if (pushed && pushed != base) runUntilPageIdle(*pushed);
        EXPECT_EQ(app->webViewShouldStartLoadWithRequestNavigationType(app->webView().get(), UIWebViewRequest(c.url),
                                                                       c.type),
                  c.allowedBySubclass);
        EXPECT_EQ(app->loadCount(), c.counted ? 2 : 1);
    }
}

TEST_F(CashierPageTest, LotteryFirstLoadIsRefused) {
    auto page = show(QDXTradeCoinwellWapController::initWithWapURL(std::string("http://caipiao.m.test/index")));
    EXPECT_TRUE(site->requested().empty()) << testing::PrintToString(site->requested());
    EXPECT_EQ(page->loadCount(), 0);
}

// A page opened for the person carries the session in use when it opens: an order's cashier
// address made before a renewal (the lapse met between the order's answer and its cashier)
// opens with the renewed session. A page that was opened with the lapsed session (the renewal
// came while it loaded or after) goes once more once the renewal is announced, and only then.
TEST_F(CashierPageTest, ThePageCarriesTheSessionInUseAndGoesOnceMoreAfterARenewal) {
    const std::string before = VOX::tradePayURL("T1");  // made with "wap-sid-1"
    ASSERT_NE(before.find("s_id=wap-sid-1"), std::string::npos);
    VOX::setWapSID("wap-sid-2");  // renewed on the way to the cashier
    auto page = show(QDXTradeCoinwellWapController::initWithWapURL(before));
    EXPECT_EQ(site->requested(), std::vector<std::string>{VOX::tradePayURL("T1")});
    EXPECT_NE(site->requested().at(0).find("s_id=wap-sid-2"), std::string::npos);

    // Opened with the session in use, which lapses; the renewal announced afterwards opens the
    // page once more, with the renewed session.
    VOX::setWapSID("wap-sid-3");
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kQDNotificationUserLoggedIn);
    runUntilPageIdle(*page);
    ASSERT_EQ(site->requested().size(), 2u);
    EXPECT_EQ(site->requested().back(), VOX::tradePayURL("T1"));
    EXPECT_EQ(page->url(), VOX::tradePayURL("T1"));
    // Another login announced with the same session changes nothing.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kQDNotificationUserLoggedIn);
    runUntilPageIdle(*page);
    EXPECT_EQ(site->requested().size(), 2u);

    // A page the person moved on from stays where it is.
    ASSERT_TRUE(page->webView()->stringByEvaluatingJavaScriptFromString("document.links[0].click(); 'ok'") == "ok");
    runUntil([&] { return site->requested().size() == 3u; });
    runUntilPageIdle(*page);
    ASSERT_EQ(site->requested().size(), 3u);
    VOX::setWapSID("wap-sid-4");
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kQDNotificationUserLoggedIn);
    runUntilPageIdle(*page);
    EXPECT_EQ(site->requested().size(), 3u);

    // An address without a session is opened as it is.
    EXPECT_EQ(TradeCoinwellWapController::addressWithSession("http://pay.test/cashier?o=1", "x"),
              "http://pay.test/cashier?o=1");
    EXPECT_EQ(TradeCoinwellWapController::addressWithSession("http://pay.test/c?my_s_id=a&s_id=b#s_id=c", "x"),
              "http://pay.test/c?my_s_id=a&s_id=x#s_id=c");
}

TEST_F(CashierPageTest, AppearanceDeletesCookies) {
    addCookie();
    show(QDXTradeCoinwellWapController::initWithWapURL(std::string("http://caipiao.m.test/index")));
    EXPECT_EQ(cookieCount(), 0u);
}

TEST_F(CashierPageTest, FinishedLoadTakesTheTitleRunsTheScriptAndStopsTheWatch) {
    auto page = show(QDXTradeCoinwellWapController::initWithWapURL(std::string("http://pay.test/cashier")));
    EXPECT_EQ(page->title(), "收银台");
    EXPECT_FALSE(page->loadTimer());
    const auto& scripts = page->webView()->evaluatedScripts();
    ASSERT_FALSE(scripts.empty());
    EXPECT_NE(scripts.front().find("J_prepaidAmount"), std::string::npos);
    EXPECT_DOUBLE_EQ(page->webView()->frame().size.width, page->view()->bounds().size.width);
    settle(60);
    EXPECT_FALSE(page->hudLoadingView()->superview());
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
}

TEST_F(CashierPageTest, TheFixScriptShowsTheHiddenAmount) {
    // A cashier page that hides its prepaid amount until the tablet's script shows it.
    server.route("/w/cashier", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text(
            "<html><head><meta charset=utf-8><title>收银台</title></head><body><form action=/w/pay method=post>"
            "<p id=J_prepaidAmount style='display:none'>预付金额 ¥1.00</p><input type=submit class=J_submit "
            "value=付款></form></body></html>",
            200, "text/html; charset=utf-8");
    });
    auto page = QDXTradeCoinwellWapController::initWithWapURL(server.url("/w/cashier"));
    navigation = std::make_shared<UINavigationController>(page);
    window->setRootViewController(navigation);
    window->layoutIfNeeded();
    // The engine keeps real time: the title is taken once the load has finished and the script ran.
    ASSERT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return page->title() == "收银台"; }, 30));
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScriptFromString(
                  "getComputedStyle(document.getElementById('J_prepaidAmount')).display"),
              "block");
    EXPECT_FALSE(page->loadTimer());
}

TEST_F(CashierPageTest, TimeoutAlertsOnceAndRefreshLoadsTheFirstAddressAgain) {
    site->hold("http://pay.test/slow");
    auto page = QDXTradeCoinwellWapController::initWithWapURL(std::string("http://pay.test/slow"));
    navigation = std::make_shared<UINavigationController>(page);
    window->setRootViewController(navigation);
    window->layoutIfNeeded();
    // The watch starts with the load, which the engine starts in real time; the site holds
    // the request once it has come.
    ASSERT_TRUE(runUntil([&] { return page->loadTimer() != nullptr && site->requested().size() == 1; }));
    clock->advance(29.9);
    main->runUntilIdle();
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    clock->advance(0.2);
    main->runUntilIdle();
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::shownAlerts()[0]->title(), TradeCoinwellWapController::kLoadTimeoutTitle);
    RenderedView(*window).save("CoinwellCashierTimeout");
    EXPECT_TRUE(page->isloadTimeOut());
    EXPECT_EQ(page->navigationItem()->rightBarButtonItem(), page->refreshButton());
    EXPECT_EQ(page->refreshButton()->systemItem(), UIBarButtonSystemItemRefresh);
    settle(5);
    EXPECT_EQ(UIAlertView::shownAlerts().size(), 1u);

    ASSERT_EQ(page->loadCount(), 1);
    page->refreshButton()->sendAction();
    main->runUntilIdle();
    ASSERT_TRUE(runUntil(
        [&] { return site->requested().size() >= 2 && !page->navigationItem()->rightBarButtonItem(); }))
        << testing::PrintToString(site->requested()) << (page->navigationItem()->rightBarButtonItem() ? " refresh shown" : "");
    EXPECT_EQ(site->requested(), (std::vector<std::string>{"http://pay.test/slow", "http://pay.test/slow"}));
    EXPECT_FALSE(page->navigationItem()->rightBarButtonItem());
}

TEST_F(CashierPageTest, FailureAlertsOnlyOnScreenAndRefreshReloadsLaterPages) {
    site->fail("http://pay.test/broken");
    auto offScreen = QDXTradeCoinwellWapController::initWithWapURL(std::string("http://pay.test/broken"));
    offScreen->view();
    runUntilPageIdle(*offScreen);
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());

    auto page = show(QDXTradeCoinwellWapController::initWithWapURL(std::string("http://pay.test/cashier")));
    page->webView()->submitForm("/broken", "POST", {{"card", "1"}});
    runUntilPageIdle(*page);
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::shownAlerts()[0]->message(), TradeCoinwellWapController::kLoadFailedMessage);
    EXPECT_EQ(page->navigationItem()->rightBarButtonItem(), page->refreshButton());
    EXPECT_FALSE(page->loadTimer());

    // Two loads allowed: refresh reloads the page shown instead of the first address.
    size_t before = site->requested().size();
    page->refreshWebview(nullptr);
    runUntilPageIdle(*page);
    EXPECT_EQ(page->loadCount(), 3);
    ASSERT_GT(site->requested().size(), before);
}

// The cashier as the hand-off shows it, on the trades' step navigation (no navigation bar),
// while the payment site is down: the failure, which comes before the page is on screen,
// is said in an alert once it is and in the page, and the refresh button the alert names
// shows at the page's top right; a tap on it loads the page once the site is back.
TEST_F(CashierPageTest, ASiteThatIsDownIsToldInThePageAndItsRefreshButtonLoadsAgain) {
    site->fail("http://pay.test/");
    auto page = handTradeToWebCashier();
    ASSERT_TRUE(page);
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u) << "told once the page is on screen";
    EXPECT_EQ(UIAlertView::shownAlerts()[0]->message(), TradeCoinwellWapController::kLoadFailedMessage);
    ASSERT_TRUE(page->failureLabel() && page->pageRefreshButton());
    EXPECT_FALSE(page->failureLabel()->isHidden());
    EXPECT_EQ(page->failureLabel()->text(), TradeCoinwellWapController::kLoadFailedMessage);
    auto button = page->pageRefreshButton();
    EXPECT_FALSE(button->isHidden());
    const CGRect shown = button->convertRectToView(button->bounds(), page->view().get());
    EXPECT_GT(shown.origin.x, page->view()->bounds().size.width / 2) << "at the right";
    EXPECT_LT(shown.origin.y, 20) << "at the top";
    EXPECT_LE(CGRectGetMaxX(shown), page->view()->bounds().size.width);
    UIAlertView::shownAlerts()[0]->pressButtonAtIndex(0);
    settle();
    RenderedView(*window).save("CoinwellCashierDown");

    site->recover();
    const size_t asked = site->requested().size();
    ASSERT_TRUE(UITouchInjector::tap(button));
    runUntilPageIdle(*page);
    EXPECT_GT(site->requested().size(), asked);
    EXPECT_EQ(page->title(), "收银台") << "the cashier loaded";
    EXPECT_TRUE(page->failureLabel()->isHidden());
    EXPECT_TRUE(button->isHidden());
}

// With the marketplace down, the failed 确认付款 replaces the cashier page (no form is left to
// send again), and the refresh button keeps clear of the main screen's notice strip, which
// stays open while the button loads the page again.
TEST_F(CashierPageTest, AFailedPaymentReplacesThePageAndItsRefreshButtonLiesClearOfTheNoticeStrip) {
    auto page = handTradeToWebCashier();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->webView()->isHidden());
    // The main screen's notice strip over the top of the module, as the toolbar container lays
    // it over its content: across the page's top, its close button at the right.
    auto strip = std::make_shared<QDToolbarNoticeView>(
        CGRectMake(0, 0, mainScreen->view()->bounds().size.width, QDToolbarController::kNoticeHeight));
    strip->setNotice("系统将于今晚升级，届时部分功能暂停使用。");
    mainScreen->view()->addSubview(strip);
    window->layoutIfNeeded();

    site->fail("http://pay.test/pay");
    page->webView()->submitForm("/pay", "POST", {{"card", "1"}});
    runUntilPageIdle(*page);
    settle();
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    UIAlertView::shownAlerts()[0]->pressButtonAtIndex(0);
    settle();
    EXPECT_TRUE(page->webView()->isHidden()) << "the cashier page with its 确认付款 is gone";
    EXPECT_FALSE(page->failureLabel()->isHidden());

    auto button = page->pageRefreshButton();
    ASSERT_FALSE(button->isHidden());
    // On the page, as the buyer sees it.
    const CGRect stripOnPage = strip->convertRectToView(strip->bounds(), page->view().get());
    const CGRect buttonOnPage = button->convertRectToView(button->bounds(), page->view().get());
    const CGRect pageBounds = page->view()->bounds();
    ASSERT_TRUE(CGRectIntersectsRect(stripOnPage, pageBounds)) << "the strip lies over the page";
    EXPECT_FALSE(CGRectIntersectsRect(stripOnPage, buttonOnPage)) << "nothing of the strip covers the button";
    EXPECT_GT(buttonOnPage.origin.x, CGRectGetMidX(pageBounds)) << "at the right";
    EXPECT_LT(buttonOnPage.origin.y, CGRectGetMaxY(stripOnPage) + 20) << "just under the strip";
    RenderedView(*window).save("CoinwellCashierFailedUnderNotice");

    site->recover();
    const size_t asked = site->requested().size();
    ASSERT_TRUE(UITouchInjector::tap(button));
    runUntilPageIdle(*page);
    EXPECT_GT(site->requested().size(), asked);
    EXPECT_TRUE(strip->superview()) << "the strip stays open";
    strip->removeFromSuperview();
    EXPECT_FALSE(page->webView()->isHidden());
    EXPECT_TRUE(page->failureLabel()->isHidden());
}

// The page that answers the cashier's form (paid, receipt confirmed) tells the hand-off: the
// trade counts are asked again and the lists reload; a link followed in place is no answer.
TEST_F(CashierPageTest, TheAnswerToTheCashiersFormAsksTheCountsAndReloadsTheLists) {
    auto page = handTradeToWebCashier();
    ASSERT_TRUE(page);
    notes.clear();
    page->webView()->clickLink("/next");
    runUntilPageIdle(*page);
    EXPECT_EQ(mainScreen->countsAsked, 0u);
    EXPECT_EQ(noteCount(QDXCoinwellUtility::kRefreshTradeListNotification), 0u);

    page->webView()->submitForm("/pay", "POST", {{"card", "1"}});
    runUntilPageIdle(*page);
    EXPECT_EQ(mainScreen->countsAsked, 1u);
    ASSERT_EQ(noteCount(QDXCoinwellUtility::kRefreshTradeListNotification), 1u);
    EXPECT_EQ(lastNote(QDXCoinwellUtility::kRefreshTradeListNotification)->objectAs<QDXCoinwellUtility>(), handOff);
}

// A trade whose payment number cannot be asked for (the marketplace is down) is a failure
// like a failed load: said in the page, and refresh asks again.
TEST_F(CashierPageTest, APaymentNumberThatCannotBeAskedForIsToldAndAskedAgain) {
    server.route("/router/rest", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    auto page = show(QDXTradeCoinwellWapController::initWithTradeAction(tradeOf(R"({"tid":77})"), 1));
    ASSERT_TRUE(runUntil([&] { return !openPlatformRequests(TradeCoinwellWapController::kTradeFullInfoMethod).empty() &&
                                      !page->failureLabel()->isHidden(); }));
    main->runUntilIdle();
    EXPECT_EQ(page->failureLabel()->text(), TradeCoinwellWapController::kLoadFailedMessage);
    EXPECT_FALSE(page->pageRefreshButton()->isHidden());
    EXPECT_EQ(UIAlertView::shownAlerts().size(), 1u);
    server.route("/router/rest", [](const TestHTTPRequest&) {
        return TestHTTPResponse::json(
            openPlatformAnswer(TradeCoinwellWapController::kTradeFullInfoMethod, R"({"trade":{"tid":77,"coinwell_no":"C77"}})"));
    });
    page->refreshWebview(nullptr);
    ASSERT_TRUE(runUntil([&] { return page->url().has_value(); }));
    runUntilPageIdle(*page);
    EXPECT_EQ(openPlatformRequests(TradeCoinwellWapController::kTradeFullInfoMethod).size(), 2u);
    EXPECT_EQ(page->url(), VOX::tradePayURL("C77"));
    EXPECT_TRUE(page->failureLabel()->isHidden());
}

// A second tap on the cashier's 确认付款 while the first sending is on its way replaces that
// sending: the replaced load is no failure (no alert, the page stays), and the answer to the
// second tells the hand-off.
TEST_F(CashierPageTest, ASendingReplacedByASecondTapIsNoFailure) {
    site->hold("http://pay.test/held");
    auto page = handTradeToWebCashier();
    ASSERT_TRUE(page);
    ASSERT_TRUE(UIAlertView::shownAlerts().empty());
    auto asked = [&](const std::string& address) {
        auto all = site->requested();
        return std::find(all.begin(), all.end(), address) != all.end();
    };
    page->webView()->stringByEvaluatingJavaScriptFromString(
        "document.body.insertAdjacentHTML('beforeend', '<form id=\"f\" method=\"post\" action=\"/held\">"
        "<input type=\"hidden\" name=\"card\" value=\"1\"><input type=\"submit\" id=\"pay\" value=\"确认付款\"></form>');"
        "document.getElementById('pay').click();");
    ASSERT_TRUE(runUntil([&] { return asked("http://pay.test/held"); }));
    page->webView()->stringByEvaluatingJavaScriptFromString(
        "document.getElementById('f').action = '/paid'; document.getElementById('pay').click();");
    ASSERT_TRUE(runUntil([&] { return asked("http://pay.test/paid") && !page->webView()->isLoading(); }));
    // The engine may tell the replaced sending's end before it starts the second: the page is
    // idle for a moment before the answer comes.
    runUntil([&] {
        return mainScreen->countsAsked > 0 || !UIAlertView::shownAlerts().empty() || !page->failureLabel()->isHidden();
    });
    runUntilPageIdle(*page);
    settle();
    EXPECT_TRUE(UIAlertView::shownAlerts().empty()) << UIAlertView::shownAlerts()[0]->message();
    EXPECT_TRUE(page->failureLabel()->isHidden());
    EXPECT_FALSE(page->webView()->isHidden()) << "the answer shows";
    EXPECT_EQ(page->title(), "收银台");
    EXPECT_EQ(mainScreen->countsAsked, 1u) << "the answer to the sending tells the hand-off";
}

}  // namespace
}  // namespace coinwell_test
