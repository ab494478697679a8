/*
 * Tests NetCommandSlot, the NetModule slot that turns an action's "url", "method", "head" and
 * "body" into an HTTP exchange with the test server. It stores the outcome as "statuscode" and
 * "responsedata", or as "error". Each test pushes actions through the core, runs the main loop
 * with pumpMainUntil until an Outcomes record or a server count appears, then checks the delivered
 * table and the requests the server saw. The slot's connection and waiting counts are read on its
 * worker through onWorker. The server's "/held" route keeps an exchange open until the test opens
 * gate(i) for its "i", which lets tests observe the sixteen-exchange limit and cancellation.
 */
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "Platform/Network/HTTPRequest.h"

using namespace easytest;

using NetCommandSlotTest = NetTest;

// On a 200 the action finishes on the main thread with "statuscode" 200, the body bytes in
// "responsedata" and no "error". The "head" dictionary is sent as request headers, the method
// defaults to GET, the query string is kept, and the slot holds no connection afterwards.
TEST_F(NetCommandSlotTest, AnAnswerIsDeliveredWithItsStatusAndBytesAndTheHeadersGoOut) {
    server.route("/a", [](auto&) { return TestHTTPResponse::json(R"({"status":"ok"})"); });
    auto action = command(server.url("/a?x=1"));
    action->metaTable().setObjectForKey(Value::dictionary({{"X-Trip", "yes"}}), "head");
    Outcomes out;
    core->pushEasyActionAsyncFinishFailed(action, out.finish(), out.failed());
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_EQ(out->events, std::vector<std::string>{"finish"});
    EXPECT_TRUE(out->onMainThread[0]);
    EXPECT_EQ(out->tables[0]["statuscode"], Value(200));
    EXPECT_EQ(dataText(out->tables[0]["responsedata"]), R"({"status":"ok"})");
    EXPECT_FALSE(out->tables[0].dictionaryPtr()->contains("error"));
    auto request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/a?x=1");
    EXPECT_EQ(request.header("X-Trip"), "yes");
    EXPECT_EQ(onWorker([&] { return commandSlot()->connectionCount(); }), 0u);
}

// A space, an empty string and an unclosed bracket all fail before any request is sent, and
// nothing is added to the table, which still has only "url". An action without a "url" key fails
// the same way. The server sees zero requests across all cases.
TEST_F(NetCommandSlotTest, AnAddressThatIsNoURLFailsAtPushWithoutAnError) {
    for (const char* url : {"http://h/a b", "", "http://[::1"}) {
        SCOPED_TRACE(url);
        Outcomes out;
        core->pushEasyActionAsyncFinishFailed(command(url), out.finish(), out.failed());
        ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
        EXPECT_EQ(out->events, std::vector<std::string>{"failed"});
        EXPECT_EQ(out->tables[0].dictionaryPtr()->allKeys(), std::vector<std::string>{"url"});
    }
    Outcomes out;
    core->pushEasyActionAsyncFinishFailed(std::make_shared<EasyAction>(NetModule::kModuleID, NetCommandSlot::kActionID),
                                          out.finish(), out.failed());
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_EQ(out->events, std::vector<std::string>{"failed"}) << "no \"url\" at all";
    EXPECT_EQ(server.requestCount(), 0u);
}

// A status of 400 or more fails but still stores the status and body. 304 is below 400, so it
// finishes with an empty body. A dropped connection fails with no "statuscode" and an NSError in
// HTTPRequestErrorDomain.
TEST_F(NetCommandSlotTest, StatusesOf400AndAboveFailWithTheAnswerAndTransportFailuresWithTheError) {
    server.route("/missing", [](auto&) { return TestHTTPResponse::text("no such page", 404); });
    server.route("/broken", [](auto&) { return TestHTTPResponse::text("oops", 500); });
    server.route("/moved", [](auto&) { return TestHTTPResponse::text("see there", 304); });
    server.route("/drop", [](auto&) { return TestHTTPResponse::closeConnection(); });
    struct Case {
        const char* path;
        const char* outcome;
        int status;  // 0: none stored
        const char* body;
    } cases[] = {{"/missing", "failed", 404, "no such page"},
                 {"/broken", "failed", 500, "oops"},
                 {"/moved", "finish", 304, ""},
                 {"/drop", "failed", 0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Outcomes out;
        core->pushEasyActionAsyncFinishFailed(command(server.url(c.path)), out.finish(), out.failed());
        ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
        EXPECT_EQ(out->events, std::vector<std::string>{c.outcome});
        const Value& table = out->tables[0];
        if (c.status) {
            EXPECT_EQ(table["statuscode"], Value(c.status));
            EXPECT_EQ(dataText(table["responsedata"]), c.body);
            EXPECT_FALSE(table.dictionaryPtr()->contains("error"));
        } else {
            EXPECT_FALSE(table.dictionaryPtr()->contains("statuscode"));
            auto error = table["error"].objectAs<NSError>();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->domain(), HTTPRequestErrorDomain);
        }
    }
}

