// The trade, reminder and trace models against the loopback open platform and gateway:
// what they send (names, values and order), how pages of trades accumulate or replace
// each other, what failures and loads in flight leave behind.
#include "AccountTestSupport.h"

#include "Libraries/QDXScreens/Account/QDNotifyDeliveryModel.h"
#include "Libraries/QDXScreens/Account/QDTraceModel.h"
#include "Libraries/QDXScreens/Account/QDTradeHistoryModel.h"

using namespace account_test;

namespace {

// Every served trades answer and every `sentTo` lookup in this file is keyed on this method name,
// so the fake platform and the assertions agree on which requests are trade requests.
constexpr const char* kTradesMethod = "quenda.trades.bought.get";
// The field list as the open platform must receive it, written out independently of the model.
constexpr const char* kExpectedTradeFields =
    "seller_nick, buyer_nick, title, type, created, sid, tid, seller_rate, buyer_rate, can_rate, status, coinwell_no,"
    "payment, discount_fee, adjust_fee, post_fee, total_fee, pay_time, end_time, modified, consign_time, "
    "buyer_obtain_point_fee,point_fee, real_point_fee, received_payment, commission_fee, pic_path, iid, num, price, "
    "cod_fee, cod_status, shipping_type,receiver_name, receiver_state, receiver_city, receiver_district, "
    "receiver_address, receiver_zip, receiver_mobile, receiver_phone,orders.title, orders.pic_path, orders.price, "
    "orders.num, orders.iid, orders.sku_id, orders.refund_status, orders.status, orders.oid,orders.total_fee, "
    "orders.payment, orders.discount_fee, orders.adjust_fee, orders.sku_properties_name, orders.item_meal_name,"
    "orders.buyer_rate, orders.seller_rate, orders.outer_iid, orders.outer_sku_id, orders.refund_id, "
    "orders.seller_type, orders, has_yfx, yfx_id, yfx_fee";

// An answer of trades with these tids (each with one order) and, unless empty, this total.
std::string tradesAnswer(const std::vector<std::string>& tids, const std::string& total) {
    // Each trade carries its tid as a bare JSON number, a `seller_nick` of "s" plus the tid, and
    // one order titled "商品" plus the tid. For `{"101","102"}` this yields two trade objects, and
    // the first order title becomes "商品101", which is checked later.
    std::string trades;
    for (size_t i = 0; i < tids.size(); ++i)
        trades += (i ? "," : "") + std::string(R"({"tid":)") + tids[i] + R"(,"seller_nick":"s)" + tids[i] +
                  R"(","orders":{"order":[{"title":"商品)" + tids[i] + R"(","num":1,"num_iid":3501}]}})";
    std::string payload = "{";
    // An empty total leaves out the `total_results` key altogether. The no-total answer relies on
    // this, and the model then reports a total of 0.
    if (!total.empty()) payload += R"("total_results":)" + total + ",";
    payload += R"("trades":{"trade":[)" + trades + "]}}";
    // The trades object goes inside the open-platform answer envelope for the trades method, the
    // same wrapper the other answers in this file use.
    return openPlatformAnswer(kTradesMethod, payload);
}

// Comparing one vector of strings checks both which trades are held and their order. A trade
// without a tid shows as "?", so it still takes a place in that order.
std::vector<std::string> tidsOf(const QDTradeHistoryModel& model) {
    std::vector<std::string> out;
    for (const auto& trade : model.tradeArray()) out.push_back(trade->tid ? trade->tid->stringValue() : "?");
    return out;
}

// Each test starts logged in, with `events` receiving the model's reports and the status set. A
// fresh fixture, and so a fresh model, is built for every test.
class TradeModels : public AccountModelsTest {
protected:
    std::shared_ptr<QDTradeHistoryModel> trades = std::make_shared<QDTradeHistoryModel>();

