// The change-of-user road: demo opens an item from the home page's discounts and makes it a
// favourite (the login gate asks first), then logs out by way of My information. tester,
// who has bought before (an order on its way, one received, and one of 远方食铺, which
// ships only two hours after the payment), logs in: the trade badges carry his counts
// before any trade list is opened, home shows the portal's root, and the same item's page
// shows no heart of demo's. He reminds the seller of the order still waiting to ship.
//
// The second walk: demo binds his Sina account on My information, searches, and opens an
// order form for an item of the 女装 category; he logs out and tester logs in: no account is
// bound, the search field is empty, and 女装 opens at its root with nothing of demo's.
//
// The third walk changes user without a logout: demo, who has two orders on their way, makes
// the item a favourite and chats with the seller of a dress he searched for; then his session lapses (the marketplace
// forgets it). 交易管理 finds it gone and the silent log-in is refused: nobody is logged in,
// and the person is told so over the login panel, which remembers demo; tester
// logs in there. Every module is tester's as after a logout: his badges, home at its root, the
// item without demo's heart, and messaging: tester's (empty) recent chats, a chat with the
// dress's seller without demo's words, and what he sends goes out as tester.
#include "ChatRoadTest.h"
#include "RoadFinders.h"

#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/Portal/QDXHomeViewController.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoriesViewController.h"
#include "Libraries/QDShell/Portal/QDXPortalViewController.h"
#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYOAuthView.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDXScreens/Account/QDShareItemCell.h"
#include "Libraries/QDXScreens/Account/QDXTradeListViewController.h"
#include "Libraries/QDXScreens/Account/QDXUserInfoViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Libraries/QDXScreens/Order/Screen/QDXCreateOrderSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Views/StyledButton.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"

namespace {

constexpr const char* kChangeItem = "1000000074";  // 轻薄针织开衫 女装2号, among the home page's discounts
constexpr const char* kChangeItemTitle = "轻薄针织开衫 女装2号";
constexpr const char* kChangeSecondUser = "tester";
constexpr const char* kChangeSecondPassword = "tester99";
constexpr const char* kChangeShippedItem = "1000000111";   // 新款风衣 女装3号
constexpr const char* kChangeReceivedItem = "1000000148";  // 精选半身裙 女装4号
constexpr const char* kChangeLaterItem = "1000001813";     // 春季坚果礼盒 零食1号, of 远方食铺
constexpr const char* kChangeLaterTitle = "春季坚果礼盒 零食1号";
constexpr const char* kChangeRemindTitle = "提醒卖家发货";
constexpr const char* kChangeRemindMethod = "com.quenda.kapi.trade.notifyDelivery";
constexpr const char* kChangeCategory = "女装";
constexpr const char* kChangeCategoryItemTitle = "新款风衣 女装3号";  // no SKUs: 立即购买 goes straight to the form
constexpr const char* kChangeKeyword = "连衣裙";
constexpr const char* kChangeKeywordResult = "简约连衣裙 女装1号";
constexpr const char* kChangeSina = "RLYSina";
constexpr const char* kChangeWebLoginHeading = "授权奎达分享";

constexpr const char* kChangeDemoAsks = "这件开衫有白色的吗？";
constexpr const char* kChangeTesterAsks = "请问开衫什么时候发货？";
constexpr const char* kChangeNoRecentChats = "无最近联系人";

class AccountChangeRoad : public road_test::ChatRoadTest {
protected:
    std::string laterTid;

    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        // What tester bought before this launch.
        for (auto [item, received] : {std::pair{kChangeShippedItem, false}, std::pair{kChangeReceivedItem, true}}) {
            auto placed = market->placeEarlierOrder(kChangeSecondUser, item, received);
            ASSERT_TRUE(placed) << placed.error()->localizedDescription();
        }
        auto later = market->placeEarlierOrder(kChangeSecondUser, kChangeLaterItem, false);
        ASSERT_TRUE(later) << later.error()->localizedDescription();
        laterTid = *later;
    }

