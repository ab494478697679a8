// The main screen following the account: login and logout notifications, the trade badges
// at activation (the loopback server playing the gateway and the activity beacon), the
// cart-web switch and the messaging check code.
#include <gtest/gtest.h>

#include <algorithm>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoriesViewController.h"
#include "Libraries/QDShell/Portal/QDXPortalViewController.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDShell/QDKAPIUserInfoModel.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDShell/Web/QDXCartH5ViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDXNavigationSplitController.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUtility/QDUserHelper.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "MainScreenTestSupport.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/AtomicFileTesting.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/Network/RequestsEnded.h"
#include "Support/QDUI/AppScreenLook.h"
#include "Support/UIKit/ShownAlerts.h"

namespace {

using gateway_test::gatewayAnswer;

constexpr const char* kMainTradeCountsMethod = "com.quenda.client.user.getUserInfo";
const char* const kMainBadgeOrder[] = {
    "waittosend_notification_QDNotificationCountView", "inthreemonth_notification_QDNotificationCountView",
    "waittoconfirm_notification_QDNotificationCountView", "waittobuy_notification_QDNotificationCountView"};

std::string mainTradeCounts(int paid, int success, int confirm, int pay) {
    return gatewayAnswer(R"({"trade":{"hasPaid":")" + std::to_string(paid) + R"(","successBiz":")" +
                         std::to_string(success) + R"(","toConfirmBiz":")" + std::to_string(confirm) +
                         R"(","toPayBiz":")" + std::to_string(pay) + R"("}})");
}

// A screen of the class registered under the name (the stand-in installed for it).
class NamedScreen : public UIViewController {
public:
    explicit NamedScreen(::Class named) : named_(named) {}
    ::Class getClass() const override { return named_; }

private:
    ::Class named_;
};

class MainAccount : public gateway_test::LoopbackGatewayTest {
protected:
    std::unique_ptr<MainStandIns> standIns;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<QDXMainViewController> screen;
    // (badge channel, the count it was given) in the order posted.
    std::vector<std::pair<std::string, std::string>> badges;
    std::vector<std::shared_ptr<NSObject>> badgeObservers;

    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        installAppScreenLook();
        Configuration::setOverride("hosts.mainWebBaseURL", Value(server.url("")));
        Configuration::setOverride("hosts.mobileHomeBaseURL", Value(server.url("")));
        QDNotificationCountView::forgetAllCountsForTesting();
        standIns = std::make_unique<MainStandIns>();
        for (const char* name : kMainBadgeOrder) {
            badgeObservers.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                    badges.emplace_back(n->name(), n->userInfo().objectForKey("newCount").description());
                }));
        }
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        screen = QDXMainViewController::init();
        QDOrientation::setRootViewController(screen);
        window->setRootViewController(screen);
        main->runUntilIdle();
    }
    void TearDown() override {
        for (auto& o : badgeObservers) NSNotificationCenter::defaultCenter()->removeObserver(o);
        window->setRootViewController(nullptr);
        window->setHidden(true);
        screen.reset();
        window.reset();
        main->runUntilIdle();
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        standIns.reset();
        QDNotificationCountView::forgetAllCountsForTesting();
        QDUserHelper::setUserNick("");
        removeAppScreenLook();
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        LoopbackGatewayTest::TearDown();
    }

    void postLogin(const std::string& oldNick, const std::string& nick) {
        NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
            QDXMainViewController::kDidLoginNotification, Value(),
            Value::dictionary({{"oldUserNick", Value(oldNick)}, {"userNick", Value(nick)}}));
    }

    // The session lapses as the session layer ends it: a silent re-login with nothing stored
    // to log in with clears the session and says so. The user was announced at his login.
    void lapse() {
        postLogin("", "buyer");
        QDSession::sharedSession()->reactivateSessionWithoutCheck();
    }

    // The four ways the signed-in account changes; all but the same user's login forget the
    // user's screens and data; a lapsed login keeps the bound microblog accounts (no change of
    // user yet: the next login tells).
    struct AccountChange {
        const char* name;
        std::function<void()> change;
        bool forgets;
        bool forgetsAccounts;
    };
    std::vector<AccountChange> accountChanges() {
        return {
            {"logout",
             [] { NSNotificationCenter::defaultCenter()->postNotificationNameObject(QDXMainViewController::kDidLogoutNotification); },
             true, true},
            {"another user", [this] { postLogin("buyer", "other"); }, true, true},
            {"the same user again", [this] { postLogin("buyer", "buyer"); }, false, false},
            {"the session lapsed", [this] { lapse(); }, true, false},
        };
    }
    // Requests the server saw for the gateway method (or the path).
    size_t requestsFor(const std::string& method) {
        size_t n = 0;
        for (const auto& request : server.requests()) n += request.queryItem("api") == method;
        return n;
    }
    size_t beaconsOf(const std::string& action) {
        size_t n = 0;
        for (const auto& request : server.requests()) n += request.queryItem("clt_act") == action;
        return n;
    }
    // Lets the requests started so far end and then time pass; requests that time passing
    // starts (a screen that appears, a delayed reload) end too.
    void settle() {
        main->runUntilIdle();
        runUntil(test_support::requestsEnded);
        letTimePass();
        runUntil(test_support::requestsEnded);
        main->runUntilIdle();
    }
    std::shared_ptr<UIViewController> content() { return screen->toolbarController()->contentViewController(); }
    void showHistory() {
        screen->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleHistory, false);
        advance(1);  // the toolbar's mark has moved
    }
};

