// The item page's detail tab in step panels in a window, against the loopback gateway and
// open platform: the load on first appearance, the table over the description, the
// description's failure and retry, the error states, the description's links, and the
// buying road (stock, login gate stand-in, group-buy join, buy panel or item web page).
#include "DetailScreenTestSupport.h"

#include "Libraries/QDSDK/Classes/Models/QDItemPromotion.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDItemPromotionBase.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/Web/QDXDetailZoomWebViewController.h"
#include "Libraries/QDShell/Web/QDXH5ItemDetailViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryHelper.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailWebDescModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailSpuCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTipCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXDetailWebView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSummaryCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemWebDescLoadingCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmJoinGroupForItemModel.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace detail_screen_test;
using buy_panel_test::loginGateCompletions;

namespace {

// The gateway method that item answers are served under.
constexpr const char* kDetailMethod = "kapi.wdetail.getItemDetail";

// An item answer: in stock unless the quantity says otherwise, with the extra keys of the
// data object and of the item.
std::string detailItemAnswer(const std::string& extra = "", const std::string& itemExtra = "",
                             const std::string& quantity = "9") {
    // Item 42 in stock with buySupport "true" and price 1000. extra goes into the data object
    // after the item, and itemExtra goes inside the item; a quantity of "0" puts the item out of
    // stock.
    return gatewayAnswer(R"({"trade":{"buySupport":"true"},"item":{"itemNumId":"42","title":"T恤","price":"1000","itemStatus":"正常","quantity":")" + quantity +
                         R"(","picsPath":["http://127.0.0.1:9/i/p.jpg"])" + itemExtra + "}" +
                         (extra.empty() ? "" : "," + extra) + "}");
}

class DetailListener : public QDXItemDetailViewControllerDelegate {
public:
    std::vector<int32_t> statuses;
    void itemDetailViewControllerItemDetailModelDidFinished(QDXItemDetailViewController*,
                                                           QDKapiItemDetailModel* model) override {
        // Records the model's status each time the screen reports that the item's load has ended;
        // the tests wait until at least one status has arrived.
        statuses.push_back(model->loadStatus());
    }
};

class DetailScreen : public DetailScreenTest {
protected:
    std::shared_ptr<QDXItemDetailViewController> screen;
    std::shared_ptr<QDStepNavigationController> steps;
    std::shared_ptr<DetailListener> listener = std::make_shared<DetailListener>();

    void SetUp() override {
        DetailScreenTest::SetUp();
        // Alerts and the browsing history are cleared and both H5 switches turned off, because the
        // buy tests read these switches to choose what is pushed.
        UIAlertView::resetForTesting();
        QDXBrowsingHistoryHelper::clearBrowsingHistory();
        QDPrefsHelper::setBDetailH5Enabled(false);
        QDPrefsHelper::setCDetailH5Enabled(false);
    }
    void TearDown() override {
        UIAlertView::resetForTesting();
        // The recording navigator one test installs is removed.
        QDUINavigator::setNavigator(nullptr);
        QDPrefsHelper::setBDetailH5Enabled(false);
        QDPrefsHelper::setCDetailH5Enabled(false);
        DetailScreenTest::TearDown();
    }

    // The screen as the only step panel, shown; waits for the item's load to end.
    void open(const std::string& answer, const std::string& desc = descAnswer(R"("<p>详情</p>")")) {
        listener->statuses.clear();
        // Both answers are queued before the screen exists, so the load started by show finds
        // them.
        serveInTurn(kDetailMethod, {answer});
        serveInTurn(kDescMethod, {desc});
        screen = QDXItemDetailViewController::initWithItemId("42");
        screen->setDelegate(listener);
        steps = QDStepNavigationController::initWithRootViewController(screen);
        show(steps);
        ASSERT_TRUE(runUntil([&] { return !listener->statuses.empty(); }));
    }
    // Waits for the description's load to end.
    void waitForDesc() {
        // The description is done only when the model has stopped loading and its request has
        // stopped running; the idle run then lets the table update.
        ASSERT_TRUE(runUntil([&] {
            return !screen->webDescModel()->isLoading() && !screen->webDescModel()->request()->isRunning();
        }));
        main->runUntilIdle();
    }
    double rowHeight(int row) {
        return screen->detailTableView()->rectForRowAtIndexPath(NSIndexPath(0, row)).size.height;
    }
    std::vector<std::string> alertTexts() {
        std::vector<std::string> out;
        for (const auto& alert : UIAlertView::shownAlerts()) out.push_back(alert->title() + "|" + alert->message());
        return out;
    }
    // A tap on the buy button; the double-tap recogniser holds single taps for a moment.
    void buy() {
        ASSERT_TRUE(screen->detailSummaryCell());
        // Lays out the window and table so the buy button has its real frame before it is tapped.
        window->layoutIfNeeded();
        screen->detailTableView()->layoutIfNeeded();
        ASSERT_TRUE(UITouchInjector::tap(screen->detailSummaryCell()->buyButton()));
        advance(1.0);
    }
};