// Only the exact string "POST" sends a POST with the body bytes unchanged. Other casings, "GET", a
// missing method and the integer 1 all send a GET with an empty body.
TEST_F(NetCommandSlotTest, OnlyTheExactMethodPOSTSendsAPostWithTheBody) {
    server.route("/m", [](auto&) { return TestHTTPResponse::text("m"); });
    struct Case {
        Value method;
        const char* sent;
        const char* body;
    } cases[] = {{Value("POST"), "POST", "a=1&b=%E4%B8%AD"}, {Value("post"), "GET", ""}, {Value("Post"), "GET", ""},
                 {Value("GET"), "GET", ""},                  {Value(), "GET", ""},       {Value(1), "GET", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method.description());
        auto action = command(server.url("/m"));
        if (!c.method.isNil()) action->metaTable().setObjectForKey(c.method, "method");
        std::string body = "a=1&b=%E4%B8%AD";
        action->metaTable().setObjectForKey(Bytes(body.begin(), body.end()), "body");
        action->metaTable().setObjectForKey(
            Value::dictionary({{"Content-Type", "application/x-www-form-urlencoded"}}), "head");
        Outcomes out;
        core->pushEasyActionAsyncFinishFailed(action, out.finish(), out.failed());
        ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
        EXPECT_EQ(out->events, std::vector<std::string>{"finish"});
        EXPECT_EQ(server.lastRequest().method, c.sent);
        EXPECT_EQ(server.lastRequest().body, c.body);
    }
}

// A flight call answered with a redirect is sent once, whatever its method: the redirect is a
// transport failure (the "error" the screens show as such), even when it points back at itself.
TEST_F(NetCommandSlotTest, ARedirectFailsTheCallWithoutSendingItAgain) {
    // "/loop" redirects to its own target and "/moved" answers 307 to "/there"; clearRequests
    // before each case makes requestCount count just that case.
    server.route("/loop", [](const TestHTTPRequest& r) { return TestHTTPResponse::redirect(r.target); });
    server.route("/moved", [](auto&) { return TestHTTPResponse::redirect("/there", 307); });
    server.route("/there", [](auto&) { return TestHTTPResponse::json(R"({"status":"ok"})"); });
    for (const char* method : {"GET", "POST"}) {
        for (const char* path : {"/loop", "/moved"}) {
            SCOPED_TRACE(std::string(method) + " " + path);
            server.clearRequests();
            auto action = command(server.url(path));
            action->metaTable().setObjectForKey(Value(method), "method");
            Outcomes out;
            core->pushEasyActionAsyncFinishFailed(action, out.finish(), out.failed());
            ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
            EXPECT_EQ(out->events, std::vector<std::string>{"failed"});
            EXPECT_EQ(server.requestCount(), 1u);
            auto error = out->tables[0]["error"].objectAs<NSError>();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->domain(), HTTPRequestErrorDomain);
        }
    }
}