TEST_F(MainAccount, LoginNotifications) {
    serveInTurn(kMainTradeCountsMethod, {mainTradeCounts(1, 2, 3, 4)});
    logIn("sess-1", "sid-1", "buyer");
    const struct {
        const char* oldNick;
        const char* nick;
        size_t requests;
        bool home;
        bool stacksDropped;
    } cases[] = {
        {"", "buyer", 1, false, false},
        {"seller", "buyer", 1, true, true},
        {"buyer", "buyer", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldNick);
        showHistory();
        auto trades = screen->tradeStepNavigationController();
        settle();  // the counts the new side list asks for
        auto badge = QDNotificationCountView::initWithNotifyname(kMainBadgeOrder[0]);
        NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
            kMainBadgeOrder[0], Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(9, 0, false));
        const size_t before = requestsFor(kMainTradeCountsMethod);
        badges.clear();
        postLogin(c.oldNick, c.nick);
        settle();
        EXPECT_EQ(requestsFor(kMainTradeCountsMethod) - before, c.requests);
        EXPECT_EQ(content() == screen->portalNavigationController(), c.home);
        EXPECT_EQ(screen->tradeStepNavigationController() != trades, c.stacksDropped);
        // Every badge is reset before the new user's counts arrive.
        const bool reset = std::count(badges.begin(), badges.end(),
                                      std::pair<std::string, std::string>(kMainBadgeOrder[0], "0")) == 1;
        EXPECT_EQ(reset, c.stacksDropped) << testing::PrintToString(badges);
    }
}

TEST_F(MainAccount, FirstLoginIsCountedOncePerInstallation) {
    logIn();
    postLogin("", "buyer");
    settle();
    postLogin("buyer", "buyer");
    postLogin("", "buyer");
    settle();
    EXPECT_EQ(beaconsOf(QDXMainViewController::kFirstLoginStatistic), 1u);
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(QDXMainViewController::kFirstLoginDefaultsKey));
}