TEST_F(DetailScreen, LoadsOnFirstAppearanceAndShowsTheDescriptionBelowTheTable) {
    // A description taller than the screen, so that the page scrolls past the table.
    const std::string tallDesc = "<p style=\"height:3000px\">详情</p>";
    // The description is held, so the 100-point loading row can be checked before the description
    // arrives.
    auto descGate = serveHeld(kDescMethod, descAnswer(R"("<p style=\"height:3000px\">详情</p>")"));
    serveInTurn(kDetailMethod, {detailItemAnswer()});
    screen = QDXItemDetailViewController::initWithItemId("42");
    screen->setDelegate(listener);
    // On the item page (the home tests' stand-in under the page's name), as its child.
    Value pageArgs[] = {Value("42")};
    // The page is created by class name with initWithItemId:, and the screen is added as its
    // child; the screen's view is attached by hand, so nothing appears until the transition
    // begins.
    auto page = std::dynamic_pointer_cast<UIViewController>(NSObjectCreateByNameWithInitializer(
        "QDXItemDetailSplitViewController", "initWithItemId:", pageArgs, UIViewController::staticClass()));
    ASSERT_TRUE(page);
    page->addChildViewController(screen);
    steps = QDStepNavigationController::initWithRootViewController(page);
    show(steps);
    EXPECT_TRUE(server.requests().empty()) << "nothing loads before the screen appears";
    screen->view()->setFrame(page->view()->bounds());
    page->view()->addSubview(screen->view());
    // Beginning the appearance transition is what starts the item's load.
    screen->beginAppearanceTransition(true, false);
    ASSERT_TRUE(runUntil([&] { return !listener->statuses.empty(); }));
    EXPECT_EQ(listener->statuses, (std::vector<int32_t>{QDKapiItemDetailModel::kLoaded}));

    // The browsing history has the item.
    Value history = QDXBrowsingHistoryHelper::auctionArray();
    ASSERT_EQ(history.count(), 1u);
    EXPECT_EQ(history[0]["numId"].stringValue(), "42");
    // The history entry stores the price as the screen shows it, and the first picture.
    EXPECT_EQ(history[0]["price"].stringValue(), screen->itemDetailModel()->itemPriceRange().value_or("?"));
    EXPECT_EQ(history[0]["pic"].stringValue(), "http://127.0.0.1:9/i/p.jpg");
    bool changed = false;
    // The tracked records must hold an event 20003 for the item_detail page.
    for (const auto& record : trackedRecords(home.path()))
        if (record.find("||20003||item_detail||") != std::string::npos) changed = true;
    EXPECT_TRUE(changed) << "the page records its content change";

    // No promotion text, no SPU rows: rows 1 and 2 are closed; the description row waits.
    auto table = screen->detailTableView();
    ASSERT_TRUE(table);
    // The table is the web view's header, so the description scrolls below it; the table is as
    // tall as its content.
    EXPECT_EQ(screen->detailWebView()->headerView(), table);
    EXPECT_GT(rowHeight(0), 0);
    EXPECT_EQ(rowHeight(1), 0);
    EXPECT_EQ(rowHeight(2), 0);
    EXPECT_EQ(rowHeight(3), 100);
    EXPECT_EQ(table->frame().size.height, table->contentSize().height);
    EXPECT_FALSE(screen->detailZoomButton());

    descGate->open();
    waitForDesc();
    // The description row closes once the description has loaded.
    EXPECT_EQ(rowHeight(3), 0);
    EXPECT_TRUE(waitForBody(*screen->detailWebView(), tallDesc));
    EXPECT_TRUE(screen->detailWebView()->loaded());
    auto sent = platformRequests(kDescMethod);
    ASSERT_EQ(sent.size(), 1u);
    // The description request sends the item id as num_iid.
    EXPECT_EQ(sent[0].formItems()["num_iid"], "42");

    {
        RenderedView shot(*screen->view());
        shot.save("DetailScreen_loaded");
    }
    // The zoom button stays below the header until the page scrolls past it.
    auto zoom = screen->detailZoomButton();
    ASSERT_TRUE(zoom);
    const double header = table->frame().size.height;
    const double width = table->frame().size.width;
    // The zoom button sits 40 points from the right edge and 10 points below the header.
    EXPECT_EQ(zoom->frame(), CGRectMake(width - 40, header + 10, 36, 36));
    auto scroll = screen->detailWebView()->enclosingScrollView();
    EXPECT_GE(screen->detailWebView()->documentSize().height, 3000);
    screen->detailWebView()->layoutDetailView();
    // The button's y is the larger of the header height and the scroll offset, plus 10: an offset
    // of header + 250 gives header + 260.
    scroll->setContentOffset(CGPointMake(0, header));
    EXPECT_EQ(zoom->frame().origin.y, header + 10);
    scroll->setContentOffset(CGPointMake(0, header + 250));
    EXPECT_EQ(zoom->frame().origin.y, header + 260);

    // Leaving and coming back: the page is emptied, and shown again.
    screen->cleanupItemWebView();
    EXPECT_FALSE(screen->detailWebView()->loaded());
    screen->startLoadWebData();
    main->runUntilIdle();
    EXPECT_TRUE(waitForBody(*screen->detailWebView(), tallDesc));
    EXPECT_EQ(platformRequests(kDescMethod).size(), 1u) << "the description loads once";
}

TEST_F(DetailScreen, PromotionAndSpuRowsOpenTheirRows) {
    // A promotion with a description and a prop with a value open rows 1 and 2 at the heights of
    // their cells.
    open(detailItemAnswer(R"("promotion":[{"name":"满减","description":"满100减10"}],)"
                          R"("props":[{"propName":"品牌","values":[{"name":"N"}]}])"));
    EXPECT_EQ(rowHeight(1), screen->detailTipCell()->frame().size.height);
    EXPECT_GT(rowHeight(1), 0);
    EXPECT_EQ(rowHeight(2), screen->spuCell()->frame().size.height);
    EXPECT_GT(rowHeight(2), 0);
}

TEST_F(DetailScreen, DescriptionFailureOffersAReloadWithoutCache) {
    // An error_response from the open platform fails the description but not the item.
    open(detailItemAnswer(), R"({"error_response":{"code":7,"msg":"Remote service error"}})");
    waitForDesc();
    auto cell = screen->webDescLoadingCell();
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->errorView());
    EXPECT_EQ(cell->errorView()->subtitleLabel()->text(), "获取宝贝详情内容失败");
    auto retry = cell->errorView()->actionButton();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->titleForState(UIControlStateNormal), "重新加载");
    EXPECT_EQ(rowHeight(3), 100);

    serveInTurn(kDescMethod, {descAnswer(R"("二")")});
    ASSERT_TRUE(UITouchInjector::tap(retry));
    // After the tap, the loading label replaces the error view as the first subview of the cell.
    EXPECT_EQ(cell->contentView()->subviews().at(0).get(), static_cast<UIView*>(cell->webLoadingActityLabel().get()));
    waitForDesc();
    EXPECT_EQ(platformRequests(kDescMethod).size(), 2u);
    EXPECT_TRUE(waitForBody(*screen->detailWebView(), "二"));
    EXPECT_EQ(rowHeight(3), 0);
}