    // The home page scrolled until the row with the title shows.
    void scrollHomeToRow(const std::string& title) {
        auto home = onMainScreen<QDXHomeViewController>();
        ASSERT_TRUE(home && home->tableView());
        auto table = home->tableView();
        ASSERT_TRUE(waitUntil([&] { return table->numberOfSections() > 2; })) << "the home page loaded";
        for (int64_t section = 0; section < table->numberOfSections() && !showsText(title); ++section) {
            for (int64_t row = 0; row < table->numberOfRowsInSection(section) && !showsText(title); ++row) {
                table->scrollRectToVisibleAnimated(table->rectForRowAtIndexPath(NSIndexPath(section, row)), false);
                table->layoutIfNeeded();
            }
        }
        ASSERT_TRUE(waitForText(title)) << "the row on the home page";
    }
    // The item page of the road's item, loaded.
    std::shared_ptr<QDXItemDetailTabBarController> itemPage() const {
        auto page = onMainScreen<QDXItemDetailTabBarController>();
        return page && page->itemId() == kChangeItem ? page : nullptr;
    }
    // The portal's home stack (the detail of its split content).
    std::shared_ptr<QDNavigationController> homeStack() const {
        auto portal = mainScreen()->portalViewController();
        return portal ? std::dynamic_pointer_cast<QDNavigationController>(portal->homeContainerController()) : nullptr;
    }
    void openItemFromHome() {
        scrollHomeToRow(kChangeItemTitle);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tap(kChangeItemTitle));
        ASSERT_TRUE(waitUntil([&] {
            auto page = itemPage();
            return page && page->detailHeaderView() && page->detailHeaderView()->actionSegmentControl();
        })) << "the item page";
        ASSERT_TRUE(waitForText("立即购买"));
        auto home = homeStack();
        ASSERT_TRUE(home);
        EXPECT_GT(home->viewControllers().size(), 1u) << "the item page on the home stack";
    }
    // The featured categories page of the portal, and the stack it keeps for the selected category.
    std::shared_ptr<QDXFeaturedCategoriesViewController> categoriesPage() const {
        return onMainScreen<QDXFeaturedCategoriesViewController>();
    }
    std::shared_ptr<QDNavigationController> selectedCategoryStack() const {
        auto page = categoriesPage();
        if (!page || !page->currentSelectedCategoryId()) return nullptr;
        auto found = page->categoryNavigationControllers().find(*page->currentSelectedCategoryId());
        return found == page->categoryNavigationControllers().end() ? nullptr : found->second;
    }
    // The featured categories page's row whose title is the name (the page draws its titles
    // with styled buttons, which are no text views).
    std::shared_ptr<UITableViewCell> categoryRow(const std::string& name) const {
        auto page = categoriesPage();
        if (!page || !page->isViewLoaded() || !page->tableView()) return nullptr;
        for (const auto& cell : page->tableView()->visibleCells())
            for (const auto& title : road_test::shownViewsOf<StyledButton>(cell))
                if (title->currentTitle() == name) return cell;
        return nullptr;
    }
    // The item opened from home as tester: its favourite asked for him, no heart of demo's.
    void openItemWithoutDemosHeart() {
        const size_t checks = gatewayCalls("kapi.favorite.checkUserCollect").size();
        openItemFromHome();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitUntil([&] { return gatewayCalls("kapi.favorite.checkUserCollect").size() > checks; }))
            << "the favourite asked for tester";
        EXPECT_FALSE(itemPage()->detailHeaderView()->isFaved()) << "no heart of demo's";
        EXPECT_FALSE(itemPage()->isItemFavrited());
    }
    // Home, then the category on the featured categories page, its items loaded.
    void openCategoryFromHome() {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        ASSERT_TRUE(waitUntil([&] { return categoryRow(kChangeCategory) != nullptr; })) << "the featured categories";
        ASSERT_TRUE(tapView(categoryRow(kChangeCategory)));
        ASSERT_TRUE(waitUntil([&] { return selectedCategoryStack() != nullptr; })) << "the category's stack";
        ASSERT_TRUE(waitForText(kChangeCategoryItemTitle)) << "the category's items";
    }
    // The Sina button of My information's share row.
    std::shared_ptr<UIButton> sinaButton() const {
        auto cells = road_test::shownViewsOnScreen<QDShareItemCell>();
        return cells.empty() ? nullptr : cells.front()->sinaBtn();
    }
    // The microblog's web login, with its page loaded and showing the text.
    bool webLoginShows(const std::string& text) const {
        auto login = onMainScreen<RLYOAuthView>();
        auto web = login ? login->webView() : nullptr;
        return web && !web->isLoading() && web->pageHTML().find(text) != std::string::npos;
    }
    static bool sinaBound() {
        auto services = RLY::authorizedService();
        return RLY::getAuthValueForKeyForSharer("accessKey", kChangeSina).has_value() ||
               (services && services->count(kChangeSina));
    }
    bool tapHeart() {
        auto page = itemPage();
        if (!page) return false;
        auto buttons = page->detailHeaderView()->actionSegmentControl()->buttons();
        return buttons.size() > size_t(QDXItemDetailHeaderView::kActionFavourite) &&
               tapView(buttons[QDXItemDetailHeaderView::kActionFavourite]);
    }
    // The last count posted on a badge channel ("" before any).
    std::string badge(const char* channel) const {
        auto found = badges.find(channel);
        return found == badges.end() ? std::string() : found->second;
    }
    // The four trade badges, in the order the main screen posts them.
    std::vector<std::string> tradeBadges() const {
        return {badge("waittosend_notification_QDNotificationCountView"),
                badge("inthreemonth_notification_QDNotificationCountView"),
                badge("waittoconfirm_notification_QDNotificationCountView"),
                badge("waittobuy_notification_QDNotificationCountView")};
    }
    std::shared_ptr<QDXLoginViewController> loginPanel() const {
        return std::dynamic_pointer_cast<QDXLoginViewController>(
            mainScreen()->toolbarController()->embedModalViewController());
    }
    // The seller of the item on the page (its detail loaded).
    std::string sellerOfTheItem() const {
        auto page = itemPageWithChatIcon();
        return page && page->itemDetailModel()->seller ? page->itemDetailModel()->seller->nick.value_or("") : std::string();
    }
    std::map<std::string, std::string> badges;
    std::vector<std::shared_ptr<NSObject>> badgeObservers;
    void TearDown() override {
        for (auto& observer : badgeObservers) NSNotificationCenter::defaultCenter()->removeObserver(observer);
        RoadTest::TearDown();
    }
    void watchBadges() {
        for (const char* channel :
             {"waittosend_notification_QDNotificationCountView", "waittoconfirm_notification_QDNotificationCountView",
              "inthreemonth_notification_QDNotificationCountView", "waittobuy_notification_QDNotificationCountView"})
            badgeObservers.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                channel, Value(), [this, channel](const std::shared_ptr<NSNotification>& note) {
                    badges[channel] = note->userInfo().objectForKey("newCount").description();
                }));
    }
};

}  // namespace