TEST_F(MainAccount, LogoutForgetsTheUserAndDropsThePerUserScreens) {
    logIn();
    QDUserHelper::setUserNick("buyer");
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(Value("buyer"), QDXLoginViewController::kUsernameDefaultsKey);
    defaults->setObjectForKey(Value("secret"), QDXLoginViewController::kPasswordDefaultsKey);
    auto cart = screen->cartNavigationController();
    auto portal = screen->portalNavigationController();
    portal->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    showHistory();
    auto badge = QDNotificationCountView::initWithNotifyname(kMainBadgeOrder[1]);
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kMainBadgeOrder[1], Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(5, 0, false));

    NSNotificationCenter::defaultCenter()->postNotificationNameObject(QDXMainViewController::kDidLogoutNotification);
    settle();
    EXPECT_EQ(defaults->objectForKey(QDXLoginViewController::kUsernameDefaultsKey).description(), "");
    EXPECT_EQ(defaults->objectForKey(QDXLoginViewController::kPasswordDefaultsKey).description(), "");
    EXPECT_EQ(MainTestGate::sessionClears(), 1);
    EXPECT_EQ(QDUserHelper::userNick(), "");
    EXPECT_EQ(QDNotificationCountView::lastCountTextForName(kMainBadgeOrder[1]), "0");
    EXPECT_EQ(content(), portal);
    EXPECT_EQ(portal->viewControllers().size(), 1u);
    EXPECT_NE(screen->cartNavigationController(), cart);
    EXPECT_EQ(MainTestHolloUser::logouts(), 1);
}

// A logout whose stored login the keychain could not give up is told what that means; one that
// could, is not.
TEST_F(MainAccount, ALogoutThatCannotClearTheStoredLoginIsTold) {
    for (bool clearable : {true, false}) {
        SCOPED_TRACE(clearable ? "cleared" : "kept");
        UIAlertView::resetForTesting();
        MainTestGate::sessionClearable() = clearable;
        logIn();
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(QDXMainViewController::kDidLogoutNotification);
        settle();
        MainTestGate::sessionClearable() = true;
        auto alert = alert_test::lastShownAlert();
        if (clearable) {
            EXPECT_FALSE(alert);
            continue;
        }
        ASSERT_TRUE(alert);
        // What follows and what to do: the next start signs him in unless he logs out again.
        EXPECT_EQ(alert->message(), "退出登录时无法清除保存的登录信息，下次启动时仍将自动登录此账号。请清理设备存储空间后再次退出登录");
        alert_test::pressAlertButton(alert, QDXMainViewController::kLoginNotClearedButton);
        settle();
        EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    }
}

// Where nothing can be written, the stored login is set aside at the start and the person is told
// before anyone is signed in; where a removal could still last, the stored login is restored untold.
TEST_F(MainAccount, AStoredLoginSetAsideAtTheStartIsTold) {
    struct LiftRefusal {
        ~LiftRefusal() { AtomicFileTesting::setRefusal(nullptr); }
    } lift;
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "nothing can be written");
        AtomicFileTesting::setRefusal(nullptr);
        QDSDKStoreUsername("buyer");
        QDSDKStoreAutoLoginToken("auto-0");
        for (const char* account : {"qdsdk_wap_session", "qdsdk_vox_session"})
            Keychain::setPasswordForAccountService("s-0", account, QDSession::kKeychainService);
        if (!writable)
            AtomicFileTesting::setRefusal([](std::string_view, const std::string& path) {
                return path == Keychain::storePath() || path == Keychain::deletionRecordPath();
            });
        home.relaunch();
        UIAlertView::resetForTesting();
        auto started = QDXMainViewController::init();
        EXPECT_EQ(QDSession::sharedSession()->isLoggedIn(), writable);
        auto alert = alert_test::lastShownAlert();
        if (writable) {
            EXPECT_FALSE(alert);
            continue;
        }
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), QDXMainViewController::kStoredLoginRefusedText);
        EXPECT_FALSE(QDSDKStoredAutoLoginToken());
        alert_test::pressAlertButton(alert, QDXMainViewController::kLoginNotClearedButton);
        settle();
        EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    }
}