TEST_F(DetailScreen, DetailErrorsShowTheCryingPicture) {
    struct Case {
        std::string code;
        bool cry;
        bool retry;
    };
    // The first five codes show the crying picture cached from kErrorImageURL, and OTHER_ERR does
    // not; only ERRCODE_QUERY_DETAIL_FAIL has no retry button.
    const std::vector<Case> cases = {
        {"ERRCODE_QUERY_DETAIL_FAIL", true, false}, {"PARAM_ERR", true, true},     {"NO_SELLER", true, true},
        {"NO_STDCATEGORY", true, true},             {"SYSTEM_ERROR", true, true}, {"OTHER_ERR", false, true},
    };
    auto cry = URLImageResponse::cachedImageForURL(QDXItemDetailViewController::kErrorImageURL);
    ASSERT_TRUE(cry);
    for (const auto& c : cases) {
        listener->statuses.clear();
        open(gatewayAnswer("{}", c.code + "::失败"));
        main->runUntilIdle();
        EXPECT_EQ(listener->statuses, (std::vector<int32_t>{QDKapiItemDetailModel::kFailed})) << c.code;
        auto error = screen->errorView();
        ASSERT_TRUE(error) << c.code;
        EXPECT_EQ(error->imageView() && error->imageView()->image() == cry, c.cry) << c.code;
        EXPECT_EQ(error->actionButton() != nullptr, c.retry) << c.code;
        // No table is built when the item fails.
        EXPECT_FALSE(screen->detailTableView()) << c.code;
        window->setRootViewController(nullptr);
    }
}

