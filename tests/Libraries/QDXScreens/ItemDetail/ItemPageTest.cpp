// The item page in a window against the loopback gateway and messaging status page: its
// icon column for new and second-hand items with the seller's online state, icon taps
// before the detail has loaded, going to the seller's shop, the chat panel and its
// clicks; and a road test through the item-detail home with the real pages.
#include "ItemDetailHomeTestSupport.h"
#include "ItemPageTestSupport.h"

#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailIconTableViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXDetailWebView.h"
#include "Libraries/QDXScreens/Search/QDShopSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopInfoViewController.h"
#include "Libraries/QDUI/Views/QDIconTableViewCell.h"
#include "Platform/TableFramework/DataSources/TableViewDataSource.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/QDUI/TransitionStyleRecorder.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/RunLoop/WaitUntil.h"

using namespace item_page_test;

namespace {

// The app's messaging hooks: counts the app logins asked for.
class ItemPageHolloHelper : public QDHolloHelper {
public:
    // Counts the login requests that reach the messaging helper; the tests expect 0 after icon
    // taps on an unloaded page and 1 after one messaging tap while logged out.
    int logins = 0;
    void loginToQuendaWithTargetContainerController(const std::shared_ptr<NSObject>&,
                                                    const std::shared_ptr<UIViewController>&) override {
        ++logins;
    }
};

// Installs its own messaging helper as the default after the base set-up and clears it before the
// base tear-down, so the login counter never outlives a test.
class ItemPage : public ItemPageTest {
protected:
    std::shared_ptr<ItemPageHolloHelper> hollo = std::make_shared<ItemPageHolloHelper>();

    void SetUp() override {
        ItemPageTest::SetUp();
        QDHolloHelper::setDefaultHelper(hollo);
    }
    void TearDown() override {
        QDHolloHelper::setDefaultHelper(nullptr);
        ItemPageTest::TearDown();
    }

