// The bought-trades list as a screen against the loopback open platform and gateway:
// the actions of its buttons (payment hand-off and rating screen, both by name or
// pushed; the reminder and its button's animation on the virtual clock), taps on
// sub-order and logistics rows, the logistics rows' texts (late answers included),
// reloads by notification, badge notifications, the empty list and a rendered look.
#include "TradeListTestSupport.h"

#include "LoginGateTestSupport.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"

#include "Libraries/QDUI/Views/QDEmptyView.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Libraries/QDXScreens/Account/QDNotifyDeliveryModel.h"
#include "Libraries/QDXScreens/Account/QDTraceStatusCell.h"
#include "Libraries/QDXScreens/Account/QDTraceStatusItem.h"
#include "Libraries/QDXScreens/Account/QDTradeTitleItem.h"
#include "Libraries/QDXScreens/Account/QDAllTraceDataSource.h"
#include "Libraries/QDXScreens/Account/QDXAllTraceViewController.h"
#include "Libraries/QDXScreens/Account/QDXOrderRateViewController.h"
#include "Libraries/QDXScreens/Account/QDXTraceInfoViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/QDUI/TransitionStyleRecorder.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"

using namespace trade_list_test;

namespace {

class TradeListScreen : public TradeListTest {
protected:
    // Answers the row's control only when the row holds a QDTradeTitleItem whose control is a
    // UIButton. Any other row, or a row past the end (rowItem gives nullptr), yields nullptr,
    // which tapButton then fails on.
    std::shared_ptr<UIButton> actionButton(int64_t row) {
        auto title = std::dynamic_pointer_cast<QDTradeTitleItem>(rowItem(row));
        return title ? std::dynamic_pointer_cast<UIButton>(title->control()) : nullptr;
    }
    // Each assert ends the helper on failure, so settle runs only after a tap that went through.
    void tapButton(const std::shared_ptr<UIButton>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(UITouchInjector::tap(button));
        settle();
    }
    // The control names clicked, in order.
    std::vector<std::string> clicks() {
        std::vector<std::string> out;
        // Reads every tracked record for home's path. A record counts as a click only with at
        // least five fields and field 3 equal to "2101". The kept name is the text after the last
        // underscore of field 4; with no underscore, rfind gives npos, npos + 1 wraps to 0, and
        // the whole field is kept.
        for (const auto& record : trackedRecords(home.path())) {
            auto f = trace_test::fields(record);
            if (f.size() >= 5 && f[3] == "2101") out.push_back(f[4].substr(f[4].rfind('_') + 1));
        }
        return out;
    }
    std::shared_ptr<QDTraceStatusItem> logisticsItem(int64_t row) {
        return std::dynamic_pointer_cast<QDTraceStatusItem>(rowItem(row));
    }
    // Waits for at least n trace requests and for every trace model in the list to be idle with no
    // running request, then settles either way. Unlike tradesSettled, it does not demand exactly n
    // requests.
    bool tracesSettled(size_t n) {
        bool ok = runUntil([&] {
            if (sentTo(QDTraceModel::kMethod).size() < n) return false;
            for (const auto& record : list->traceModelArray())
                if (record.model->isLoading() || (record.model->request() && record.model->request()->isRunning()))
                    return false;
            return true;
        });
        settle();
        return ok;
    }
    // The rating and trace screens are pushed onto the step panels, so they show up here; the
    // item-detail home goes onto navigation instead.
    std::shared_ptr<UIViewController> topStep() { return steps->viewControllers().back(); }
};

}  // namespace

