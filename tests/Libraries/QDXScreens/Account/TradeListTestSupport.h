// Shared set-up of the bought-trades list and logistics quick view tests: open-platform
// answers of trades, the list inside its step panels inside a navigation stack in the
// key window, and stand-ins, put under the payment hand-off's and the item-detail
// home's names only while a test runs, that record what the list asks of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDXScreens/Account/QDTraceModel.h"
#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"
#include "Libraries/QDXScreens/Account/QDXTradeListViewController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/QDUI/ItemDetailHomeStandIn.h"
#include "Support/RunLoop/NotificationRecording.h"
#include "Support/Runtime/StandInInstalled.h"

namespace trade_list_test {

using namespace account_test;

inline constexpr const char* kTradeListTradesMethod = "quenda.trades.bought.get";

// One sub-order of a trade answer.
inline std::string tradeOrder(const std::string& title, const std::string& extra = "") {
    return R"({"title":")" + title + R"(","num":2,"payment":"5.00","pic_path":"http://127.0.0.1:1/pic/o")" +
           (extra.empty() ? "" : "," + extra) + "}";
}

// A trade with its tid, sub-orders and further fields (JSON members).
inline std::string tradeJSON(int64_t tid, const std::vector<std::string>& orders, const std::string& extra = "") {
    std::string list;
    for (size_t i = 0; i < orders.size(); ++i) list += (i ? "," : "") + orders[i];
    return R"({"tid":)" + std::to_string(tid) + R"(,"seller_nick":"店)" + std::to_string(tid) +
           R"(","coinwell_no":"CW)" + std::to_string(tid) + R"(","payment":"10.00","created":"2012-05-01 10:00:00",)"
           R"("orders":{"order":[)" + list + "]}" + (extra.empty() ? "" : "," + extra) + "}";
}

// A page of trades with the server's total.
inline std::string tradesPage(const std::vector<std::string>& trades, int total) {
    std::string list;
    for (size_t i = 0; i < trades.size(); ++i) list += (i ? "," : "") + trades[i];
    return openPlatformAnswer(kTradeListTradesMethod, R"({"total_results":)" + std::to_string(total) + R"(,"trades":{"trade":[)" +
                                                 list + "]}}");
}

// n plain trades with tids from `first` on, one sub-order each.
inline std::vector<std::string> plainTrades(int n, int first = 1) {
    std::vector<std::string> trades;
    for (int i = 0; i < n; ++i) trades.push_back(tradeJSON(first + i, {tradeOrder("商品" + std::to_string(first + i))}));
    return trades;
}

// A trace answer: with a waybill number unless empty, the steps' descriptions in order.
inline std::string traceAnswer(const std::string& outSid, const std::vector<std::string>& steps) {
    std::string list;
    for (size_t i = 0; i < steps.size(); ++i)
        list += std::string(i ? "," : "") + R"({"status_time":"2012-05-0)" + std::to_string(i + 1) +
                R"( 09:00:00","status_desc":")" + steps[i] + "\"}";
    std::string payload = R"({"company_name":"顺丰速运",)";
    if (!outSid.empty()) payload += R"("out_sid":")" + outSid + "\",";
    return openPlatformAnswer(QDTraceModel::kMethod, payload + R"("trace_list":{"transit_step_info":[)" + list + "]}}");
}

// What the list asked of the payment hand-off.
struct HandOffCall {
    std::shared_ptr<QDTrade> trade;
    std::shared_ptr<UIViewController> from;
    int32_t action = 0;
    bool fortiva = false;
};

class TradeListHandOffStandIn : public NSObject {
    QD_CLASS(TradeListHandOffStandIn, NSObject)
public:
    static std::vector<HandOffCall>& calls() {
        static std::vector<HandOffCall> list;
        return list;
    }
    static void gotoCoinwellForTrade(const std::shared_ptr<QDTrade>& trade, const std::shared_ptr<UIViewController>& from,
                                     int32_t action, bool fortiva) {
        calls().push_back({trade, from, action, fortiva});
    }
};

