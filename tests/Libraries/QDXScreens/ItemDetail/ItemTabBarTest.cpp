// The item page's tab bar inside a real item page, in step panels in a window, against
// the loopback gateway: the strip and its counts, tab switching, the header actions
// before the detail has loaded, favourites and adding to the cart with their HUD texts,
// badges and the re-login alert. Taps go through UITouchInjector, time is virtual.
#include "ItemPageTestSupport.h"

#include "Libraries/QDShell/Web/QDXH5ItemDetailViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemAddToCartSkuViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemSummaryView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSummaryCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemShareListViewController.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace item_page_test;

namespace {

constexpr const char* kTabBarRatesMethod = "kapi.wdetail.getItemRates";

class ItemTabBar : public ItemPageTest {
protected:
    std::shared_ptr<QDXItemDetailTabBarCell> stripCell(int row) {
        return std::dynamic_pointer_cast<QDXItemDetailTabBarCell>(
            tabBar()->tabItemsTableView()->cellForRowAtIndexPath(NSIndexPath(0, row)));
    }
    // Taps the strip row through UITouchInjector as a finger would, then advances virtual time by
    // 0.5 s so the tap's follow-up work has run before the caller checks anything.
    void tapTab(int row) {
        auto cell = stripCell(row);
        // A fatal assertion in this void helper only returns from the helper, so the calling test
        // goes on after a failed tap.
        ASSERT_TRUE(cell);
        ASSERT_TRUE(UITouchInjector::tap(cell));
        advance(0.5);
    }
    // Calls the tab bar's header delegate method directly with its own header view, as the header
    // would on a press; these tests use type 1 for the favourite and type 2 for adding to the
    // cart.
    void headerAction(int type) { tabBar()->itemDetailHeaderViewActionWithType(tabBar()->detailHeaderView().get(), type); }
    // The value the summary's 收藏人气 row shows.
    std::string shownFavcount() {
        // The summary's items and its value views are read as parallel lists, so a row's index
        // also picks its value view. The sentinel strings let a failed lookup show up in the
        // expectation's output.
        auto cell = tabBar()->itemDetailViewController()->detailSummaryCell();
        if (!cell || !cell->summaryView()) return "(no summary)";
        auto summary = cell->summaryView();
        for (size_t i = 0; i < summary->summaryItems().size(); ++i)
            if (summary->summaryItems()[i]->title() == "收藏人气")
                if (auto label = std::dynamic_pointer_cast<UILabel>(summary->valueViews().at(i))) return label->text();
        return "(no row)";
    }
    // Flattens each shown alert into one string, so a single comparison checks the texts and the
    // button order; title A, message B and buttons C and D give "A|B|C|D".
    std::vector<std::string> alerts() {
        std::vector<std::string> out;
        for (const auto& alert : UIAlertView::shownAlerts()) {
            std::string text = alert->title() + "|" + alert->message();
            for (const auto& title : alert->buttonTitles()) text += "|" + title;
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(ItemTabBar, TheStripShowsOnceTheDetailHasLoadedWithTheRateAndDealCounts) {
    // Each case pairs the counts in the answer with the captions of the rates tab (row 1) and the
    // deals tab (row 2). Zero gives an empty caption and counts over 99 give "99+", so 250 deals
    // and 100 rates both show "99+", while 99 shows "99".
    struct Case {
        const char *rates, *deals, *rateText, *dealText;
    } cases[] = {{"0", "250", "", "99+"}, {"42", "99", "42", "99"}, {"100", "0", "99+", ""}};
    for (const auto& c : cases) {
        // The fields are spliced in as a JSON fragment that starts with a comma; the first case
        // adds ,"evaluateCount":"0","totalSoldQuantity":"250". Every round opens a new page, so
        // the layout and picture checks after the loop concern the last one.
        openPage(itemPageAnswer(std::string(R"(,"evaluateCount":")") + c.rates + R"(","totalSoldQuantity":")" + c.deals +
                                R"(")"));
        auto strip = tabBar()->tabItemsTableView();
        EXPECT_FALSE(strip->isHidden()) << c.rates;
        // info() is optional, and the expected text is wrapped too, so an empty caption must be a
        // present empty string.
        EXPECT_EQ(tabBar()->tabItems()[1]->info(), std::optional<std::string>(c.rateText)) << c.rates;
        EXPECT_EQ(tabBar()->tabItems()[2]->info(), std::optional<std::string>(c.dealText)) << c.deals;
        EXPECT_EQ(stripCell(1)->tabBarItemInfoLabel()->text(), c.rateText);
        EXPECT_EQ(stripCell(2)->tabBarItemInfoLabel()->text(), c.dealText);
        // Asserted so that the row() call below never reads a missing selection.
        ASSERT_TRUE(strip->indexPathForSelectedRow());
        EXPECT_EQ(strip->indexPathForSelectedRow()->row(), 0) << "the reload keeps the selected tab";
        // This test never logs in, so no favourite check may have been sent.
        EXPECT_TRUE(sentTo(kFavoriteCheckMethod).empty()) << "no favourite check while logged out";
    }
    // The last page: the detail tab under the header, the strip on the right.
    const CGSize size = tabBar()->view()->bounds().size;
    // The header and the content start 18 from the left and are size.width - 96 wide, which leaves
    // 18 + 60 + 18 for the left margin, the gap and the 60-wide strip at the right edge; the
    // header is 130 high and the content fills the rest below it.
    EXPECT_EQ(tabBar()->detailHeaderView()->frame(), CGRectMake(18, 0, size.width - 96, 130));
    EXPECT_EQ(tabBar()->contentContainer()->frame(), CGRectMake(18, 130, size.width - 96, size.height - 130));
    EXPECT_EQ(tabBar()->tabItemsTableView()->frame(), CGRectMake(size.width - 60, 0, 60, size.height));
    RenderedView shot(*window);
    shot.save("ItemPage_loaded");
    // A 14×60 area in the strip's own coordinates at y = 130 + 37 = 167 is converted to window
    // coordinates. More than 20 pixels that differ from the {241,241,241} fill count as drawn
    // caption text.
    const CGRect caption = tabBar()->tabItemsTableView()->convertRectToView(CGRectMake(22, 130 + 37, 14, 60), nullptr);
    EXPECT_GT(shot.countDiffering(caption, {241, 241, 241, 255}), 20) << "the rate tab's caption is drawn";
}

TEST_F(ItemTabBar, AFailedLoadKeepsTheStripHiddenAndHeaderTapsDoNothingButTheFavouriteIsChecked) {
    logIn();
    // Queued before the page opens, so the check that is sent during the open finds its answer.
    serveInTurn(kFavoriteCheckMethod, {gatewayAnswer(R"({"isCollect":"true"})")});
    openPage(gatewayAnswer("{}", "FAIL_BIZ::宝贝不存在"));
    EXPECT_EQ(detailModel()->loadStatus(), QDKapiItemDetailModel::kFailed);
    EXPECT_TRUE(tabBar()->tabItemsTableView()->isHidden());
    ASSERT_TRUE(answered(kFavoriteCheckMethod, 1, favouriteShown(true)));
    EXPECT_EQ(sentTo(kFavoriteCheckMethod)[0]["itemId"].stringValue(), "42");
    EXPECT_EQ(sentTo(kFavoriteCheckMethod)[0]["type"].stringValue(), "1");
    EXPECT_TRUE(tabBar()->isItemFavrited());

    // All three header actions on a failed page must do nothing: the login gate is never asked,
    // steps keeps only the item page, and no add click is recorded.
    for (int type : {0, 1, 2}) headerAction(type);
    advance(1);
    EXPECT_TRUE(buy_panel_test::loginGateCompletions().empty());
    EXPECT_EQ(steps->viewControllers().size(), 1u);
    for (const auto& click : detailClicks())
        EXPECT_EQ(click.find("Page_Detail_Button-Add"), std::string::npos) << click;
}

TEST_F(ItemTabBar, TheSelectedTabAgainOnlyRecordsTheClickAndANewTabFillsTheContainer) {
    openPage(itemPageAnswer(R"(,"evaluateCount":"3")"));
    auto detail = tabBar()->itemDetailViewController();
    EXPECT_EQ(tabBar()->selectedViewController(), detail);
    EXPECT_EQ(detail->view()->superview(), tabBar()->contentContainer());
    // Tapping the tab that is already selected keeps the detail controller and its single view in
    // the container; only a click is recorded.
    tapTab(0);
    EXPECT_EQ(tabBar()->selectedViewController(), detail);
    EXPECT_EQ(tabBar()->contentContainer()->subviews().size(), 1u);

    // Queued before the tap, because the rates tab's list starts loading as soon as it appears.
    serveInTurn(kTabBarRatesMethod, {gatewayAnswer(R"({"total":"0","rateList":[]})")});
    tapTab(1);
    auto rates = tabBar()->itemRateListViewController();
    EXPECT_EQ(tabBar()->selectedViewController(), rates);
    EXPECT_EQ(rates->view()->superview(), tabBar()->contentContainer());
    EXPECT_EQ(rates->view()->frame(), tabBar()->contentContainer()->bounds());
    EXPECT_FALSE(detail->view()->superview()) << "the old tab's view leaves the container";
    // The condition holds once the rate list's model has loaded and is no longer loading.
    const test_support::Awaited ratesLoaded{"the rate list loaded", [&] {
                                                auto model = rates->model();
                                                return model && model->isLoaded() && !model->isLoading();
                                            }};
    EXPECT_TRUE(answered(kTabBarRatesMethod, 1, ratesLoaded)) << "the rate list appeared and loads";
    // Page_Detail_Button-Detail is expected twice and then the rates tab's Comments click; the
    // repeated tap on tab 0 adds no second screen, only a click.
    EXPECT_EQ(detailClicks(), (std::vector<std::string>{"Page_Detail_Button-Detail", "Page_Detail_Button-Detail",
                                                        "Page_Detail_Button-Comments"}));
}

TEST_F(ItemTabBar, FavouritesAddAndRemoveThroughTheLoginGateWithTheirBadges) {
    openPage(itemPageAnswer(R"(,"favcount":"0")"));
    EXPECT_EQ(shownFavcount(), "0");
    // While logged out, the action waits at the login gate, and nothing is sent before
    // passLoginGate.
    headerAction(1);
    EXPECT_TRUE(sentTo(kFavoriteAddMethod).empty()) << "nothing before the login";
    serveInTurn(kFavoriteAddMethod, {gatewayAnswer("{}")});
    passLoginGate();
    // The pending text shows while the add is in flight, and the success text replaces it once the
    // answer arrives.
    EXPECT_EQ(hudText(), "添加收藏");
    ASSERT_TRUE(answered(kFavoriteAddMethod, 1, hudReads("添加收藏成功")));
    EXPECT_EQ(sentTextsTo(kFavoriteAddMethod)[0], text(json(R"({"itemId":"42","type":"1","sid":"sid-77"})")));
    EXPECT_EQ(hudText(), "添加收藏成功");
    EXPECT_TRUE(QDProgressHUDHelper::sharedHUDHelper()->hud()->customView()) << "the check-mark";
    EXPECT_TRUE(tabBar()->isItemFavrited());
    // After the success the shown count rises from 0 to 1 at once, without a reload.
    EXPECT_EQ(shownFavcount(), "1") << "the buyer's own collecting counts at once";
    EXPECT_EQ(favoriteBadges, std::vector<std::string>{badge("-1", "1", "1", "1")});
    // Still shown 0.7 s in and gone 1.2 s in, which brackets the 1.0 s display.
    advance(0.7);
    EXPECT_TRUE(QDProgressHUDHelper::sharedHUDHelper()->hud()->isShown()) << "shown for 1.0 s";
    advance(0.5);
    EXPECT_FALSE(QDProgressHUDHelper::sharedHUDHelper()->hud()->isShown());

    serveInTurn(kFavoriteDeleteMethod, {gatewayAnswer("{}")});
    headerAction(1);
    passLoginGate();
    EXPECT_EQ(hudText(), "取消收藏");
    ASSERT_TRUE(answered(kFavoriteDeleteMethod, 1, hudReads("取消收藏成功")));
    // The remove sends infoId "421" together with type and sid, where the add sent itemId.
    EXPECT_EQ(sentTextsTo(kFavoriteDeleteMethod)[0], text(json(R"({"infoId":"421","type":"1","sid":"sid-77"})")));
    EXPECT_EQ(hudText(), "取消收藏成功");
    EXPECT_FALSE(tabBar()->isItemFavrited());
    EXPECT_EQ(shownFavcount(), "0");
    EXPECT_EQ(favoriteBadges.back(), badge("-1", "-1", "1", "1"));
    const auto clicks = detailClicks();
    // Both the add and the remove record AddToFavorite, so the count is 2.
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "Page_Detail_Button-AddToFavorite"), 2);
}

TEST_F(ItemTabBar, FavouriteFailuresOfferANewLoginOrTellAndCheckAgain) {
    openPage(itemPageAnswer());
    // A refused session: "出错" with the server's text; "重新登录" clears the session
    // and goes through the gate again, which sends the add again.
    serveInTurn(kFavoriteAddMethod, {gatewayAnswer("{}", "ERR_SID_INVALID::会话失效"), gatewayAnswer("{}")});
    headerAction(1);
    passLoginGate();
    ASSERT_TRUE(answered(kFavoriteAddMethod, 1, alertShown()));
    EXPECT_FALSE(QDProgressHUDHelper::sharedHUDHelper()->hud()->isShown()) << "the HUD goes at once";
    ASSERT_EQ(alerts(), std::vector<std::string>{"出错|对不起，您的登录信息已经过期|取消|重新登录"});
    // Button index 1 is the re-login button, since the flattened alert lists the cancel button
    // first.
    UIAlertView::shownAlerts().back()->pressButtonAtIndex(1);
    advance(0.5);
    // Because the session is now cleared, the next passLoginGate logs in again and the add is sent
    // a second time.
    EXPECT_FALSE(VOX::isLoggedIn()) << "the session is cleared";
    passLoginGate();
    ASSERT_TRUE(answered(kFavoriteAddMethod, 2, favouriteShown(true)));
    EXPECT_TRUE(tabBar()->isItemFavrited());

    // Any other failure tells and checks the real state again.
    serveInTurn(kFavoriteDeleteMethod, {gatewayAnswer("{}", "FAIL_BIZ::不行")});
    serveInTurn(kFavoriteCheckMethod, {gatewayAnswer(R"({"isCollect":"true"})")});
    // Counted before the action, so the expectation waits for exactly one check beyond those the
    // page has already sent.
    const size_t checks = sentTo(kFavoriteCheckMethod).size();
    headerAction(1);
    passLoginGate();
    ASSERT_TRUE(answered(kFavoriteDeleteMethod, 1, hudReads("取消收藏失败")));
    ASSERT_TRUE(answered(kFavoriteCheckMethod, checks + 1, favouriteShown(true)));
    EXPECT_TRUE(tabBar()->isItemFavrited());
    // Only the earlier session alert exists, because a business failure is told through the HUD
    // and not by an alert.
    EXPECT_EQ(UIAlertView::shownAlerts().size(), 1u);
}

// The heart follows what changed while the page was away: removed in the favourites, it
// is empty when the page shows again; after a logout it is empty without asking; the
// first appearance leaves the check to the detail's answer.
TEST_F(ItemTabBar, TheFavouriteIsReadAgainWhenThePageAppearsAgain) {
    logIn();
    serveInTurn(kFavoriteCheckMethod, {gatewayAnswer(R"({"isCollect":"true"})")});
    openPage(itemPageAnswer());
    ASSERT_TRUE(answered(kFavoriteCheckMethod, 1, favouriteShown(true)));
    EXPECT_TRUE(tabBar()->detailHeaderView()->isFaved());

    // Away (another screen in the window) while the favourite goes, and back.
    serveInTurn(kFavoriteCheckMethod, {gatewayAnswer(R"({"isCollect":"false"})")});
    auto elsewhere = std::make_shared<UIViewController>();
    show(elsewhere);
    advance(0.5);
    // While another controller is the window's root, nothing is asked; the check is sent when the
    // steps show again.
    EXPECT_EQ(sentTo(kFavoriteCheckMethod).size(), 1u) << "nothing asked while away";
    show(steps);
    ASSERT_TRUE(answered(kFavoriteCheckMethod, 2, favouriteShown(false)));
    EXPECT_FALSE(tabBar()->detailHeaderView()->isFaved());

    // Favourite again (elsewhere), then logged out while away: no favourite, nothing asked.
    serveInTurn(kFavoriteCheckMethod, {gatewayAnswer(R"({"isCollect":"true"})")});
    show(elsewhere);
    show(steps);
    ASSERT_TRUE(answered(kFavoriteCheckMethod, 3, favouriteShown(true)));
    show(elsewhere);
    // The session is cleared while the page is away, so on its return the heart empties without a
    // request and the count stays at 3.
    VOX::clearSession();
    show(steps);
    advance(0.5);
    EXPECT_FALSE(tabBar()->isItemFavrited());
    EXPECT_FALSE(tabBar()->detailHeaderView()->isFaved());
    EXPECT_EQ(sentTo(kFavoriteCheckMethod).size(), 3u);
}

TEST_F(ItemTabBar, AddingToTheCartOpensTheWebPageOrTheSkuPanelOrSends) {
    // Each case gives extra item fields, the two H5 switches and the outcome. Tag value 4 with the
    // first switch on opens the web page, and with only the second switch on it sends. Without a
    // tag, the second switch opens the web page. With sku "true" and both switches off the SKU
    // panel opens, and otherwise the add is sent.
    struct Case {
        std::string itemExtra;
        bool mallSwitch, otherSwitch;
        std::string expected;  // "web", "sku" or "send"
    } cases[] = {
        {R"(,"tag":{"value":"4"})", true, false, "web"},
        {R"(,"tag":{"value":"4"})", false, true, "send"},
        {"", false, true, "web"},
        {R"(,"sku":"true")", false, false, "sku"},
        {"", false, false, "send"},
    };
    // The SKU data from the buy-panel support, passed to the page answer only in the "sku" case.
    std::string sku = R"("sku":)" + std::string(buy_panel_test::kColourSizeSku);
    for (const auto& c : cases) {
        // The record is cleared so that each round's checks see only that round's requests.
        server.clearRequests();
        serveInTurn(kAddCartMethod, {gatewayAnswer("{}")});
        openPage(itemPageAnswer(c.itemExtra, c.expected == "sku" ? sku : ""));
        // The switches are set after the page opens; they matter only when the cart action runs.
        QDPrefsHelper::setBDetailH5Enabled(c.mallSwitch);
        QDPrefsHelper::setCDetailH5Enabled(c.otherSwitch);
        headerAction(2);
        passLoginGate();
        // Only the send path shows the pending cart text right after the gate.
        if (c.expected == "send") EXPECT_EQ(hudText(), "加入购物车...") << c.itemExtra;
        advance(1.0);
        if (c.expected == "send") {
            ASSERT_TRUE(answered(kAddCartMethod, 1, hudNoLongerReads("加入购物车..."))) << c.itemExtra;
            EXPECT_EQ(sentTextsTo(kAddCartMethod)[0], text(json(R"({"itemNumId":"42","quantity":"1","from":"wap_iphone","sid":"sid-77"})")));
            EXPECT_EQ(steps->viewControllers().size(), 1u);
            continue;
        }
        EXPECT_TRUE(sentTo(kAddCartMethod).empty()) << c.itemExtra;
        // The web page and the SKU panel each push a second controller onto steps: 698 wide for
        // the web page, 500 for the panel.
        ASSERT_EQ(steps->viewControllers().size(), 2u) << c.itemExtra;
        auto pushed = steps->viewControllers().back();
        if (c.expected == "web") {
            EXPECT_TRUE(std::dynamic_pointer_cast<QDXH5ItemDetailViewController>(pushed)) << c.itemExtra;
            EXPECT_EQ(pushed->view()->frame().size.width, 698);
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<QDXItemAddToCartSkuViewController>(pushed));
            EXPECT_EQ(pushed->view()->frame().size.width, 500);
            // The SKU panel comes with a mask over the item page that must be fully transparent.
            auto mask = steps->vozContentInfo()->colorForPreviousContentMask();
            ASSERT_TRUE(mask);
            EXPECT_EQ(mask->alpha(), 0) << "a clear mask over the item page";
        }
    }
}

TEST_F(ItemTabBar, CartAnswersPostTheBadgeByWhatTheCartKnowsOrTellTheFailure) {
    // A helper over an empty cart model, installed so that the page's adds go through it; after
    // the first add it holds item 42, as checked below.
    auto helper = QDCartHelper::initWithCartModel(std::make_shared<QDCartModel>());
    setCartHelper(helper);
    openPage(itemPageAnswer());
    struct Case {
        std::string answer;
        std::optional<std::string> badge;
        std::string hud;
    } cases[] = {
        {gatewayAnswer("{}"), badge("-1", "1", "1", "1"), "添加到购物车成功"},
        {gatewayAnswer("{}"), badge("-1", "1", "0", "0"), "添加到购物车成功"},
        {gatewayAnswer("{}", "FAIL_BIZ::CART_ITEM_QUANTITY_LACK"), std::nullopt, "库存不足,添加到购物车失败"},
        {gatewayAnswer("{}", "FAIL_BIZ::别的"), std::nullopt, "添加到购物车失败"},
    };
    // Running count of add requests, so each answered call waits for one more than the case
    // before.
    size_t sent = 0;
    for (const auto& c : cases) {
        // Cleared in each case, so that the case's expectation sees only its own badge.
        cartBadges.clear();
        serveInTurn(kAddCartMethod, {c.answer});
        headerAction(2);
        passLoginGate();
        ASSERT_TRUE(answered(kAddCartMethod, ++sent, hudReads(c.hud))) << c.hud;
        if (c.badge) EXPECT_EQ(cartBadges, std::vector<std::string>{*c.badge}) << c.hud;
        else EXPECT_TRUE(cartBadges.empty()) << c.hud;
        // 1.5 s lets the HUD go away before the next case begins.
        advance(1.5);
    }
    EXPECT_TRUE(helper->hasSKU("42")) << "the item id is remembered as the key";
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());

    // A refused session: the alert with tag 1; "重新登录" repeats the add through the gate.
    serveInTurn(kAddCartMethod, {gatewayAnswer("{}", "ERR_SID_INVALID::请重新登录"), gatewayAnswer("{}")});
    headerAction(2);
    passLoginGate();
    ASSERT_TRUE(answered(kAddCartMethod, ++sent, alertShown()));
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::shownAlerts()[0]->message(), "对不起，您的登录信息已经过期");
    // This alert carries tag 1, and pressing index 1 clears the session and repeats the add
    // through the gate.
    EXPECT_EQ(UIAlertView::shownAlerts()[0]->tag(), 1);
    UIAlertView::shownAlerts()[0]->pressButtonAtIndex(1);
    advance(0.5);
    passLoginGate();
    EXPECT_TRUE(answered(kAddCartMethod, ++sent, hudReads("添加到购物车成功"))) << "the add goes again";
}

}  // namespace