TEST_F(DetailScreen, DescriptionLinksGoToTheNavigatorOrNowhere) {
    auto navigator = std::make_shared<RecordingDetailNavigator>();
    QDUINavigator::setNavigator(navigator);
    open(detailItemAnswer());
    waitForDesc();
    auto web = screen->detailWebView();
    ASSERT_TRUE(waitForBody(*web, "<p>详情</p>"));
    struct Case {
        std::string href;
        bool routed;
    };
    // Only the http link reaches the navigator; the javascript, file and custom-scheme links are
    // dropped, and in every case the description's page is not replaced.
    const std::vector<Case> cases = {
        {"http://a.m.test/item.htm?id=1", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"quenda://item?id=1", false},
    };
    for (const auto& c : cases) {
        navigator->opened.clear();
        web->clickLink(c.href);
        main->runUntilIdle();
        EXPECT_TRUE(waitForBody(*web, "<p>详情</p>")) << c.href << " is never loaded here";
        EXPECT_FALSE(web->isLoading()) << c.href;
        ASSERT_EQ(navigator->opened.size(), c.routed ? 1u : 0u) << c.href;
        if (!c.routed) continue;
        auto action = navigator->opened[0];
        EXPECT_EQ(action->urlPath(), std::optional<std::string>(c.href));
        EXPECT_TRUE(action->skipWeb());
        // The action opens the URL without the web step, uses style 5, and records the web view as
        // its source.
        EXPECT_EQ(action->transitionStyle(), 5) << "style 0 is replaced by the default";
        EXPECT_EQ(action->sourceView(), web);
    }
}

TEST_F(DetailScreen, ZoomButtonOpensTheDescriptionFullScreen) {
    serveInTurn(kDetailMethod, {detailItemAnswer()});
    serveInTurn(kDescMethod, {descAnswer(R"("<p>大图</p>")")});
    screen = QDXItemDetailViewController::initWithItemId("42");
    screen->setDelegate(listener);
    // A plain navigation controller, so that the zoom screen is pushed onto it.
    auto navigation = QDNavigationController::initWithRootViewController(screen);
    show(navigation);
    ASSERT_TRUE(runUntil([&] { return !listener->statuses.empty(); }));
    waitForDesc();
    ASSERT_TRUE(screen->detailZoomButton());
    window->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(screen->detailZoomButton()));
    advance(1.0);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto zoom = std::dynamic_pointer_cast<QDXDetailZoomWebViewController>(navigation->viewControllers().back());
    ASSERT_TRUE(zoom);
    // The zoom screen gets the description wrapped in html and body tags.
    EXPECT_EQ(zoom->detailHtml(), "<html><body><p>大图</p></body></html>");
}