TEST_F(TradeListScreen, PayAndConfirmReceiptGoToTheHandOffForTradesWithAPaymentNumber) {
    struct Case {
        int32_t type;
        const char* coinwell;  // nullptr: none sent
        int32_t action;        // 0: the hand-off is not asked
        const char* click;
    };
    // With coinwell_no "CW1", type 0 asks action 1 and type 2 asks action 2. The "无" value, an
    // empty string and a missing field leave the hand-off uncalled, yet the tap is still tracked
    // under the button's name.
    for (const auto& c : std::vector<Case>{{0, "CW1", 1, "Button-Pay"},
                                           {0, "无", 0, "Button-Pay"},
                                           {0, "", 0, "Button-Pay"},
                                           {0, nullptr, 0, "Button-Pay"},
                                           {2, "CW1", 2, "Button-ConfirmPay"},
                                           {2, "无", 0, "Button-ConfirmPay"}}) {
        SCOPED_TRACE(std::string(c.coinwell ? c.coinwell : "nil") + " " + c.click);
        // Built by hand rather than by tradeJSON so coinwell_no can be left out or set to any
        // text; the trade's closing brace is added on the open() line after the optional field.
        std::string trade = R"({"tid":7,"seller_nick":"店","orders":{"order":[)" + tradeOrder("甲") + "]}";
        if (c.coinwell) trade += R"(,"coinwell_no":")" + std::string(c.coinwell) + "\"";
        open(c.type, {tradesPage({trade + "}"}, 1)});
        // Cleared after open(), like clicksBefore, so only what the tap itself caused is counted.
        TradeListHandOffStandIn::calls().clear();
        const size_t clicksBefore = clicks().size();
        tapButton(actionButton(0));
        auto& calls = TradeListHandOffStandIn::calls();
        if (!c.action) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            // The hand-off must get the very trade object the model holds and the list itself as
            // the presenting controller.
            EXPECT_EQ(calls[0].trade, list->tradeModel()->tradeArray()[0]);
            EXPECT_EQ(calls[0].from, list);
            EXPECT_EQ(calls[0].action, c.action);
            EXPECT_TRUE(calls[0].fortiva);
        }
        auto all = clicks();
        // Exactly one new click record per tap, whether or not the hand-off ran.
        ASSERT_EQ(all.size(), clicksBefore + 1);
        EXPECT_EQ(all.back(), c.click);
    }
}

TEST_F(TradeListScreen, RemindingTheSellerAnimatesTheButton) {
    struct Case {
        std::string answer;
        const char* finalTitle;
        bool icon;
    };
    // Success ends on the success title with the green icon; each error code ends on its own title
    // with no icon.
    for (const auto& c : std::vector<Case>{
             {gatewayAnswer("{}"), "   发送提醒成功", true},
             {gatewayAnswer("{}", "ERRCODE_NOTIFY_TOO_MANY::提醒太频繁"), "发送超限", false},
             {gatewayAnswer("{}", "ERRCODE_SERVER_BUSY::稍后再试"), "提醒失败", false},
         }) {
        SCOPED_TRACE(c.finalTitle);
        // Kind 1 with trades 301 and 302, one sub-order each, so rows run title, sub-order, detail
        // per trade and row 3 is trade 302's title.
        open(1, {tradesPage(plainTrades(2, 301), 2)});
        // The remind request's single gateway answer is queued before the tap.
        serveInTurn(QDNotifyDeliveryModel::kMethod, {c.answer});
        const size_t before = server.requests().size();
        auto button = actionButton(3);  // the second trade's title row
        ASSERT_TRUE(button);
        tapButton(button);
        // The list keeps the tapped button as the one whose animation it drives.
        EXPECT_EQ(list->notifyDeliveryButton(), button);
        EXPECT_EQ(button->titleForState(UIControlStateNormal), "发送中......");
        EXPECT_FALSE(button->imageForState(UIControlStateNormal));
        // Waits for a request beyond the count taken before the tap and for the remind model to be
        // idle with a finished request.
        ASSERT_TRUE(runUntil([&] {
            auto& model = *list->notifyDeliveryModel();
            return server.requests().size() > before && !model.isLoading() && model.request() &&
                   !model.request()->isRunning();
        }));
        settle();
        // The last request sent names trade 302, the second trade, as orderId.
        EXPECT_EQ(sentData(server.requests().size() - 1)["orderId"].stringValue(), "302");
        // Still the sending text until the 1.0 s delay and the fade out have passed.
        EXPECT_EQ(button->titleForState(UIControlStateNormal), "发送中......");
        // Two steps of virtual time, 1.6 s then 0.6 s, 2.2 s in all, carry the button past the
        // delay and the fade, so the final title is set and the label's alpha is back to 1.
        advance(1.6);
        advance(0.6);
        EXPECT_EQ(button->titleForState(UIControlStateNormal), c.finalTitle);
        EXPECT_NEAR(button->titleLabel()->alpha(), 1.0, 1e-6);
        // Compares against the named image object; it matches only in the success case.
        EXPECT_EQ(button->imageForState(UIControlStateNormal) == UIImage::imageNamed("trade_image_green_icon"), c.icon);
        EXPECT_TRUE(button->isEnabled());
        if (c.icon) {
            RenderedView shot(*list->view());
            shot.save("TradeList_reminded");
        }
    }
    const auto all = clicks();
    // Tracked records pile up across the three cases, so the name appears once per case.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Button-NotifyDelivery"), 3);
}