// Screens of the previous user left on the stacks a logout keeps: an item page with its SKU
// panel and the user's order form on its own step panels, on the item search's stack; a shop page and the user's address book on the shop search's stack, and the parked flight
// order form with its stored passengers. A logout, or another user's login, takes every
// stack holding one back to its root; the same user's login leaves them.
TEST_F(MainAccount, LogoutAndAnotherUserCloseTheScreensOfTheUsersData) {
    auto named = [](const char* name) { return std::make_shared<NamedScreen>(NSClassFromString(name)); };
    for (const auto& c : accountChanges()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        logIn();
        auto items = screen->itemSearchNavigationController();
        auto itemPage = QDStepNavigationController::initWithRootViewController(named("QDXItemDetailTabBarController"));
        items->pushViewControllerWithTransitionStyle(itemPage, QDTransitionStyleNone);
        itemPage->pushViewControllerAnimated(named("QDXKapiItemBuyController"), false);
        itemPage->pushViewControllerAnimated(named("QDXCreateOrderSplitViewController"), false);
        auto shops = screen->shopSearchNavigationController();
        shops->pushViewControllerWithTransitionStyle(named("QDShopSplitViewController"), QDTransitionStyleNone);
        shops->pushViewControllerWithTransitionStyle(named("QDXAddressViewController"), QDTransitionStyleNone);
        auto flight = QDStepNavigationController::initWithRootViewController(named("QDFlightFillOrderViewController"));
        flight->pushViewControllerAnimated(named("QDFlightSelectPassgenerController"), false);
        screen->setTripTradeController(flight);
        settle();
        ASSERT_EQ(items->viewControllers().size(), 2u);
        ASSERT_EQ(itemPage->viewControllers().size(), 3u);
        ASSERT_EQ(shops->viewControllers().size(), 3u);
        ASSERT_EQ(flight->viewControllers().size(), 2u);

        c.change();
        settle();
        const bool closed = c.forgets;
        EXPECT_EQ(items->viewControllers().size(), closed ? 1u : 2u) << "the item page, its SKU panel and order form";
        EXPECT_EQ(shops->viewControllers().size(), closed ? 1u : 3u) << "the shop page and the address book";
        EXPECT_EQ(flight->viewControllers().size(), closed ? 1u : 2u) << "the stored passengers";
    }
}

// A screen opened from home sits on the home stack inside the portal's content: a logout
// or another user's login brings the portal back to its root, the same user's login leaves it.
TEST_F(MainAccount, LogoutAndAnotherUserBringThePortalBackToItsRoot) {
    for (const auto& c : accountChanges()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        logIn();
        QDUserHelper::setUserNick("buyer");
        screen->gotoModulePageWithTypeAnimated(QDXMainViewController::kModulePortal, false);
        settle();
        auto portal = screen->portalViewController();
        ASSERT_TRUE(portal->contentViewController()) << "the portal shows its content";
        auto home = std::dynamic_pointer_cast<QDNavigationController>(portal->homeContainerController());
        ASSERT_TRUE(home) << "the home stack";
        home->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
        screen->portalNavigationController()->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(),
                                                                                    QDTransitionStyleNone);
        showHistory();
        settle();
        ASSERT_EQ(home->viewControllers().size(), 2u);

        c.change();
        settle();
        EXPECT_EQ(home->viewControllers().size(), c.forgets ? 1u : 2u) << "the screen opened from home";
        EXPECT_EQ(screen->portalNavigationController()->viewControllers().size(), c.forgets ? 1u : 2u);
        if (c.forgets) EXPECT_EQ(content(), screen->portalNavigationController()) << "home shows";
    }
}