// Eighteen actions are pushed: sixteen exchanges open and two wait in the slot. The callbacks
// capture state by value, so a delivery after the test body ends still writes into live memory.
TEST_F(NetCommandSlotTest, SixteenExchangesAreOpenAtOnceAndTheNextStartsWhenOneEnds) {
    constexpr int kPushed = 18;
    std::vector<std::shared_ptr<EasyAction>> actions;
    struct State {
        std::vector<std::string> delivered = std::vector<std::string>(kPushed);
        int count = 0;
    };
    auto state = std::make_shared<State>();
    auto& delivered = state->delivered;
    auto& count = state->count;
    for (int i = 0; i < kPushed; ++i) {
        actions.push_back(command(server.url("/held?i=" + std::to_string(i))));
        core->pushEasyActionAsyncFinishFailed(
            actions.back(),
            [state, i](auto& a) {
                state->delivered[i] = dataText(a->metaTable()["responsedata"]);
                ++state->count;
            },
            [state, i](auto&) {
                state->delivered[i] = "failed";
                ++state->count;
            });
    }
    flushCore();
    auto slot = commandSlot();
    EXPECT_EQ(onWorker([&] { return slot->connectionCount(); }), 16u);
    EXPECT_EQ(onWorker([&] { return slot->waitingCount(); }), 2u);
    ASSERT_TRUE(pumpMainUntil([&] { return server.requestCount() == 4; })) << "the client's shared queue runs four at a time";

    // Cancelling action 17 while it waits drops the waiting count from 2 to 1 and sends no
    // request.
    core->cancelEasyActionAsync(actions[17]);  // waiting in the slot: it just leaves the queue
    flushCore();
    EXPECT_EQ(onWorker([&] { return slot->waitingCount(); }), 1u);

    // Releasing exchange 0 delivers "r0" and frees a place, which action 16 takes: sixteen
    // exchanges stay open and none wait.
    gate("0")->open();
    ASSERT_TRUE(pumpMainUntil([&] { return count == 1; }));
    EXPECT_EQ(delivered[0], "r0");
    flushCore();
    EXPECT_EQ(onWorker([&] { return slot->connectionCount(); }), 16u) << "action 16 took the free place";
    EXPECT_EQ(onWorker([&] { return slot->waitingCount(); }), 0u);

    openAllGates();
    // Seventeen deliveries arrive and delivered[17] stays empty, because the cancelled action is
    // never called back.
    ASSERT_TRUE(pumpMainUntil([&] { return count == kPushed - 1; }));
    for (int i = 0; i < kPushed - 1; ++i) EXPECT_EQ(delivered[i], "r" + std::to_string(i));
    EXPECT_EQ(delivered[17], "");
    flushCore();
    pumpMain();
    EXPECT_EQ(count, kPushed - 1);
    EXPECT_EQ(server.requestCount(), size_t(kPushed - 1)) << "the cancelled action never went out";
    EXPECT_EQ(onWorker([&] { return slot->connectionCount(); }), 0u);
}

// The cancel comes after the request has reached the server. The slot drops its connection at
// once, and after the gate lets the server answer, no outcome and no table keys ever arrive.
TEST_F(NetCommandSlotTest, ACancelledExchangeIsStoppedAndDeliversNothingLater) {
    auto action = command(server.url("/held?i=c"));
    Outcomes out;
    core->pushEasyActionAsyncFinishFailed(action, out.finish(), out.failed());
    ASSERT_TRUE(pumpMainUntil([&] { return server.requestCount() == 1; }));
    core->cancelEasyActionAsync(action);
    flushCore();
    EXPECT_EQ(onWorker([&] { return commandSlot()->connectionCount(); }), 0u);
    gate("c")->open();
    ASSERT_TRUE(pumpMainUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }));
    flushCore();
    pumpMain();
    EXPECT_TRUE(out->events.empty());
    EXPECT_FALSE(action->metaTable().dictionaryPtr()->contains("statuscode"));
    EXPECT_FALSE(action->metaTable().dictionaryPtr()->contains("error"));

    // The slot goes on serving.
    server.route("/after", [](auto&) { return TestHTTPResponse::text("after"); });
    // The same Outcomes is reused; its events are still empty here, so the first event recorded
    // comes from "/after".
    core->pushEasyActionAsyncFinishFailed(command(server.url("/after")), out.finish(), out.failed());
    ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
    EXPECT_EQ(out->events, std::vector<std::string>{"finish"});
    flushCore();
    // A use count of 1 means only the test's local variable still holds the cancelled action.
    EXPECT_EQ(action.use_count(), 1);
}

// The parent action runs in kPlainModule and sends its URL as a NetCommandSlot sub-action. A 503
// from that sub-action fails the parent, while success copies the body into "reply". Either way
// the parent has no sub-actions left afterwards.
TEST_F(NetCommandSlotTest, ASlotThatSendsItsExchangeAsASubActionEndsWithTheReply) {
    server.route("/api", [](auto&) { return TestHTTPResponse::json(R"({"results":[1]})"); });
    server.route("/down", [](auto&) { return TestHTTPResponse::text("busy", 503); });
    struct Case {
        const char* path;
        const char* outcome;
    } cases[] = {{"/api", "finish"}, {"/down", "failed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto parent = std::make_shared<EasyAction>(kPlainModule, kHttpParentAction);
        parent->metaTable().setObjectForKey(server.url(c.path), "url");
        Outcomes out;
        core->pushEasyActionAsyncFinishFailed(parent, out.finish(), out.failed());
        ASSERT_TRUE(pumpMainUntil([&] { return !out->events.empty(); }));
        EXPECT_EQ(out->events, std::vector<std::string>{c.outcome});
        EXPECT_TRUE(out->onMainThread[0]);
        if (std::string(c.outcome) == "finish") {
            EXPECT_EQ(dataText(out->tables[0]["reply"]), R"({"results":[1]})");
        }
        EXPECT_EQ(parent->getSubActionCount(), 0u);
    }
}