TEST_F(AccountChangeRoad, LogoutAndAnotherUser) {
    setRoad("account-change");
    startUp();
    closeNotice();
    step("item-from-home", [&] { openItemFromHome(); });
    step("favourite-gate", [&] {
        ASSERT_TRUE(tapHeart());
        ASSERT_TRUE(waitForText(kLoginButtonTitle)) << "the login screen";
    });
    step("favourite-as-demo", [&] {
        logInOnLoginScreen();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitForText("添加收藏成功"));
        EXPECT_TRUE(waitUntil([&] { return itemPage() && itemPage()->detailHeaderView()->isFaved(); })) << "the heart";
        // The confirmation goes first (it takes the touches while it shows).
        ASSERT_TRUE(waitUntil([&] { return !showsText("添加收藏成功"); }));
    });
    step("log-out", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMyInfoIndex));
        ASSERT_NO_FATAL_FAILURE(logOutOnMyInformation());
    });
    step("home-at-its-root", [&] {
        ASSERT_TRUE(waitUntil([&] {
            return mainScreen()->toolbarController()->contentViewController() == mainScreen()->portalNavigationController();
        })) << "home shows";
        ASSERT_TRUE(waitForText(LocalMarketplace::kModulesSectionTitle)) << "the home page";
        EXPECT_EQ(mainScreen()->portalNavigationController()->viewControllers().size(), 1u);
        ASSERT_TRUE(homeStack());
        EXPECT_EQ(homeStack()->viewControllers().size(), 1u) << "no item page left on home";
        EXPECT_FALSE(itemPage());
    });
    const size_t countsAsked = gatewayCalls("com.quenda.client.user.getUserInfo").size();
    watchBadges();
    if (!logInFromToolbar(QDXMainViewController::kMyInfoIndex, kChangeSecondUser, kChangeSecondPassword)) return;
    step("badges-after-login", [&] {
        // Before any trade list opens: the counts the user information answered.
        ASSERT_TRUE(waitUntil([&] { return gatewayCalls("com.quenda.client.user.getUserInfo").size() > countsAsked; }));
        EXPECT_TRUE(waitUntil([&] {
            return badge("waittosend_notification_QDNotificationCountView") == "1" &&
                   badge("waittoconfirm_notification_QDNotificationCountView") == "1" &&
                   badge("inthreemonth_notification_QDNotificationCountView") == "1";
        })) << "waiting for the seller " << badge("waittosend_notification_QDNotificationCountView")
            << ", for receipt " << badge("waittoconfirm_notification_QDNotificationCountView") << ", finished "
            << badge("inthreemonth_notification_QDNotificationCountView");
        EXPECT_EQ(badge("waittobuy_notification_QDNotificationCountView"), "0");
        EXPECT_TRUE(openPlatformCalls("quenda.trades.bought.get").empty()) << "no trade list asked for";
    });
    step("home-for-the-new-user", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        ASSERT_TRUE(waitForText(LocalMarketplace::kModulesSectionTitle)) << "the portal's root";
        EXPECT_FALSE(itemPage());
    });
    step("the-item-without-demos-heart", [&] { openItemWithoutDemosHeart(); });
    step("waiting-for-the-seller", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
        ASSERT_TRUE(waitForText("等待卖家发货"));
        ASSERT_TRUE(tap("等待卖家发货"));
        ASSERT_TRUE(waitForText(kChangeLaterTitle)) << "the order 远方食铺 has not shipped yet";
        ASSERT_TRUE(waitForText(kChangeRemindTitle));
        auto asked = openPlatformCalls("quenda.trades.bought.get");
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back()["status"], "WAIT_SELLER_SEND_GOODS");
    });
    step("remind-the-seller", [&] {
        ASSERT_TRUE(tap(kChangeRemindTitle));
        ASSERT_TRUE(waitUntil([&] { return gatewayCalls(kChangeRemindMethod).size() == 1; })) << "the reminder sent";
        auto sent = gatewayCalls(kChangeRemindMethod);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NE(sent[0]["data"].find(laterTid), std::string::npos) << sent[0]["data"];
    });
}