inline void describeTradeListHandOff(ClassBuilder<TradeListHandOffStandIn>& b) {
    b.classSelector("gotoCoinwellForTrade:fromController:action:fortiva:", &TradeListHandOffStandIn::gotoCoinwellForTrade);
}

// Made on first use under the real name, so the test program's registry keeps its own
// class of that name outside these tests.
inline ::Class TradeListHandOffStandIn::staticClass() {
    static const ::Class cls =
        ::qdMakeClass<TradeListHandOffStandIn>("QDXCoinwellUtility", NSObject::staticClass(), &describeTradeListHandOff);
    return cls;
}

// The list of a kind inside its step panels inside a navigation stack in the key window.
class TradeListTest : public AccountScreenTest, public NotificationRecording {
protected:
    StandInInstalled handOff{"QDXCoinwellUtility", &TradeListHandOffStandIn::staticClass};
    ItemDetailHomeInstalled detailHome;
    std::shared_ptr<QDXTradeListViewController> list;
    std::shared_ptr<QDStepNavigationController> steps;
    std::shared_ptr<QDNavigationController> navigation;
    std::shared_ptr<NSObject> observer = std::make_shared<NSObject>();

    void SetUp() override {
        AccountScreenTest::SetUp();
        logIn();
        TradeListHandOffStandIn::calls().clear();
        auto app = UIApplication::sharedApplication();
        app->setStatusBarHidden(true);
        app->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        for (const char* name : {"waittobuy_notification_QDNotificationCountView", "waittosend_notification_QDNotificationCountView",
                                 "waittoconfirm_notification_QDNotificationCountView",
                                 "inthreemonth_notification_QDNotificationCountView"})
            NSNotificationCenter::defaultCenter()->addObserver(
                observer, name, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                    notes.emplace_back(n->name(), n->userInfo());
                });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(observer.get());
        QDOrientation::setRootViewController(nullptr);
        window->setRootViewController(nullptr);
        list.reset();
        steps.reset();
        navigation.reset();
        AccountScreenTest::TearDown();
    }

    // Shows the list of the kind with these answers queued for its trades and waits for page 1.
    void open(int32_t type, std::vector<std::string> answers) {
        server.clearRequests();
        serveInTurn(kTradeListTradesMethod, std::move(answers));
        list = QDXTradeListViewController::init();
        list->setTradeType(type);
        steps = QDStepNavigationController::initWithRootViewController(list);
        navigation = QDNavigationController::initWithRootViewController(steps);
        QDOrientation::setRootViewController(navigation);
        show(navigation);
        ASSERT_TRUE(tradesSettled(1));
    }
    // Waits until n trade requests went out and the last one has ended.
    bool tradesSettled(size_t n) {
        bool ok = runUntil([&] {
            auto& model = *list->tradeModel();
            return sentTo(kTradeListTradesMethod).size() >= n && !model.isLoading() && model.request() &&
                   !model.request()->isRunning();
        });
        settle();
        return ok && sentTo(kTradeListTradesMethod).size() == n;
    }
    std::shared_ptr<UITableView> table() { return list->tableView(); }
    int64_t rowCount() { return table()->dataSource() ? table()->numberOfRowsInSection(0) : 0; }
    std::shared_ptr<NSObject> rowItem(int64_t row) {
        const auto& items = list->tradeDataSource()->items();
        return row >= 0 && size_t(row) < items.size() ? items[size_t(row)] : nullptr;
    }
    // Scrolls the row into view and answers its cell.
    std::shared_ptr<UITableViewCell> showRow(int64_t row) {
        table()->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, row), UITableViewScrollPositionTop, false);
        settle();
        return table()->cellForRowAtIndexPath(NSIndexPath(0, row));
    }
    void tapRow(int64_t row) {
        showRow(row);
        const CGRect r = table()->rectForRowAtIndexPath(NSIndexPath(0, row));
        UITouchInjector::tapAt(window, table()->convertPointToView(CGPointMake(300, CGRectGetMidY(r)), window.get()));
        settle();
    }
};

}  // namespace trade_list_test