TEST_F(TradeListScreen, RatePushesTheRatingScreenOnlyWhileASubOrderAwaitsRating) {
    // Trade 1 can be rated and has a sub-order with buyer_rate false. Trade 2's only sub-order is
    // already rated, which gives it the disabled button.
    open(3, {tradesPage({tradeJSON(1, {tradeOrder("甲", R"("buyer_rate":false)")}, R"("can_rate":true,"sid":"9001")"),
                         tradeJSON(2, {tradeOrder("乙", R"("buyer_rate":true)")}, R"("can_rate":true)")},
                        2)});
    tapButton(actionButton(0));
    // Lets the push complete on the virtual clock before the top of the steps is read.
    advance(1);
    auto rate = std::dynamic_pointer_cast<QDXOrderRateViewController>(topStep());
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->trade(), list->tradeModel()->tradeArray()[0]);
    // Popped without animation so the list is back on top before the second check.
    steps->popViewControllerAnimated(false);
    settle();

    // The second trade's button is the disabled "已评价"; asked anyway, nothing is pushed.
    auto rated = actionButton(3);
    ASSERT_TRUE(rated);
    EXPECT_EQ(rated->titleForState(UIControlStateNormal), "已评价");
    // Called directly because a disabled button takes no tap. The check is that the list itself
    // still refuses to push.
    list->startRate(rated);
    advance(1);
    EXPECT_EQ(topStep(), list);
    const auto all = clicks();
    // The direct call is tracked as well, so the name appears twice: once for the tap and once for
    // startRate.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Button-Comments"), 2);
}

TEST_F(TradeListScreen, ASubOrderTapOpensTheItemDetailHomeOverAllLoadedSubOrders) {
    // Kind 0 lists each trade as title, sub-orders and detail, with no logistics row.
    open(0, {tradesPage({tradeJSON(1, {tradeOrder("甲"), tradeOrder("乙")}), tradeJSON(2, {tradeOrder("丙"), tradeOrder("丁")})},
                        2)});
    auto recorder = std::make_shared<TransitionStyleRecorder>();
    navigation->setDelegate(recorder);
    tapRow(5);  // 丁: title, 甲, 乙, detail, title, 丙, 丁
    advance(1);
    auto home = std::dynamic_pointer_cast<ItemDetailHomeStandIn>(navigation->viewControllers().back());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->model, list->tradeModel());
    // The index counts sub-orders across both trades in order (甲 0, 乙 1, 丙 2, 丁 3), skipping title
    // and detail rows.
    EXPECT_EQ(home->index, 2);
    // Exactly one transition is recorded for the push.
    EXPECT_EQ(recorder->styles, (std::vector<QDTransitionStyle>{5}));
}