TEST_F(AccountChangeRoad, TheNextUserFindsNothingOfTheLast) {
    setRoad("account-change-next-user");
    startUp();
    closeNotice();
    if (!logInFromToolbar(QDXMainViewController::kMyInfoIndex)) return;
    step("sina-web-login", [&] {
        ASSERT_TRUE(waitUntil([&] { return sinaButton() != nullptr; })) << "My information's share row";
        EXPECT_FALSE(sinaBound()) << "nothing bound yet";
        ASSERT_TRUE(tapView(sinaButton()));
        ASSERT_TRUE(waitUntil([&] { return webLoginShows(kChangeWebLoginHeading); })) << "Sina's authorise page";
    });
    step("sina-bound-as-demo", [&] {
        ASSERT_TRUE(typeInto("账户名", kBuyer));
        ASSERT_TRUE(typeInto("密码", kBuyerPassword));
        ASSERT_TRUE(tap("授权"));
        ASSERT_TRUE(waitUntil([&] { return !onMainScreen<RLYOAuthView>(); }))
            << "the web login closes";
        ASSERT_TRUE(waitUntil([&] { return sinaBound(); })) << "Sina bound";
        auto info = onMainScreen<QDXUserInfoViewController>();
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->accountDictionary().contains(kChangeSina)) << "My information shows it bound";
    });
    searchFor(kChangeKeyword, kChangeKeywordResult);
    step("category-as-demo", [&] { openCategoryFromHome(); });
    step("item-in-the-category", [&] {
        ASSERT_TRUE(tap(kChangeCategoryItemTitle));
        ASSERT_TRUE(waitForText("立即购买")) << "the item page";
    });
    step("buy-panel", [&] {
        ASSERT_TRUE(tap("立即购买"));
        ASSERT_TRUE(waitForText(QDXKapiItemBuyController::kConfirmTitle)) << "the buy panel";
    });
    std::weak_ptr<QDNavigationController> demosStack;
    step("order-form-in-the-category", [&] {
        ASSERT_TRUE(tap(QDXKapiItemBuyController::kConfirmTitle));
        ASSERT_TRUE(waitForText("确认订单")) << "the order form";
        EXPECT_TRUE(onMainScreen<QDXCreateOrderSplitViewController>()) << "demo's order form";
        auto stack = selectedCategoryStack();
        ASSERT_TRUE(stack);
        EXPECT_GT(stack->viewControllers().size(), 1u) << "the item page on the category's stack";
        demosStack = stack;
    });
    step("log-out", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMyInfoIndex));
        ASSERT_NO_FATAL_FAILURE(logOutOnMyInformation());
    });
    step("nothing-bound-once-logged-out", [&] {
        EXPECT_FALSE(sinaBound()) << "demo's Sina forgotten";
        EXPECT_TRUE(demosStack.expired()) << "demo's category stack is gone";
        EXPECT_FALSE(onMainScreen<QDXCreateOrderSplitViewController>()) << "no order form left";
    });
    if (!logInFromToolbar(QDXMainViewController::kMyInfoIndex, kChangeSecondUser, kChangeSecondPassword)) return;
    step("no-account-bound-for-tester", [&] {
        ASSERT_TRUE(waitUntil([&] { return sinaButton() != nullptr; })) << "My information's share row";
        auto info = onMainScreen<QDXUserInfoViewController>();
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->accountDictionary().empty()) << "no account bound";
        EXPECT_FALSE(sinaBound());
    });
    step("search-field-empty", [&] {
        auto bar = mainScreen()->searchBar();
        EXPECT_EQ(bar->searchedString(), "");
        EXPECT_EQ(bar->searchBarStatus(), QDXSearchBar::kNormalStatus) << "no searched look of demo's query";
        EXPECT_FALSE(showsText(kChangeKeyword));
        EXPECT_TRUE(showsText(QDXSearchBar::kItemPlaceholder));
    });
    step("category-at-its-root", [&] {
        openCategoryFromHome();
        if (HasFatalFailure()) return;
        auto stack = selectedCategoryStack();
        ASSERT_TRUE(stack);
        EXPECT_EQ(stack->viewControllers().size(), 1u) << "the category at its root";
        EXPECT_FALSE(onMainScreen<QDXCreateOrderSplitViewController>()) << "no order form of demo's";
        EXPECT_FALSE(showsText("确认订单"));
        EXPECT_FALSE(onMainScreen<QDXItemDetailTabBarController>()) << "no item page of demo's";
    });
}