    // Asks the column's data source for the object at the row in section 0, as the table would;
    // the cast yields null if that row holds another kind of item.
    std::shared_ptr<QDIconTableItem> icon(int row) {
        return std::dynamic_pointer_cast<QDIconTableItem>(page->iconColumn()->dataSource()->tableViewObjectForRowAtIndexPath(
            nullptr, NSIndexPath::indexPathForRowInSection(row, 0)));
    }
    // Comparing this with an icon's image compares the shared pointers, so a match means the icon
    // shows the very cached image of that URL.
    std::shared_ptr<UIImage> picture(const char* url) { return URLImageResponse::cachedImageForURL(url); }
    // Waits until at least n status requests have been served and the page's seller status model
    // exists and has stopped loading. The half second then passes even when the wait failed, and
    // the result tells which. The nick list is read under the mutex the server route holds while
    // appending.
    bool statusSettled(size_t n) {
        bool ok = runUntil([&] {
            std::lock_guard<std::mutex> lock(statusMutex);
            return statusNicks.size() >= n && page->sellerHolloStatusModel() && !page->sellerHolloStatusModel()->isLoading();
        });
        advance(0.5);
        return ok;
    }
    void tapIcon(int row) {
        auto cell = page->iconColumn()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(UITouchInjector::tap(cell));
        advance(2);
    }
};

// A second-hand item whose status answer ends in Y expects one icon, the messaging one at row 0
// with the online picture. A new item ending in N expects three icons: shop info at 0, messaging
// at 1 with the plain picture, and go-to-shop at 2.
TEST_F(ItemPage, TheIconsFollowTheItemKindAndTheSellersOnlineState) {
    struct Case {
        const char* stuffStatus;
        const char* status;
        int hollo, shopInfo, gotoShop;
        size_t icons;
        const char* holloPicture;
    } cases[] = {
        {"闲置", "0123456789Y", 0, -1, -1, 1, QDXItemDetailSplitViewController::kHolloOnlineIconURL},
        {"全新", "0123456789N", 1, 0, 2, 3, QDXItemDetailSplitViewController::kHolloIconURL},
    };
    // The status requests pile up over the loop, so the first case waits for 1 and the second for
    // 2.
    size_t asked = 0;
    for (const auto& c : cases) {
        statusAnswer = c.status;
        // The extra text lands inside the item object, e.g. ,"stuffStatus":"全新" after picsPath.
        openPage(itemPageAnswer(std::string(R"(,"stuffStatus":")") + c.stuffStatus + R"(")"));
        ASSERT_TRUE(statusSettled(++asked)) << c.stuffStatus;
        // The status page is asked about the seller nick from the detail answer.
        EXPECT_EQ(statusNicks.back(), "店主");
        EXPECT_EQ(page->holloIconIndex(), c.hollo) << c.stuffStatus;
        EXPECT_EQ(page->shopInfoIconIndex(), c.shopInfo);
        EXPECT_EQ(page->gotoShopIconIndex(), c.gotoShop);
        ASSERT_EQ(page->iconColumn()->tableView()->numberOfRowsInSection(0), int64_t(c.icons)) << c.stuffStatus;
        EXPECT_EQ(icon(c.hollo)->iconImage(), picture(c.holloPicture)) << c.stuffStatus;
        // Only the new-item case has the shop icons.
        if (c.gotoShop >= 0) {
            EXPECT_EQ(icon(c.shopInfo)->iconImage(), picture(QDXItemDetailSplitViewController::kShopInfoIconURL));
            EXPECT_EQ(icon(c.gotoShop)->iconImage(), picture(QDXItemDetailSplitViewController::kGotoShopIconURL));
            EXPECT_FALSE(icon(c.gotoShop)->animatable());
        }
    }
    // The shot shows the column left by the last case, the three-icon one.
    RenderedView shot(*window);
    shot.save("ItemPage_icons");
    // The column's bounds in window coordinates, to find it in the shot.
    const CGRect column = page->iconColumn()->view()->convertRectToView(page->iconColumn()->view()->bounds(), nullptr);
    // Over 200 pixels in the column's top 200 points must differ from opaque white.
    EXPECT_GT(shot.countDiffering(CGRectMake(column.origin.x, column.origin.y, column.size.width, 200),
                                  {255, 255, 255, 255}),
              200)
        << "the icons are drawn";
}

TEST_F(ItemPage, IconTapsBeforeTheDetailHasLoadedDoNothing) {
    // A business failure ends the load as failed, which openPage also accepts.
    openPage(gatewayAnswer("{}", "FAIL_BIZ::宝贝不存在"));
    page->updateMasterIcons();  // the column with its three icons, over an item not loaded
    ASSERT_EQ(page->iconColumn()->tableView()->numberOfRowsInSection(0), 3);
    auto nav = QDNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    for (int row : {0, 1, 2}) tapIcon(row);
    // None of the three taps opened a panel, a chat helper, shop information, a new step or a
    // login.
    EXPECT_FALSE(page->iconDetailController()->extraViewController());
    EXPECT_FALSE(page->chatHelper());
    EXPECT_FALSE(page->shopInfoController());
    EXPECT_EQ(steps->viewControllers().size(), 1u);
    EXPECT_EQ(hollo->logins, 0);
}

// Below the page sits a shop of seller 880 (the item's seller), a shop of seller 999, or a plain
// screen. Only the first is popped back to with a slide right, leaving one controller; the others
// get a new shop pushed with a slide left, making three.
TEST_F(ItemPage, GoingToTheShopPopsBackToTheSameSellerOrPushesANewShop) {
    struct Case {
        std::optional<std::string> belowSeller;  // nil: a plain screen below
        bool pops;
    } cases[] = {{std::string("880"), true}, {std::string("999"), false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        std::shared_ptr<UIViewController> below = std::make_shared<UIViewController>();
        if (c.belowSeller) {
            auto shop = QDShopSplitViewController::init();
            shop->setSellerId(c.belowSeller);
            below = shop;
        }
        auto nav = QDNavigationController::initWithRootViewController(below);
        auto recorder = std::make_shared<TransitionStyleRecorder>();
        show(nav);
        serveInTurn(kItemPageDetailMethod, {itemPageAnswer()});
        page = QDXItemDetailSplitViewController::initWithItemId("42");
        steps = QDStepNavigationController::initWithRootViewController(page);
        // Pushed without a transition, and the recorder is set only afterwards, so it sees just
        // the go-to-shop transition.
        nav->pushViewControllerWithTransitionStyle(steps, QDTransitionStyleNone);
        advance(1);
        page->becomeActive();
        // The tap is made only once the detail has loaded.
        ASSERT_TRUE(runUntil([&] { return detailModel()->loadStatus() == QDKapiItemDetailModel::kLoaded; }));
        advance(1);
        nav->setDelegate(recorder);
        tapIcon(page->gotoShopIconIndex());
        ASSERT_EQ(recorder->styles.size(), 1u);
        if (c.pops) {
            EXPECT_EQ(recorder->styles[0], QDTransitionStyleSlideRight);
            EXPECT_EQ(nav->viewControllers().size(), 1u);
            continue;
        }
        EXPECT_EQ(recorder->styles[0], QDTransitionStyleSlideLeft);
        ASSERT_EQ(nav->viewControllers().size(), 3u);
        auto shop = std::dynamic_pointer_cast<QDShopSplitViewController>(nav->viewControllers().back());
        ASSERT_TRUE(shop);
        // The new shop gets the seller id and nick from the detail answer.
        EXPECT_EQ(shop->sellerId(), std::optional<std::string>("880"));
        EXPECT_EQ(shop->sellerNick(), std::optional<std::string>("店主"));
    }
}

TEST_F(ItemPage, TheChatPanelOpensOnlyOnScreenAndAGivenUpLoginClosesIt) {
    openPage(itemPageAnswer());
    ASSERT_TRUE(statusSettled(1));
    auto container = page->iconDetailController();
    // The chat is opened directly with a target id rather than through an icon tap.
    page->openChatViewWithTargetUserId(std::string("vovudura店主"));
    advance(2);
    auto chat = container->extraViewController();
    ASSERT_TRUE(isChatStandIn(chat));
    ASSERT_EQ(chatsOpened().size(), 1u);
    EXPECT_EQ(chatsOpened()[0].holloId, std::optional<std::string>("vovudura店主"));
    // The title is the item's title from the detail answer, the link the model's web link.
    EXPECT_EQ(chatsOpened()[0].title, std::optional<std::string>("T恤"));
    EXPECT_EQ(chatsOpened()[0].link, std::optional<std::string>(detailModel()->itemLinkForWeb()));
    EXPECT_EQ(chat->view()->frame().size.width, 305);
    // The messaging row, row 1 of the three-icon column, is the one preselected.
    EXPECT_EQ(std::static_pointer_cast<UITableViewCell>(page->iconColumn()->preSelectedCell()),
              page->iconColumn()->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(1, 0)));
    EXPECT_TRUE(page->iconColumn()->canSelectIcon()) << "unlocked once presented";
    // Giving up the login closes the chat panel again.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN);
    advance(2);
    EXPECT_FALSE(container->extraViewController());

    // Off screen: nothing opens.
    steps->pushViewControllerWithContentInfoAnimated(std::make_shared<UIViewController>(),
                                                     QDStepNavigationContentInfo::defaultContentInfo(), false);
    // Another step is pushed and the window loses its root, so the page is off screen.
    window->setRootViewController(nullptr);
    advance(1);
    page->openChatViewWithTargetUserId(std::string("vovudura店主"));
    advance(2);
    EXPECT_FALSE(container->extraViewController());
    EXPECT_EQ(chatsOpened().size(), 1u);
}

TEST_F(ItemPage, IconTapsAreRecordedUnderTheirNames) {
    openPage(itemPageAnswer());
    ASSERT_TRUE(statusSettled(1));
    tapIcon(0);  // shop information: the panel
    EXPECT_EQ(page->iconDetailController()->extraViewController(),
              std::static_pointer_cast<UIViewController>(page->shopInfoController()));
    tapIcon(0);  // closes it
    tapIcon(1);  // messaging: logged out, the app's login
    EXPECT_EQ(hollo->logins, 1);
    EXPECT_TRUE(page->chatHelper());
    tapIcon(2);  // go to the shop: no navigation stack here, nothing happens
    // Detail button clicks are left out, keeping only the icon taps.
    std::vector<std::string> icons;
    for (const auto& click : detailClicks())
        if (click != "Page_Detail_Button-Detail") icons.push_back(click);
    // Shop information is recorded twice, for opening and closing, and go-to-shop is recorded even
    // though it did nothing.
    EXPECT_EQ(icons, (std::vector<std::string>{"Page_Detail_Button-ShopInfo", "Page_Detail_Button-ShopInfo",
                                               "Page_Detail_Button-CorvHollo", "Page_Detail_Button-Shop"}));
}

}  // namespace

namespace {

class ItemPageRoad : public itemdetail_home_test::ItemDetailHomeTest {
protected:
    void SetUp() override {
        ItemDetailHomeTest::SetUp();
        itemdetail_home_test::useLibraryItemPage();
        buy_panel_test::registerStandIns();
        buy_panel_test::loginGateCompletions().clear();
        QDPrefsHelper::setBDetailH5Enabled(false);
        QDPrefsHelper::setCDetailH5Enabled(false);
    }
    void TearDown() override {
        buy_panel_test::loginGateCompletions().clear();
        buy_panel_test::restoreRegisteredClasses();
        ItemDetailHomeTest::TearDown();
    }
    // Counts the server requests whose api item is the detail method; each comparison adds 0 or 1.
    size_t detailRequests() const {
        size_t n = 0;
        for (const auto& request : server.requests()) n += request.queryItem("api") == kItemPageDetailMethod;
        return n;
    }
};

TEST_F(ItemPageRoad, ASearchListOpensRealPagesThatLoadAddToTheCartAndPage) {
    auto model = loadedSearch(3, "3");
    serveInTurn(kItemPageDetailMethod, {itemPageAnswer()});
    serveInTurn(kAddCartMethod, {gatewayAnswer("{}")});
    // Collected here because this fixture does not record badges itself.
    std::vector<Value> badges;  // user info
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        QDXItemDetailActionSupport::kCartBadgeNotification, Value(),
        [&](const std::shared_ptr<NSNotification>& note) { badges.push_back(note->userInfo()); });
    auto home = QDXItemDetailHomeController::initWithDataModelCurrentDataIndex(model, 0);
    show(home);
    auto first = std::dynamic_pointer_cast<QDXItemDetailSplitViewController>(home->detailPageMap().at(0));
    ASSERT_TRUE(first) << "the home makes the real item page";
    // The page's id comes from the search model; the detail answer's item is 42.
    EXPECT_EQ(first->itemId(), "0");
    ASSERT_TRUE(runUntil([&] {
        auto detail = first->itemDetailModel();
        return detail && detail->loadStatus() == QDKapiItemDetailModel::kLoaded;
    }));
    advance(1);
    // Neighbouring pages may exist but must not request their detail yet.
    EXPECT_EQ(detailRequests(), 1u) << "only the active page loads";
    Value track = first->dataForUserTrack();
    EXPECT_EQ(track["item_id"].stringValue(), "42");
    EXPECT_EQ(track["keyword"].stringValue(), "连衣裙") << "with the home's data";