TEST_F(TradeListScreen, LogisticsRowsLoadTheirTraceWhenTheyComeIntoView) {
    struct Case {
        std::string answer;
        const char* text;
        bool opens;
    };
    // A waybill with steps shows the last step and opens. No waybill, or no steps, gives the
    // no-information text. An error with a message shows that message; without one, the generic
    // failure text appears.
    for (const auto& c : std::vector<Case>{
             {traceAnswer("SF1001", {"卖家已发货", "已签收，签收人：本人"}), "已签收，签收人：本人", true},
             {traceAnswer("", {"卖家已发货"}), "暂无物流流转信息", false},
             {traceAnswer("SF1001", {}), "暂无物流流转信息", false},
             {openPlatformError("15", "物流信息不存在"), "物流信息不存在", false},
             {openPlatformError("15"), "请求失败，请刷新", false},
         }) {
        SCOPED_TRACE(c.text);
        // The answer is held behind a gate so the loading text can be checked before it arrives.
        auto gate = serveHeld(QDTraceModel::kMethod, c.answer);
        open(2, {tradesPage({tradeJSON(88, {tradeOrder("甲")})}, 1)});
        // Kind 2 with one sub-order lays out title, sub-order, logistics, so the logistics row is
        // row 2.
        const int64_t row = 2;
        // Trace models exist only once page 1 has been built.
        ASSERT_TRUE(runUntil([&] { return !list->traceModelArray().empty(); }));
        EXPECT_EQ(logisticsItem(row)->text(), "正在获取...");
        auto cell = std::dynamic_pointer_cast<QDTraceStatusCell>(showRow(row));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), "正在获取...");
        gate->open();
        ASSERT_TRUE(tracesSettled(1));
        auto sent = sentTo(QDTraceModel::kMethod).back().formItems();
        // tradeJSON makes the seller nick "店" followed by the tid, so trade 88 sends "店88".
        EXPECT_EQ(sent["tid"], "88");
        EXPECT_EQ(sent["seller_nick"], "店88");
        EXPECT_EQ(logisticsItem(row)->text(), c.text);
        EXPECT_EQ(logisticsItem(row)->haveOutSid(), c.opens);
        // The cell is fetched again, since the answer may have reloaded the row.
        cell = std::dynamic_pointer_cast<QDTraceStatusCell>(table()->cellForRowAtIndexPath(NSIndexPath(0, row)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), c.text);
        // The arrow shows only on rows that open the trace screen.
        EXPECT_EQ(cell->arrowView()->isHidden(), !c.opens);

        // The tap pushes the trace screen only when the answer carried a waybill.
        tapRow(row);
        advance(1);
        auto trace = std::dynamic_pointer_cast<QDXTraceInfoViewController>(topStep());
        EXPECT_EQ(bool(trace), c.opens);
        if (trace) {
            EXPECT_EQ(trace->tid(), "88");
            EXPECT_EQ(trace->sellerNick(), "店88");
            EXPECT_EQ(trace->view()->frame().size.width, 372);
            RenderedView shot(*window);
            shot.save("TradeList_trace_panel");
        }
    }
}

TEST_F(TradeListScreen, ALateTraceAnswerChangesOnlyItsOwnTradesRow) {
    auto gate = serveHeld(QDTraceModel::kMethod, traceAnswer("SF1", {"旧的答复"}));
    // First page: trade 1 alone, with its logistics row at 2. The reload's page puts trade 2 (two
    // sub-orders) before trade 1.
    open(2, {tradesPage({tradeJSON(1, {tradeOrder("甲")})}, 1),
             tradesPage({tradeJSON(2, {tradeOrder("乙"), tradeOrder("丙")}), tradeJSON(1, {tradeOrder("甲")})}, 2)});
    ASSERT_TRUE(runUntil([&] { return list->traceModelArray().size() == 1; }));
    EXPECT_EQ(list->traceModelArray()[0].itemIndex, 2);

    // A reload puts another trade's sub-order where the logistics row was.
    serveInTurn(QDTraceModel::kMethod, {traceAnswer("SF2", {"新的答复"})});
    list->reload();
    ASSERT_TRUE(tradesSettled(2));
    // After the reload, row 2 is trade 2's second sub-order.
    ASSERT_EQ(list->tradeDataSource()->typeOfItem(NSIndexPath(0, 2)), QDTradeDataSource::kOrderRow);
    // Releases the first answer only after its row has moved.
    gate->open();
    // Row 7 is trade 1's logistics row in the new layout: title 0, 乙 1, 丙 2, logistics 3, detail
    // 4, title 5, 甲 6, logistics 7.
    showRow(7);
    // Three requests in all: the held one, plus one for each logistics row of the new page.
    ASSERT_TRUE(tracesSettled(3)) << sentTo(QDTraceModel::kMethod).size() << " " << list->traceModelArray().size();
    // The old answer belonged to trade 1, whose logistics row is now row 7; row 2 stays a sub-order.
    EXPECT_FALSE(logisticsItem(2));
    EXPECT_EQ(list->tradeDataSource()->typeOfItem(NSIndexPath(0, 3)), QDTradeDataSource::kLogisticsRow);
    // Neither logistics row of the new page may show the stale answer.
    for (int64_t row : {3, 7}) {
        auto item = logisticsItem(row);
        ASSERT_TRUE(item) << row;
        EXPECT_NE(item->text(), "旧的答复") << row;
    }
}