// A category the user opened keeps its stack on the featured categories page, with the user's
// order form on it, while another module shows. A logout or another user's login brings home
// back and drops every kept stack: the category opens anew at its root. The same user's login
// keeps it.
TEST_F(MainAccount, LogoutAndAnotherUserDropTheCategoryStacksThePortalKept) {
    const Value category = Value::dictionary(
        {{QDXFeaturedCategoriesViewController::kCategoryIdKey, Value("1")},
         {QDXFeaturedCategoriesViewController::kCategoryURLKey, Value("controller://QDXUserInfoViewController")}});
    for (const auto& c : accountChanges()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        logIn();
        QDUserHelper::setUserNick("buyer");
        screen->gotoModulePageWithTypeAnimated(QDXMainViewController::kModulePortal, false);
        settle();
        auto portal = screen->portalViewController();
        auto split = std::dynamic_pointer_cast<QDSplitViewController>(portal->contentViewController());
        ASSERT_TRUE(split) << "the portal shows its split";
        std::shared_ptr<QDXFeaturedCategoriesViewController> page;
        for (const auto& held : split->viewControllers())
            if (auto stack = std::dynamic_pointer_cast<QDNavigationController>(held); stack && !page)
                page = std::dynamic_pointer_cast<QDXFeaturedCategoriesViewController>(stack->viewControllers().front());
        ASSERT_TRUE(page) << "the featured categories page";
        page->navigateToCategory(category);
        ASSERT_EQ(page->categoryNavigationControllers().count("1"), 1u);
        auto kept = page->categoryNavigationControllers().at("1");
        EXPECT_EQ(split->detailViewController(), kept) << "the category shows";
        kept->pushViewControllerWithTransitionStyle(
            std::make_shared<NamedScreen>(NSClassFromString("QDXCreateOrderSplitViewController")), QDTransitionStyleNone);
        showHistory();  // the user leaves home with the category showing
        settle();
        ASSERT_EQ(kept->viewControllers().size(), 2u);

        c.change();
        settle();
        EXPECT_EQ(page->categoryNavigationControllers().empty(), c.forgets);
        if (c.forgets) EXPECT_EQ(split->detailViewController(), portal->homeContainerController()) << "home shows";
        if (!c.forgets) {
            EXPECT_EQ(page->categoryNavigationControllers().at("1"), kept);
            EXPECT_EQ(kept->viewControllers().size(), 2u) << "the same user's order form stays";
            continue;
        }
        page->navigateToCategory(category);
        ASSERT_EQ(page->categoryNavigationControllers().count("1"), 1u);
        auto shown = page->categoryNavigationControllers().at("1");
        EXPECT_NE(shown, kept) << "built anew";
        EXPECT_EQ(shown->viewControllers().size(), 1u) << "the category at its root";
        EXPECT_EQ(split->detailViewController(), shown);
    }
}

// A logout or another user's login empties the search field (no searched look of the last
// query stays), logs every bound microblog account out through the sharing registry and logs
// the messaging user out (the last user's chats, drafts and name must not reach the next
// person); the same user's login keeps all three.
TEST_F(MainAccount, LogoutAndAnotherUserForgetTheSearchTheSharingAccountsAndMessaging) {
    for (const auto& c : accountChanges()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        logIn();
        auto bar = screen->searchBar();
        bar->searchField()->setText("连衣裙");
        bar->setSearchBarStatus(QDXSearchBar::kSearchedStatus);
        showHistory();
        settle();

        c.change();
        settle();
        EXPECT_EQ(bar->searchedString(), c.forgets ? "" : "连衣裙");
        EXPECT_EQ(bar->searchBarStatus(), c.forgets ? QDXSearchBar::kNormalStatus : QDXSearchBar::kSearchedStatus);
        EXPECT_EQ(MainTestSharingRegistry::logoutsOfAll(), c.forgetsAccounts ? 1 : 0);
        EXPECT_EQ(MainTestHolloUser::logouts(), c.forgets ? 1 : 0);
    }
}

// The session layer ending the session by itself (a silent log-in refused) leaves nobody
// logged in: the last user's counts go from the toolbar as at a logout. A report that comes
// after a new login has nothing to clear.
TEST_F(MainAccount, ASessionEndedWithoutANewUserResetsTheBadges) {
    for (const bool loggedInAgain : {false, true}) {
        SCOPED_TRACE(loggedInAgain ? "a new login before the report" : "nobody logged in");
        TearDown();
        SetUp();
        if (loggedInAgain) logIn();
        auto cart = QDNotificationCountView::initWithNotifyname("cart_notification_QDNotificationCountView");
        auto waiting = QDNotificationCountView::initWithNotifyname(kMainBadgeOrder[0]);
        for (const char* name : {"cart_notification_QDNotificationCountView", kMainBadgeOrder[0]})
            NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
                name, Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(2, 0, false));
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kQDNotificationUserLoggedOut);
        settle();
        const char* expected = loggedInAgain ? "2" : "0";
        EXPECT_EQ(QDNotificationCountView::lastCountTextForName("cart_notification_QDNotificationCountView"), expected);
        EXPECT_EQ(QDNotificationCountView::lastCountTextForName(kMainBadgeOrder[0]), expected);
        EXPECT_EQ(cart->isHidden(), !loggedInAgain);
    }
}