    auto tabBar = first->detailTabBarController();
    // Header action 2 goes through the login gate; running its completion with success lets the
    // cart request go out and the badge be posted with a count of 1.
    tabBar->itemDetailHeaderViewActionWithType(tabBar->detailHeaderView().get(), 2);
    ASSERT_EQ(buy_panel_test::loginGateCompletions().size(), 1u);
    buy_panel_test::loginGateCompletions()[0](true);
    ASSERT_TRUE(runUntil([&] { return !badges.empty(); }));
    EXPECT_EQ(badges[0]["showCount"].stringValue(), "1");
    // The observer is removed before the paging, so later badges are not collected.
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
    advance(1.5);  // the HUD's check-mark goes

    // A swipe from the paging view's margin beside the page (the page's own tables and
    // description scroll themselves).
    const CGPoint from = CGPointMake(home->view()->bounds().size.width - 10, middle(home).y);
    UITouchInjector::drag(window, inWindow(home, from), inWindow(home, CGPointMake(from.x - 600, from.y)), 8);
    advance(1);
    ASSERT_EQ(home->currentPageIndex(), 1);
    auto second = std::dynamic_pointer_cast<QDXItemDetailSplitViewController>(home->detailPageMap().at(1));
    ASSERT_TRUE(second);
    // Bounded in real time; the second page must cause exactly the second detail request and
    // finish loading.
    ASSERT_TRUE(test_support::waitUntil("the second page's detail loaded", [&] {
        auto detail = second->itemDetailModel();
        return detailRequests() == 2 && detail && detail->loadStatus() == QDKapiItemDetailModel::kLoaded;
    }));
    advance(1);
    EXPECT_TRUE(second->detailTabBarController()->selectedViewController()) << "the new page is active";
    // Leaving the first page unloads its web description.
    EXPECT_FALSE(first->detailTabBarController()->itemDetailViewController()->detailWebView()->loaded())
        << "the old page let its description go";
    // The third page may not have been made yet, so it is checked only when present.
    if (home->detailPageMap().count(2)) {
        auto third = std::dynamic_pointer_cast<QDXItemDetailSplitViewController>(home->detailPageMap().at(2));
        EXPECT_FALSE(third->detailTabBarController()->selectedViewController()) << "a neighbour stays inactive";
    }
    // Still two: the neighbour made no request.
    EXPECT_EQ(detailRequests(), 2u);
}

}  // namespace