TEST_F(TradeListScreen, ReloadNotificationsReachTheListsOfTheirBits) {
    struct Case {
        Value object;
        std::vector<bool> reloads;  // lists 0 to 3
    };
    // Numbers act as masks with bit k for list k: 1 reaches list 0, 8 reaches list 3, and 12 = 4 +
    // 8 reaches lists 2 and 3. "all", or no object at all, reaches every list.
    for (const auto& c : std::vector<Case>{{Value(1), {true, false, false, false}},
                                           {Value(8), {false, false, false, true}},
                                           {Value(12), {false, false, true, true}},
                                           {Value("all"), {true, true, true, true}},
                                           {Value(), {true, true, true, true}}}) {
        SCOPED_TRACE(c.object.description());
        std::vector<bool> reloaded;
        for (int32_t type = 0; type < 4; ++type) {
            open(type, {tradesPage(plainTrades(1), 1)});
            // The pending request object before posting; a reload replaces it right away.
            auto before = list->tradeModel()->request();
            NSNotificationCenter::defaultCenter()->postNotificationNameObject("QDXRefreshTradeListNotification", c.object);
            // A reload sends its request at once.
            reloaded.push_back(list->tradeModel()->request() != before);
            // tradesSettled demands exactly 2 requests after a reload and 1 otherwise, so a reload
            // that happens late or twice also fails here.
            ASSERT_TRUE(tradesSettled(reloaded.back() ? 2 : 1));
            server.clearRequests();
        }
        EXPECT_EQ(reloaded, c.reloads);
    }
}

TEST_F(TradeListScreen, EveryPagePostsTheBadgeAndAnEmptyListShowsItsMessage) {
    open(2, {tradesPage(plainTrades(3), 23)});
    ASSERT_EQ(noteCount("waittoconfirm_notification_QDNotificationCountView"), 1u);
    // The badge carries total_results (23), not the three trades on the page.
    EXPECT_EQ((*lastNote("waittoconfirm_notification_QDNotificationCountView"))["newCount"].intValue(), 23);
    EXPECT_EQ(list->headerLabel()->text(), "等待买家收货");
    EXPECT_EQ(list->dataForUserTrack()["trade_status"].stringValue(), "WAIT_BUYER_CONFIRM_GOODS");
    RenderedView shot(*window);
    shot.save("TradeList_waiting_for_receipt");

    // The table went back to its start for the new page 1; the refresh button spun meanwhile.
    table()->setContentOffset(CGPointMake(0, 200));
    // The reload's answer is held so the in-flight state can be checked.
    auto held = serveHeld(kTradeListTradesMethod, tradesPage(plainTrades(3), 23));
    list->reload();
    ASSERT_TRUE(runUntil([&] { return list->tradeModel()->isLoading(); }));
    settle();
    // The activity view, found by its tag, is present only while the model loads.
    EXPECT_TRUE(list->refreshButton()->viewWithTag(QDUserRefreshButton::kActivityViewTag));
    held->open();
    ASSERT_TRUE(tradesSettled(2));
    EXPECT_FALSE(list->refreshButton()->viewWithTag(QDUserRefreshButton::kActivityViewTag));
    EXPECT_EQ(table()->contentOffset().y, 0);
    // The reloaded page 1 posts the badge again.
    EXPECT_EQ(noteCount("waittoconfirm_notification_QDNotificationCountView"), 2u);

    // Kind 0 with an empty page and total 0 posts its own badge name with a count of 0.
    open(0, {tradesPage({}, 0)});
    EXPECT_EQ((*lastNote("waittobuy_notification_QDNotificationCountView"))["newCount"].intValue(), 0);
    auto empty = list->tradeEmptyView();
    ASSERT_TRUE(empty->superview());
    EXPECT_EQ(empty->messageLabel()->text(), "没有找到符合条件的记录");
    auto& subviews = list->view()->subviews();
    // The refresh button is the front-most subview, so it stays above the empty view.
    EXPECT_EQ(subviews.back(), list->refreshButton());
    // A 50 × 50 button placed 20 points from the right edge (70 − 50) and 19 from the bottom (69 −
    // 50).
    EXPECT_EQ(list->refreshButton()->frame(),
              CGRectMake(list->view()->bounds().size.width - 70, list->view()->bounds().size.height - 69, 50, 50));
    RenderedView emptyShot(*window);
    emptyShot.save("TradeList_empty");

    // The refresh button loads page 1 again; the list is no longer empty.
    serveInTurn(kTradeListTradesMethod, {tradesPage(plainTrades(1), 1)});
    tapButton(list->refreshButton());
    ASSERT_TRUE(tradesSettled(2));
    // The empty view leaves once trades arrive.
    EXPECT_FALSE(empty->superview());

    auto fresh = QDXTradeListViewController::init();
    // A list whose type was never set reports "Unknown".
    EXPECT_EQ(fresh->dataForUserTrack()["trade_status"].stringValue(), "Unknown");
}