// A silent re-login that could not mend the session leaves nobody logged in: the last user's
// per-user screens go as at a logout, home shows, and the person is told once, with the login
// panel; the remembered login and the stored nick stay for the next login. The same user
// logging in again finds his counts.
TEST_F(MainAccount, ALapsedSessionForgetsTheUsersScreensAndTellsOnceWithTheLoginPanel) {
    logIn();
    QDUserHelper::setUserNick("buyer");
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(Value("buyer"), QDXLoginViewController::kUsernameDefaultsKey);
    postLogin("buyer", "buyer");
    settle();
    auto cart = screen->cartNavigationController();
    auto trades = screen->tradeStepNavigationController();
    auto info = screen->myInfoStepNavigationController();
    screen->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleTradesToConfirm, false);
    mainAnswerLogins(true);
    settle();
    ASSERT_EQ(content(), screen->tradeStepNavigationController()) << "the trades show";
    auto badge = QDNotificationCountView::initWithNotifyname(kMainBadgeOrder[2]);
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kMainBadgeOrder[2], Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(2, 0, false));
    UIAlertView::resetForTesting();

    QDSession::sharedSession()->reactivateSessionWithoutCheck();  // nothing stored: the session lapses
    settle();
    EXPECT_EQ(content(), screen->portalNavigationController()) << "home shows";
    EXPECT_NE(screen->cartNavigationController(), cart);
    EXPECT_NE(screen->tradeStepNavigationController(), trades);
    EXPECT_NE(screen->myInfoStepNavigationController(), info);
    EXPECT_EQ(QDNotificationCountView::lastCountTextForName(kMainBadgeOrder[2]), "0");
    EXPECT_EQ(MainTestHolloUser::logouts(), 1) << "the last user's messaging";
    EXPECT_EQ(MainTestSharingRegistry::logoutsOfAll(), 0);
    EXPECT_EQ(QDUserHelper::userNick(), "buyer") << "the next login tells a change of user";
    EXPECT_EQ(defaults->objectForKey(QDXLoginViewController::kUsernameDefaultsKey).description(), "buyer");
    ASSERT_EQ(MainTestGate::logins().size(), 1u) << "the login panel";
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->title(), QDXMainViewController::kSessionLapsedTitle);
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->message(), QDXMainViewController::kSessionLapsedMessage);

    // Told once: the next request failing with "27" ends nothing more.
    QDSession::sharedSession()->reactivateSessionWithoutCheck();
    settle();
    EXPECT_EQ(MainTestGate::logins().size(), 1u);
    EXPECT_EQ(UIAlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(MainTestHolloUser::logouts(), 1);

    // The same user logs in again on the panel: his counts come back.
    serveInTurn(kMainTradeCountsMethod, {mainTradeCounts(0, 0, 2, 0)});
    const size_t asked = requestsFor(kMainTradeCountsMethod);
    logIn();
    postLogin("buyer", "buyer");
    settle();
    EXPECT_EQ(requestsFor(kMainTradeCountsMethod), asked + 1);
    EXPECT_EQ(QDNotificationCountView::lastCountTextForName(kMainBadgeOrder[2]), "2");
    UIAlertView::resetForTesting();
}

// The lapse comes while a payment shows (the kit refused it for the lapsed login and the list
// behind it reloaded) and while a panel slides: the payment cannot go on, so home shows past
// the payment guard, and the login panel opens once the slot is still.
TEST_F(MainAccount, ALapseDuringAPaymentShowsHomeAndTheLoginPanelOnceTheToolbarIsStill) {
    logIn();
    postLogin("", "buyer");
    screen->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleTradesToPay, false);
    mainAnswerLogins(true);
    settle();
    ASSERT_EQ(content(), screen->tradeStepNavigationController());
    auto panel = std::make_shared<UIViewController>();
    screen->toolbarController()->presentEmbedModalViewControllerTypeWithHeightAnimated(panel, QDEmbedModalTypeFlashOnTap,
                                                                                       188, false);
    settle();
    screen->toolbarController()->dismissEmbedModalViewControllerAnimatedCompletion(true, nullptr);
    ASSERT_TRUE(screen->toolbarController()->embedAnimating());
    MainTestGuard::paying() = true;
    UIAlertView::resetForTesting();

    QDSession::sharedSession()->reactivateSessionWithoutCheck();
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u) << "told at once";
    EXPECT_TRUE(MainTestGate::logins().empty()) << "no panel while the slot slides";
    advance(QDToolbarController::kEmbedSlideDuration * 2);
    settle();
    EXPECT_EQ(content(), screen->portalNavigationController()) << "home shows";
    EXPECT_EQ(MainTestGate::logins().size(), 1u) << "the login panel";
    EXPECT_TRUE(MainTestGuard::questions().empty()) << "nothing asked about the dead payment";
    MainTestGuard::paying() = false;
    UIAlertView::resetForTesting();
}