TEST_F(DetailScreen, DoubleTapScrollsTheTableToItsFirstRow) {
    open(detailItemAnswer());
    auto table = screen->detailTableView();
    table->setContentOffset(CGPointMake(0, 40));
    // A tap count of 2 at (100, 100) in the screen's view is a double tap; it brings offset 40
    // back to 0.
    UITouchInjector::tapAt(window, screen->view()->convertPointToView(CGPointMake(100, 100), nullptr), 2);
    advance(0.5);
    EXPECT_EQ(table->contentOffset().y, 0);
}

// ------------------------------------------------------------------ buying

TEST_F(DetailScreen, BuyingChecksTheStockThenPassesTheGate) {
    // Quantity "0": the buy tap shows the no-stock alert and never reaches the login gate.
    open(detailItemAnswer("", "", "0"));
    buy();
    EXPECT_EQ(alertTexts(), (std::vector<std::string>{"没有库存,无法购买|"}));
    EXPECT_TRUE(loginGateCompletions().empty()) << "no login for an item out of stock";
    UIAlertView::shownAlerts().back()->dismissWithClickedButtonIndexAnimated(0, false);

    struct Case {
        std::string itemExtra;
        bool mallSwitch, otherSwitch;
        bool webPage;
    };
    // Without a tag, the second switch decides and the first is ignored; with tag value "4", the
    // first switch decides and the second is ignored. The web page is pushed when the deciding
    // switch is on, and the buy panel when it is off.
    const std::vector<Case> cases = {
        {"", false, true, true},
        {"", false, false, false},
        {R"(,"tag":{"value":"4"})", true, false, true},
        {R"(,"tag":{"value":"4"})", false, true, false},
    };
    for (const auto& c : cases) {
        open(detailItemAnswer("", c.itemExtra));
        QDPrefsHelper::setBDetailH5Enabled(c.mallSwitch);
        QDPrefsHelper::setCDetailH5Enabled(c.otherSwitch);
        loginGateCompletions().clear();
        buy();
        ASSERT_EQ(loginGateCompletions().size(), 1u) << c.itemExtra;
        EXPECT_EQ(steps->viewControllers().size(), 1u) << "nothing before the gate answers";
        // A completion of true lets the purchase go on; 1.0 seconds lets the push finish.
        loginGateCompletions()[0](true);
        advance(1.0);  // the push animation ends
        ASSERT_EQ(steps->viewControllers().size(), 2u) << c.itemExtra;
        auto pushed = steps->viewControllers().back();
        if (c.webPage) EXPECT_TRUE(std::dynamic_pointer_cast<QDXH5ItemDetailViewController>(pushed)) << c.itemExtra;
        else EXPECT_TRUE(std::dynamic_pointer_cast<QDXKapiItemBuyController>(pushed)) << c.itemExtra;
        // Whatever is pushed is 698 points wide in the step panels.
        EXPECT_EQ(pushed->view()->frame().size.width, 698) << c.itemExtra;
        window->setRootViewController(nullptr);
    }
}