// The refresh button loads the list again and has the main screen ask every kind's count again:
// a trade that left this list's kind (shipped, paid) leaves its old kind's badge too.
TEST_F(TradeListScreen, TheRefreshButtonHasTheMainScreenAskEveryCountAgain) {
    auto mainScreen = std::make_shared<login_gate_test::QDXMainViewController>();
    // Installed globally so the refresh tap can reach the main screen; it is reset at the end of
    // the test.
    QDXVozContainerHelper::setMainViewController(mainScreen);
    open(2, {tradesPage(plainTrades(1), 1)});
    // Opening the list alone asks for no counts.
    EXPECT_EQ(mainScreen->tradeCountsAsked, 0u);
    serveInTurn(kTradeListTradesMethod, {tradesPage(plainTrades(2), 2)});
    tapButton(list->refreshButton());
    ASSERT_TRUE(tradesSettled(2));
    EXPECT_EQ(mainScreen->tradeCountsAsked, 1u);
    EXPECT_EQ(mainScreen->countsAsked, 0u) << "the counts alone: nothing else (the cart) is reloaded";
    EXPECT_EQ((*lastNote("waittoconfirm_notification_QDNotificationCountView"))["newCount"].intValue(), 2);
    QDXVozContainerHelper::setMainViewController(nullptr);
}

TEST_F(TradeListScreen, TheLastRowScrollsClearOfTheRefreshButton) {
    // Scrolled to its end, the list's last row (the trade's 订单详情) stands clear above the
    // refresh button that floats over the table's foot.
    open(2, {tradesPage(plainTrades(8), 8)});
    // Eight trades are used so that scrolling has an end to reach.
    ASSERT_GT(table()->contentSize().height, table()->bounds().size.height) << "a list longer than the screen";
    table()->setContentOffset(table()->maximumContentOffset());
    table()->layoutIfNeeded();
    const int64_t section = table()->numberOfSections() - 1;
    const NSIndexPath last(section, table()->numberOfRowsInSection(section) - 1);
    // The row's rect is converted into the list's view, where the button's frame lives, so the two
    // can be compared.
    const CGRect row = table()->convertRectToView(table()->rectForRowAtIndexPath(last), list->view().get());
    EXPECT_LE(CGRectGetMaxY(row), CGRectGetMinY(list->refreshButton()->frame()));
}

TEST(TradeScreensByName, TheMainScreensWayOfMakingThem) {
    // A one-element array, but the span has length 0, so the initializer gets no arguments.
    const Value none[] = {Value()};
    for (int64_t type : {0, 1, 2, 3}) {
        auto made = std::dynamic_pointer_cast<QDXTradeListViewController>(NSObjectCreateByNameWithInitializer(
            "QDXTradeListViewController", "init", std::span<const Value>(none, 0), UIViewController::staticClass()));
        ASSERT_TRUE(made);
        // Set by key as the main screen does; the model's status must follow statusForTradeType
        // for that kind.
        made->setValueForKey(Value(type), "tradeType");
        EXPECT_EQ(made->tradeType(), type);
        EXPECT_EQ(made->tradeModel()->status(), QDXTradeListViewController::statusForTradeType(int32_t(type)));
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXAllTraceViewController>(NSObjectCreateByNameWithInitializer(
        "QDXAllTraceViewController", "init", std::span<const Value>(none, 0), UIViewController::staticClass())));
    // The base table screen knows the quick view's data source by this name.
    EXPECT_EQ(NSClassFromString("QDAllTraceDataSource"), QDAllTraceDataSource::staticClass());
}