TEST_F(AccountChangeRoad, AnotherUserAfterTheSessionLapsed) {
    setRoad("account-change-session-lapse");
    for (const char* item : {kChangeShippedItem, kChangeReceivedItem}) {
        auto placed = market->placeEarlierOrder(kBuyer, item, false);
        ASSERT_TRUE(placed) << placed.error()->localizedDescription();
    }
    startUp();
    closeNotice();
    watchBadges();
    if (!logInFromToolbar(QDXMainViewController::kMyInfoIndex)) return;
    step("demos-badges", [&] {
        EXPECT_TRUE(waitUntil([&] { return badge("waittoconfirm_notification_QDNotificationCountView") == "2"; }))
            << "demo's two orders on their way";
    });
    step("item-from-home", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        openItemFromHome();
    });
    step("favourite-as-demo", [&] {
        ASSERT_TRUE(tapHeart());
        ASSERT_TRUE(waitForText("添加收藏成功"));
        EXPECT_TRUE(waitUntil([&] { return itemPage() && itemPage()->detailHeaderView()->isFaved(); })) << "the heart";
        ASSERT_TRUE(waitUntil([&] { return !showsText("添加收藏成功"); }));
    });
    std::string seller;
    searchFor(kChangeKeyword, kChangeKeywordResult);
    step("chat-as-demo", [&] {
        ASSERT_TRUE(tap(kChangeKeywordResult));
        ASSERT_TRUE(waitUntil([&] { return !sellerOfTheItem().empty(); })) << "the item page's chat icon";
        seller = sellerOfTheItem();
        ASSERT_TRUE(openChatFromItemPage());
        ASSERT_TRUE(waitUntil([] { return QDHolloUser::currentUser()->isLogined(); })) << "messaging logged in";
        ASSERT_TRUE(waitForText(seller)) << "the seller's nick in the chat's header";
    });
    step("send-as-demo", [&] {
        ASSERT_TRUE(sendInChat(kChangeDemoAsks));
        ASSERT_TRUE(waitForText(sellerAnswerTo(seller, kChangeDemoAsks))) << "the seller's answer";
        ASSERT_EQ(sentBy(kBuyer, "text").size(), 1u);
        EXPECT_TRUE(market->isOnMessaging(kBuyer));
    });
    // The lapse logs demo's messaging out, which waits for the server on this thread.
    step("session-lapses", [&] {
        market->endSessionsOf(kBuyer);
        whileClockRuns([&] {
            ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kTradeIndex));
            ASSERT_TRUE(waitUntil([] { return !VOX::isLoggedIn(); })) << "the silent log-in refused, the session cleared";
            ASSERT_TRUE(waitForText(QDXMainViewController::kSessionLapsedMessage)) << "the person is told";
        });
    });
    step("login-panel-remembers-demo", [&] {
        ASSERT_TRUE(tap(QDXMainViewController::kSessionLapsedButton));
        ASSERT_TRUE(waitUntil([&] { return !showsText(QDXMainViewController::kSessionLapsedMessage); }));
        ASSERT_TRUE(waitUntil([&] { return loginPanel() != nullptr; })) << "the login panel under the alert";
        ASSERT_TRUE(waitForText(kLoginButtonTitle));
        EXPECT_EQ(loginPanel()->usernameField()->text(), kBuyer);
    });
    // Another user's login logs demo's messaging out, which waits for the server on this thread.
    step("log-in-as-tester", [&] {
        whileClockRuns([&] {
            logInOnLoginScreen(kChangeSecondUser, kChangeSecondPassword);
            // The main screen has taken the new user in once it shows home.
            EXPECT_TRUE(waitUntil([&] {
                return mainScreen()->toolbarController()->contentViewController() ==
                       mainScreen()->portalNavigationController();
            })) << "home shows";
        });
    });
    step("testers-badges", [&] {
        EXPECT_TRUE(waitUntil([&] {
            return tradeBadges() == std::vector<std::string>{"1", "1", "1", "0"};
        })) << testing::PrintToString(tradeBadges());
        EXPECT_FALSE(market->isOnMessaging(kBuyer)) << "demo's messaging logged out";
    });
    step("home-at-its-root", [&] {
        ASSERT_TRUE(waitUntil([&] {
            return mainScreen()->toolbarController()->contentViewController() == mainScreen()->portalNavigationController();
        })) << "home shows";
        EXPECT_EQ(mainScreen()->portalNavigationController()->viewControllers().size(), 1u);
        ASSERT_TRUE(homeStack());
        EXPECT_EQ(homeStack()->viewControllers().size(), 1u) << "no item page of demo's left on home";
        EXPECT_FALSE(chatShown());
    });
    step("testers-recent-chats", [&] {
        const size_t logins = market->messagingLoginCount();
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMessagingIndex));
        ASSERT_TRUE(waitUntil([&] { return market->isOnMessaging(kChangeSecondUser); })) << "messaging logs in as tester";
        // The server counts a login once its answer has left, a little after it takes the user in.
        EXPECT_TRUE(waitUntil([&] { return market->messagingLoginCount() > logins; })) << "a login of its own";
        EXPECT_FALSE(market->isOnMessaging(kBuyer));
        EXPECT_TRUE(waitForText(kChangeNoRecentChats)) << "tester has chatted with nobody";
        EXPECT_FALSE(showsText(seller)) << "demo's chat is not among tester's";
        EXPECT_EQ(QDHolloUser::currentUser()->originalUserId(), kChangeSecondUser);
    });
    step("the-item-without-demos-heart", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kHomeIndex));
        openItemWithoutDemosHeart();
    });
    searchFor(kChangeKeyword, kChangeKeywordResult);
    step("chat-as-tester", [&] {
        ASSERT_TRUE(tap(kChangeKeywordResult));
        ASSERT_TRUE(waitUntil([&] { return !sellerOfTheItem().empty(); })) << "the item page's chat icon";
        EXPECT_EQ(sellerOfTheItem(), seller);
        ASSERT_TRUE(openChatFromItemPage());
        ASSERT_TRUE(waitUntil([] { return QDHolloUser::currentUser()->isLogined(); })) << "messaging logged in";
        ASSERT_TRUE(waitForText(seller)) << "the seller's nick in the chat's header";
        EXPECT_FALSE(showsText(kChangeDemoAsks)) << "demo's words are not in tester's chat";
    });
    step("send-as-tester", [&] {
        ASSERT_TRUE(sendInChat(kChangeTesterAsks));
        ASSERT_TRUE(waitForText(sellerAnswerTo(seller, kChangeTesterAsks))) << "the seller answers tester";
        ASSERT_EQ(sentBy(kChangeSecondUser, "text").size(), 1u) << "sent as tester";
        EXPECT_EQ(sentBy(kChangeSecondUser, "text")[0]["text"].stringValue(), kChangeTesterAsks);
        EXPECT_EQ(sentBy(kBuyer, "text").size(), 1u) << "nothing more went out as demo";
        EXPECT_FALSE(showsText(kChangeDemoAsks));
    });
}