TEST_F(DetailScreen, GroupBuyJoinsOnceThenGoesToTheBuyPanel) {
    logIn();
    // An item in an open group buy: the buy goes through a join request first.
    open(detailItemAnswer(R"("swarmItemInfo":{"activityPrice":"990","swarmItemStatus":"AVAIL_BUY"})"));
    serveInTurn(kJoinMethod, {descPlatformAnswer(kJoinMethod, R"({"result":{"result_code":"SUCCESS_APPLY","key":"k%3D1"}})")});
    buy();
    ASSERT_EQ(loginGateCompletions().size(), 1u);
    // The gate's answer starts the join, with a progress HUD shown while it runs.
    loginGateCompletions()[0](true);
    auto hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->labelText(), "获取蜂拼信息...");
    ASSERT_TRUE(runUntil([&] { return screen->joinResult() != nullptr; }));
    auto joins = platformRequests(kJoinMethod);
    ASSERT_EQ(joins.size(), 1u);
    // The join sends the item id and the terminal type.
    EXPECT_EQ(joins[0].formItems()["item_id"], "42");
    EXPECT_EQ(joins[0].formItems()["terminal_type"], "IPHONE");

    // Joined: the promotion is kept and the purchase goes on through the gate again.
    auto promotion = screen->itemDetailModel()->externalPromotion();
    ASSERT_TRUE(promotion);
    ASSERT_TRUE(promotion->swarm_prom());
    // The key in the answer is percent-decoded, "k%3D1" to "k=1". The activity price 990 comes
    // from swarmItemInfo and the original 1000 from the item's price.
    EXPECT_EQ(promotion->swarm_prom()->swarmKey, QDText("k=1"));
    ASSERT_TRUE(promotion->swarm_prom()->swarmItem);
    EXPECT_EQ(promotion->swarm_prom()->swarmItem->activity_price, 990);
    EXPECT_EQ(promotion->swarm_prom()->swarmItem->original_price, 1000);
    // A successful join asks the gate a second time, and its answer pushes the buy panel.
    ASSERT_EQ(loginGateCompletions().size(), 2u);
    loginGateCompletions()[1](true);
    main->runUntilIdle();
    ASSERT_EQ(steps->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXKapiItemBuyController>(steps->viewControllers().back()));

    // A second buy skips the join.
    steps->popViewControllerAnimated(false);
    main->runUntilIdle();
    buy();
    loginGateCompletions().back()(true);
    main->runUntilIdle();
    // The join is kept, so the second purchase goes straight to the buy panel without a new join
    // request.
    EXPECT_EQ(platformRequests(kJoinMethod).size(), 1u);
    EXPECT_EQ(steps->viewControllers().size(), 2u);
}

TEST_F(DetailScreen, JoinAnswersShowTheirTexts) {
    // The default zone is fixed at GMT+8, which the 08:00 in the ORDER_MADE text depends on.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600));
    logIn();
    struct Case {
        std::string answer;
        std::vector<std::string> alerts;
    };
    // ORDER_MADE and BUSY show their own messages, an unknown result code shows nothing, and a
    // platform error shows the join-failed alert.
    const std::vector<Case> cases = {
        {descPlatformAnswer(kJoinMethod, R"({"result":{"result_code":"ORDER_MADE","message":"0"}})"),
         {"|您已下单，但未付款，请在08:00前付款，否则订单将被关闭。"}},
        {descPlatformAnswer(kJoinMethod, R"({"result":{"result_code":"BUSY"}})"), {"|系统繁忙，请稍候再试"}},
        {descPlatformAnswer(kJoinMethod, R"({"result":{"result_code":"SOMETHING_NEW"}})"), {}},
        {R"({"error_response":{"code":7,"msg":"Remote service error"}})", {"对不起|参团失败"}},
    };
    for (const auto& c : cases) {
        UIAlertView::resetForTesting();
        loginGateCompletions().clear();
        open(detailItemAnswer(R"("swarmItemInfo":{"activityPrice":"990","swarmItemStatus":"AVAIL_BUY"})"));
        serveInTurn(kJoinMethod, {c.answer});
        buy();
        ASSERT_EQ(loginGateCompletions().size(), 1u);
        loginGateCompletions()[0](true);
        // Waits until the join has been sent and its model has stopped loading; the time advanced
        // afterwards lets alerts and the HUD settle.
        ASSERT_TRUE(runUntil([&] { return platformRequests(kJoinMethod).size() > 0 && !screen->swarmJoinGroupForItemModel()->isLoading(); }));
        main->runUntilIdle();
        advance(1.5);
        EXPECT_EQ(alertTexts(), c.alerts) << c.answer;
        // No case buys: nothing is pushed, the gate is asked only once, and the HUD is hidden or
        // fully transparent.
        EXPECT_EQ(steps->viewControllers().size(), 1u) << "nothing bought: " << c.answer;
        EXPECT_EQ(loginGateCompletions().size(), 1u) << c.answer;
        auto hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
        ASSERT_TRUE(hud);
        EXPECT_TRUE(hud->isHidden() || hud->alpha() == 0) << "the HUD goes: " << c.answer;
        window->setRootViewController(nullptr);
        server.clearRequests();
    }
}

}  // namespace