    void SetUp() override {
        AccountModelsTest::SetUp();
        logIn();
        // `events` keeps the report names in order ("start", "finish", "fail") along with the
        // errors, and the tests read both.
        trades->addDelegate(events);
        trades->setStatus("WAIT_SELLER_SEND_GOODS");
    }
    // `more` false asks for the first page and true for the next one. The wait ends once the
    // model's request has stopped running, and the caller asserts that the wait succeeded.
    bool loadTrades(bool more) {
        return load([&] { trades->loadMore(URLRequestCachePolicyDefault, more); },
                    [&] { return !trades->request()->isRunning(); });
    }
    // `n` counts every request to the trades method from zero, so `pageAsked(1)` is the second
    // request sent in the test.
    std::string pageAsked(size_t n) { return sentTo(kTradesMethod).at(n).formItems()["page_no"]; }
};

}  // namespace

TEST_F(TradeModels, AFirstPageAsksForTheFieldsPageAndStatusInOrder) {
    EXPECT_EQ(trades->pageNo(), 1);
    EXPECT_EQ(trades->pageSize(), 10u);
    EXPECT_TRUE(trades->tradeArray().empty());
    serveInTurn(kTradesMethod, {tradesAnswer({"101", "102"}, "25")});
    ASSERT_TRUE(loadTrades(false));

    auto sent = sentTo(kTradesMethod);
    ASSERT_EQ(sent.size(), 1u);
    // Only the model's own fields are kept, in body order, so the envelope's items do not count.
    // `buyer_rate` is in the filter but not in `expected`, which shows it is never sent; `type` is
    // sent but empty.
    std::vector<std::pair<std::string, std::string>> own;
    for (auto& field : orderedFormFields(sent[0].body))
        if (field.first == "fields" || field.first == "page_no" || field.first == "page_size" ||
            field.first == "status" || field.first == "type" || field.first == "buyer_rate")
            own.push_back(field);
    const std::vector<std::pair<std::string, std::string>> expected{{"fields", kExpectedTradeFields},
                                                                     {"page_no", "1"},
                                                                     {"page_size", "10"},
                                                                     {"status", "WAIT_SELLER_SEND_GOODS"},
                                                                     {"type", ""}};
    EXPECT_EQ(own, expected);
    EXPECT_EQ(sent[0].formItems()["session"], "sess-42");

    EXPECT_EQ(events->log, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(tidsOf(*trades), (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(trades->totalResults(), 25);
    ASSERT_EQ(trades->tradeArray()[0]->orders.size(), 1u);
    EXPECT_EQ(trades->tradeArray()[0]->orders[0]->title, "商品101");
    EXPECT_TRUE(trades->hasNextPage());  // 1 × 10 < 25
}

TEST_F(TradeModels, ALoadWhileOneRunsSendsNothing) {
    // The held answer keeps the first request in flight until `gate->open()`, which gives the
    // later calls a running load to collide with.
    auto gate = serveHeld(kTradesMethod, tradesAnswer({"101"}, "25"));
    trades->loadMore(URLRequestCachePolicyDefault, false);
    // These calls come before the model has reported its start. Whether asking for more or for a
    // first page, each leaves the page at 1.
    for (bool more : {true, false}) {
        trades->loadMore(URLRequestCachePolicyDefault, more);  // before the start report
        EXPECT_EQ(trades->pageNo(), 1);
    }
    ASSERT_TRUE(runUntil([&] { return trades->isLoading(); }));
    trades->loadMore(URLRequestCachePolicyDefault, true);  // after it
    EXPECT_EQ(trades->pageNo(), 1);
    gate->open();
    // The wait needs exactly one end and an idle request. `letTimePass` then gives any queued
    // request a chance to go out, so the single request counted afterwards shows that nothing was
    // queued.
    ASSERT_TRUE(runUntil([&] { return events->ends() == 1 && !trades->request()->isRunning(); }));
    letTimePass();
    EXPECT_EQ(sentTo(kTradesMethod).size(), 1u);
    EXPECT_EQ(tidsOf(*trades), (std::vector<std::string>{"101"}));
}

TEST_F(TradeModels, LaterPagesAppendAndAFirstPageReplacesWhenItArrives) {
    serveInTurn(kTradesMethod, {tradesAnswer({"1", "2"}, "25"), tradesAnswer({"3"}, "25")});
    ASSERT_TRUE(loadTrades(false));
    ASSERT_TRUE(loadTrades(true));
    // The second request asked for page 2, and its one trade was appended after the first page's
    // two.
    EXPECT_EQ(pageAsked(1), "2");
    EXPECT_EQ(trades->pageNo(), 2);
    EXPECT_EQ(tidsOf(*trades), (std::vector<std::string>{"1", "2", "3"}));

    // A held first page shows that the page number is reset when the request goes out, while the
    // old list stays on screen until the answer replaces it.
    auto gate = serveHeld(kTradesMethod, tradesAnswer({"9"}, "1"));
    trades->loadMore(URLRequestCachePolicyDefault, false);
    EXPECT_EQ(trades->pageNo(), 1);  // set as the request goes out
    ASSERT_TRUE(runUntil([&] { return trades->isLoading(); }));
    EXPECT_EQ(tidsOf(*trades), (std::vector<std::string>{"1", "2", "3"}));  // still shown meanwhile
    gate->open();
    // Three ends in total: the two earlier loads plus this one.
    ASSERT_TRUE(runUntil([&] { return events->ends() == 3; }));
    EXPECT_EQ(pageAsked(2), "1");
    EXPECT_EQ(tidsOf(*trades), (std::vector<std::string>{"9"}));
    // With a total of 1, one page of 10 already covers it, so no next page is offered.
    EXPECT_EQ(trades->totalResults(), 1);
    EXPECT_FALSE(trades->hasNextPage());
}

TEST_F(TradeModels, AnswersWithoutTradesOrTotal) {
    // The three answers lack, in turn, the trades, the total, and both. None of them is a failure,
    // as the zero fail count at the end shows.
    const std::string noTrades = openPlatformAnswer(kTradesMethod, R"({"total_results":30})");
    const std::string noTotal = tradesAnswer({"5"}, "");
    const std::string empty = openPlatformAnswer(kTradesMethod, "{}");

    serveInTurn(kTradesMethod, {tradesAnswer({"1", "2"}, "30"), noTrades});
    ASSERT_TRUE(loadTrades(false));
    ASSERT_TRUE(loadTrades(true));  // a later page without trades adds nothing
    EXPECT_EQ(tidsOf(*trades), (std::vector<std::string>{"1", "2"}));
    // The later page without trades still carries a total, and the model keeps that value of 30.
    EXPECT_EQ(trades->totalResults(), 30);

    serveInTurn(kTradesMethod, {noTotal});
    // The answer without a total still appends tid 5, but it resets the total to 0.
    ASSERT_TRUE(loadTrades(true));
    EXPECT_EQ(tidsOf(*trades), (std::vector<std::string>{"1", "2", "5"}));
    EXPECT_EQ(trades->totalResults(), 0);  // so no further page is offered
    EXPECT_FALSE(trades->hasNextPage());

    serveInTurn(kTradesMethod, {empty});
    ASSERT_TRUE(loadTrades(false));  // a first page without trades empties the list
    EXPECT_TRUE(trades->tradeArray().empty());
    EXPECT_EQ(trades->pageNo(), 1);
    EXPECT_EQ(events->count("fail"), 0u);
}

TEST_F(TradeModels, AFailedMoreLoadAsksForTheSamePageAgain) {
    serveInTurn(kTradesMethod, {tradesAnswer({"1", "2"}, "25")});
    ASSERT_TRUE(loadTrades(false));
    // An open-platform error with code "7" and a sub message. It reaches the delegate as a failure
    // and leaves the list and total as they were.
    serveInTurn(kTradesMethod, {openPlatformError("7", "系统繁忙")});
    ASSERT_TRUE(loadTrades(true));
    EXPECT_EQ(pageAsked(1), "2");
    ASSERT_EQ(events->count("fail"), 1u);
    // The reported error must be a `QDErrorResponse`, and its `sub_msg` is the platform's sub
    // message passed through unchanged.
    auto error = std::dynamic_pointer_cast<QDErrorResponse>(events->errors.back());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->sub_msg(), "系统繁忙");
    EXPECT_EQ(trades->pageNo(), 1);  // back to before the failed load
    EXPECT_EQ(tidsOf(*trades), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(trades->totalResults(), 25);

    serveInTurn(kTradesMethod, {tradesAnswer({"3"}, "25")});
    ASSERT_TRUE(loadTrades(true));
    // This is the third request, and it asks for page 2 again because the failed load set the page
    // back to 1.
    EXPECT_EQ(pageAsked(2), "2");
    EXPECT_EQ(tidsOf(*trades), (std::vector<std::string>{"1", "2", "3"}));

    // A transport failure of a first page keeps the pages there are, and their number.
    server.route("/router/rest", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    // The load still counts as ended. Unlike the failed more-load, this transport failure keeps
    // page 2 rather than falling back to 1.
    ASSERT_TRUE(loadTrades(false));
    EXPECT_EQ(trades->pageNo(), 2);
    EXPECT_EQ(tidsOf(*trades), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(TradeModels, PropertiesByName) {
    // Setting by name converts text: the string "3" set under "pageNo" reads back as the integer
    // 3.
    trades->setValueForKey(Value("TRADE_FINISHED"), "status");
    trades->setValueForKey(Value("3"), "pageNo");
    EXPECT_EQ(trades->status(), "TRADE_FINISHED");
    EXPECT_EQ(trades->pageNo(), 3);
    EXPECT_EQ(trades->valueForKey("fields").stringValue(), kExpectedTradeFields);
    EXPECT_EQ(trades->valueForKey("pageSize").integerValue(), 10);
}

// ---- the reminder

TEST_F(TradeModels, AReminderSendsTheTradeIdAndReadsNothing) {
    // The reminder model goes through the gateway rather than the open platform, so the tests read
    // the query's api and v and the sent data.
    auto reminder = std::make_shared<QDNotifyDeliveryModel>();
    reminder->addDelegate(events);
    // The answer's content is never read; only the start and finish reports are checked.
    serveInTurn(QDNotifyDeliveryModel::kMethod, {gatewayAnswer(R"({"whatever":"not read"})")});
    reminder->setTradeTid("123456789012345");
    ASSERT_TRUE(load([&] { reminder->loadMore(URLRequestCachePolicyDefault, false); }));
    EXPECT_EQ(query(0)["api"], QDNotifyDeliveryModel::kMethod);
    EXPECT_EQ(query(0)["v"], "*");
    // The trade tid set on the model is sent under `orderId` in the request data.
    EXPECT_EQ(sentData(0)["orderId"], Value("123456789012345"));
    EXPECT_EQ(events->log, (std::vector<std::string>{"start", "finish"}));

    // The gateway answer carries an error, and the reported error's code must equal the model's
    // own `kTooManyCode`.
    serveInTurn(QDNotifyDeliveryModel::kMethod, {gatewayAnswer("{}", "ERRCODE_NOTIFY_TOO_MANY::提醒太频繁")});
    reminder->setTradeTid("77");
    ASSERT_TRUE(load([&] { reminder->loadMore(URLRequestCachePolicyDefault, false); }));
    EXPECT_EQ(sentData(1)["orderId"], Value("77"));
    // Only this second load failed, so there is exactly one error.
    ASSERT_EQ(events->errors.size(), 1u);
    auto error = std::dynamic_pointer_cast<QDErrorResponse>(events->errors[0]);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), QDNotifyDeliveryModel::kTooManyCode);

    // Two calls are made while the answer is held. The server's total of three requests (two
    // earlier, one now) shows that the second call sent nothing.
    auto gate = serveHeld(QDNotifyDeliveryModel::kMethod, gatewayAnswer("{}"));
    reminder->loadMore(URLRequestCachePolicyDefault, false);
    reminder->loadMore(URLRequestCachePolicyDefault, false);
    gate->open();
    ASSERT_TRUE(runUntil([&] { return events->ends() == 3 && !reminder->request()->isRunning(); }));
    letTimePass();
    EXPECT_EQ(server.requestCount(), 3u);
}

// ---- the trace

TEST_F(TradeModels, ATraceKeepsItsStepsInAnswerOrder) {
    auto trace = std::make_shared<QDTraceModel>();
    trace->addDelegate(events);
    trace->setTradeId("2012345678");
    trace->setSellerNick("好店铺");
    // Four steps are served, one with no `status_time`. That step is missing from the model's
    // steps, and the other three keep the answer's order.
    const std::string steps =
        R"({"out_sid":"SF1001","company_name":"顺丰速运","trace_list":{"transit_step_info":[)"
        R"({"status_time":"2012-05-01 09:00:00","status_desc":"已揽收"},)"
        R"({"status_desc":"无时间的一步"},)"
        R"({"status_time":"2012-05-02 10:00:00","status_desc":"到达上海"},)"
        R"({"status_time":"2012-05-03 11:00:00","status_desc":"已签收"}]}})";
    serveInTurn(QDTraceModel::kMethod, {openPlatformAnswer(QDTraceModel::kMethod, steps)});
    ASSERT_TRUE(load([&] { trace->loadMore(URLRequestCachePolicyDefault, false); }));

    auto sent = sentTo(QDTraceModel::kMethod);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formItems()["tid"], "2012345678");
    EXPECT_EQ(sent[0].formItems()["seller_nick"], "好店铺");
    std::vector<std::string> descriptions;
    // `value_or("?")` would expose a kept step that has no description.
    for (auto& step : trace->stepInfo()) descriptions.push_back(step->status_desc.value_or("?"));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"已揽收", "到达上海", "已签收"}));
    ASSERT_TRUE(trace->lastStepInfo());
    // This compares pointers: the last step is the very object at the end of `stepInfo`, not a
    // copy with equal content.
    EXPECT_EQ(trace->lastStepInfo(), trace->stepInfo().back());
    EXPECT_EQ(trace->traceResult()->company_name, "顺丰速运");
    EXPECT_EQ(trace->traceResult()->out_sid, "SF1001");

    // No steps, and then no answer object at all: an empty result.
    for (const std::string& answer : {openPlatformAnswer(QDTraceModel::kMethod, R"({"out_sid":""})"),
                                      std::string(R"({"other_response":{}})")}) {
        serveInTurn(QDTraceModel::kMethod, {answer});
        ASSERT_TRUE(load([&] { trace->loadMore(URLRequestCachePolicyDefault, false); },
                         [&] { return !trace->request()->isRunning(); }));
        EXPECT_TRUE(trace->stepInfo().empty()) << answer;
        EXPECT_FALSE(trace->lastStepInfo()) << answer;
        ASSERT_TRUE(trace->traceResult());
        EXPECT_FALSE(trace->traceResult()->company_name);
    }

    // This brings the request total to four: one earlier success, the two empty answers, and this
    // single load. So only one of the three calls below sends anything.
    auto gate = serveHeld(QDTraceModel::kMethod, openPlatformAnswer(QDTraceModel::kMethod, steps));
    trace->loadMore(URLRequestCachePolicyDefault, false);
    trace->loadMore(URLRequestCachePolicyDefault, true);
    ASSERT_TRUE(runUntil([&] { return trace->isLoading(); }));
    trace->loadMore(URLRequestCachePolicyDefault, false);
    gate->open();
    ASSERT_TRUE(runUntil([&] { return events->ends() == 4 && !trace->request()->isRunning(); }));
    letTimePass();
    EXPECT_EQ(sentTo(QDTraceModel::kMethod).size(), 4u);
    // The held answer again yields three steps, which replace the empty result.
    EXPECT_EQ(trace->stepInfo().size(), 3u);
}