// The payment kit's identity check holds the toolbar's slot when the lapse is told: the login
// panel comes once the panel has gone, however long it stays.
TEST_F(MainAccount, ALapseWhileAnotherPanelHoldsTheSlotAsksForTheLoginOnceItHasGone) {
    logIn();
    postLogin("", "buyer");
    mainAnswerLogins(true);
    settle();
    auto panel = std::make_shared<UIViewController>();
    screen->toolbarController()->presentEmbedModalViewControllerTypeWithHeightAnimated(panel, QDEmbedModalTypeFlashOnTap,
                                                                                       188, false);
    settle();
    UIAlertView::resetForTesting();

    ASSERT_EQ(screen->toolbarController()->embedModalViewController(), panel);
    ASSERT_TRUE(MainTestGate::logins().empty());
    QDSession::sharedSession()->reactivateSessionWithoutCheck();
    EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u) << "told at once";
    EXPECT_EQ(screen->toolbarController()->embedModalViewController(), panel);
    advance(QDToolbarController::kEmbedSlideDuration * 5);
    settle();
    EXPECT_EQ(content(), screen->portalNavigationController()) << "home shows";
    EXPECT_TRUE(MainTestGate::logins().empty()) << "no login panel while the kit's panel is up";
    screen->toolbarController()->dismissEmbedModalViewControllerAnimatedCompletion(false, nullptr);
    advance(QDToolbarController::kEmbedSlideDuration * 2);
    settle();
    EXPECT_EQ(MainTestGate::logins().size(), 1u) << "the login panel, once the slot is free";
    advance(QDToolbarController::kEmbedSlideDuration * 4);
    settle();
    EXPECT_EQ(MainTestGate::logins().size(), 1u) << "asked once";
    UIAlertView::resetForTesting();
}

// A lapse reported after a new login, or while nobody was logged in, ends and tells nothing.
TEST_F(MainAccount, ALapseReportWithoutTheUsersScreensChangesNothing) {
    for (const bool loggedInAgain : {false, true}) {
        SCOPED_TRACE(loggedInAgain ? "a new login before the report" : "nobody was logged in");
        TearDown();
        SetUp();
        UIAlertView::resetForTesting();
        if (loggedInAgain) {
            logIn();
            postLogin("", "buyer");
            settle();
        }
        auto cart = screen->cartNavigationController();
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kQDNotificationUserSessionLapsed);
        settle();
        EXPECT_EQ(screen->cartNavigationController(), cart);
        EXPECT_TRUE(MainTestGate::logins().empty());
        EXPECT_TRUE(UIAlertView::shownAlerts().empty());
        EXPECT_EQ(MainTestHolloUser::logouts(), 0);
    }
}

TEST_F(MainAccount, ActivationPostsTheFourCountsInOrderWhileLoggedIn) {
    serveInTurn(kMainTradeCountsMethod, {mainTradeCounts(3, 0, 1, 0)});
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(UIApplicationDidBecomeActiveNotification);
    settle();
    EXPECT_EQ(requestsFor(kMainTradeCountsMethod), 0u);
    EXPECT_TRUE(badges.empty());

    logIn();
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(UIApplicationDidBecomeActiveNotification);
    settle();
    EXPECT_EQ(requestsFor(kMainTradeCountsMethod), 1u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {kMainBadgeOrder[0], "3"}, {kMainBadgeOrder[1], "0"}, {kMainBadgeOrder[2], "1"}, {kMainBadgeOrder[3], "0"}};
    EXPECT_EQ(badges, expected);
}

// The trades' side list made after an order was created (the payment hand-off opens it) shows the
// counts as they are now: the counts are asked again, and the list's own count is never put back
// to the count of an answer from before the order.
TEST_F(MainAccount, TheTradeSideListMadeAfterAnOrderShowsTheCountsOfNow) {
    logIn();
    auto badge = QDNotificationCountView::initWithNotifyname(kMainBadgeOrder[3]);
    serveInTurn(kMainTradeCountsMethod, {mainTradeCounts(0, 0, 0, 0)});
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(UIApplicationDidBecomeActiveNotification);
    settle();
    ASSERT_EQ(requestsFor(kMainTradeCountsMethod), 1u);
    EXPECT_EQ(QDNotificationCountView::lastCountTextForName(kMainBadgeOrder[3]), "0");

    // An order waits for payment; its list, opened by the hand-off, posts its count first.
    serveInTurn(kMainTradeCountsMethod, {mainTradeCounts(0, 0, 0, 1)});
    screen->tradeStepNavigationController();
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kMainBadgeOrder[3], Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(1, 0, false));
    settle();
    EXPECT_EQ(requestsFor(kMainTradeCountsMethod), 2u);
    EXPECT_EQ(QDNotificationCountView::lastCountTextForName(kMainBadgeOrder[3]), "1");
    EXPECT_EQ(badges.back(), std::make_pair(std::string(kMainBadgeOrder[3]), std::string("1")));
}

TEST_F(MainAccount, LateAnswerOfAReplacedModelChangesNothing) {
    logIn();
    auto gate = serveHeld(kMainTradeCountsMethod, mainTradeCounts(7, 7, 7, 7));
    screen->refreshMyQuendaWhenActive(nullptr);
    auto first = screen->userInfoModel();
    ASSERT_TRUE(runUntil([this] { return requestsFor(kMainTradeCountsMethod) == 1; }));
    serveInTurn(kMainTradeCountsMethod, {mainTradeCounts(1, 1, 1, 1)});
    screen->refreshMyQuendaWhenActive(nullptr);
    ASSERT_TRUE(runUntil([this] { return badges.size() == 4; }));
    gate->open();
    settle();
    EXPECT_EQ(badges.size(), 4u);
    EXPECT_NE(screen->userInfoModel(), first);
    for (const auto& [name, count] : badges) EXPECT_EQ(count, "1") << name;
}

TEST_F(MainAccount, CartSwitchChangeRebuildsTheCartOnItsNextSelection) {
    logIn();
    screen->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleCart, false);
    mainAnswerLogins(true);
    main->runUntilIdle();
    auto nativeCart = screen->cartNavigationController();
    showHistory();
    QDPrefsHelper::setCartH5Enabled(true);
    main->runUntilIdle();
    EXPECT_EQ(content(), screen->historyNavigationController());
    screen->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleCart, false);
    mainAnswerLogins(true);
    main->runUntilIdle();
    EXPECT_NE(screen->cartNavigationController(), nativeCart);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXCartH5ViewController>(
        screen->cartStepNavigationController()->rootViewController()));
    EXPECT_EQ(content(), screen->cartNavigationController());
}

TEST_F(MainAccount, CheckCodeIsPresentedAsAFormSheet) {
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(
        QDXMainViewController::kNeedAuthCodeNotification,
        Value::dictionary({{QDXMainViewController::kAuthCodeURLKey, Value("https://check.quenda.test/code.jpg")}}));
    settle();
    auto sheet = std::dynamic_pointer_cast<UINavigationController>(screen->modalViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->modalPresentationStyle(), UIModalPresentationFormSheet);
    auto check = std::dynamic_pointer_cast<MainTestScreen>(sheet->viewControllers().front());
    ASSERT_TRUE(check);
    EXPECT_EQ(check->madeWith, "https://check.quenda.test/code.jpg");
}

}  // namespace
