// Open-platform and gateway requests against a loopback server playing both services.
#include "QDSDKTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>

#include "Libraries/QDSDK/Classes/DroppableNetworkQueue.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Requests/QDJSONPageRequest.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Network/FormDataRequest.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/JSON.h"
#include "Support/Runtime/TestJSON.h"

using namespace qdsdk_test;

namespace {

// A function-local static, so every delegate, the chain request and the re-login hook append to
// one list that the tests compare whole, in arrival order.
std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

// Each method appends "<name>:start", ":success" or ":failed"; the request machinery reaches them
// only through the selectors registered below.
class CallDelegate : public NSObject {
    QD_CLASS(CallDelegate, NSObject)
public:
    std::string name = "delegate";
    bool throwOnSuccess = false;
    void started(std::shared_ptr<VOXRequest>) { events().push_back(name + ":start"); }
    void succeeded(std::shared_ptr<VOXRequest>) {
        events().push_back(name + ":success");
        // Throws after logging, to check that a throwing callback is not reported a second time.
        if (throwOnSuccess) throw std::runtime_error("delegate failure");
    }
    void failed(std::shared_ptr<VOXRequest>) { events().push_back(name + ":failed"); }
};

// A request that is itself the delegate of another request.
class ChainRequest : public VOXRequest {
    QD_CLASS(ChainRequest, VOXRequest)
public:
    // Has its own method name and registers only a success selector, so as another request's
    // delegate it can log nothing but "chain:success".
    ChainRequest() : VOXRequest("quenda.chain.next") {}
    void succeeded(std::shared_ptr<VOXRequest>) { events().push_back("chain:success"); }
};

}  // namespace

// Binds the selector names the requests call to member functions; the test log depends on these
// three names matching.
QD_REGISTER_CLASS(CallDelegate, b) {
    b.selector("qdRequestStart:", &CallDelegate::started);
    b.selector("qdRequestSuccess:", &CallDelegate::succeeded);
    b.selector("qdRequestFailed:", &CallDelegate::failed);
}

// Start and failure selectors are left out, so a run that uses this request as delegate logs just
// the success.
QD_REGISTER_CLASS(ChainRequest, b) { b.selector("qdRequestSuccess:", &ChainRequest::succeeded); }

namespace {

class RequestExchange : public LoopbackServiceTest {
protected:
    // A fresh delegate per test, set on every request built below; tests that reset it check
    // delegate lifetime.
    std::shared_ptr<CallDelegate> delegate = std::make_shared<CallDelegate>();
    // Counts calls of the re-login hook; tests that install their own hook reset it themselves.
    int relogins = 0;

    // Clears the shared log and installs a hook that counts and logs "relogin", so tests can see
    // where a re-login falls among the delegate calls.
    void SetUp() override {
        LoopbackServiceTest::SetUp();
        events().clear();
        // This hook takes no argument; the tests that control when a re-login ends replace it with
        // one taking a RenewalHandler.
        QDSDKShellServices::setSessionReactivator([this] {
            ++relogins;
            events().push_back("relogin");
        });
    }

    // Sends and runs the main loop until the request has ended.
    void run(const std::shared_ptr<VOXRequest>& request) {
        request->sendRequest();
        // Fails the test if runUntil gives up while the request is still running.
        ASSERT_TRUE(runUntil([&] { return !request->isRunning(); }));
    }

    std::shared_ptr<VOXRequest> openRequest(const std::string& method = "quenda.items.search") {
        auto request = VOXRequest::requestWithMethod(method);
        request->setDelegate(delegate);
        return request;
    }

    std::shared_ptr<KAPIRequest> gatewayRequest(const std::string& method = "kapi.item.detail") {
        auto request = KAPIRequest::requestWithMethod(method);
        request->setDelegate(delegate);
        return request;
    }

    // Every call to /router/rest gets this body and status; a 502 also gets the reason "Bad
    // Gateway", which the mapping test expects in sub_msg.
    void answerOpen(std::string body, int status = 200) {
        server.route("/router/rest", [body, status](const TestHTTPRequest&) {
            auto answer = TestHTTPResponse::text(body, status, "application/json;charset=UTF-8");
            if (status == 502) answer.reason = "Bad Gateway";
            return answer;
        });
    }
    // Gateway answers are always status 200 JSON.
    void answerGateway(std::string body) {
        server.route("/rest/api3.do", [body](const TestHTTPRequest&) { return TestHTTPResponse::json(body); });
    }
};

// ------------------------------------------------------------------ open platform

TEST_F(RequestExchange, OpenPlatformPostIsSignedAndDecoded) {
    logIn("sess-42");
    // A tab inside a string, a newline between members and a trailing CRLF, to tell the cleaned
    // response text apart from the raw bytes.
    std::string body = "{\"items_search_response\":{\"title\":\"a\tb\",\n\"n\":1}}\r\n";
    answerOpen(body);
    auto request = openRequest();
    request->addParam(Value("手机"), "q");
    // Taken before sending; the clock then moves three seconds, and requestStartTime must still
    // equal this.
    double sentAt = NSDateTimeIntervalSince1970();
    request->sendRequest();
    EXPECT_TRUE(request->isRunning());
    // sentData holds the address as soon as sendRequest returns, before any answer arrives.
    ASSERT_TRUE(request->sentData());
    // rfind(x, 0) == 0 checks that sentData starts with the origin, path and first query
    // parameters.
    EXPECT_EQ(request->sentData()->rfind(server.origin() + "/router/rest?app_key=10000001&format=json", 0), 0u);
    clock->advance(3);  // the answer comes later; the load time is the moment of sending
    ASSERT_TRUE(runUntil([&] { return !request->isRunning(); }));

    TestHTTPRequest got = server.lastRequest();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.path, "/router/rest");
    auto form = got.formItems();
    EXPECT_EQ(form["method"], "quenda.items.search");
    EXPECT_EQ(form["session"], "sess-42");
    EXPECT_EQ(form["q"], "手机");
    // The timestamp comes from the test clock, so it and the signature are the same on every run.
    EXPECT_EQ(form["timestamp"], "2013-01-01 08:00:00");
    // Any change in the fields sent, the session or the timestamp changes this signature.
    EXPECT_EQ(form["sign"], "945E0B95D8A347EF4AD9E77BEFC04F80");

    EXPECT_EQ(events(), (std::vector<std::string>{"delegate:start", "delegate:success"}));
    EXPECT_EQ(request->responseJSON()["title"], Value("a    b"));  // tab made four spaces
    // The cleaned text: tab expanded, newline and trailing CRLF gone.
    EXPECT_EQ(request->responseString(), std::optional<std::string>("{\"items_search_response\":{\"title\":\"a    b\",\"n\":1}}"));
    ASSERT_TRUE(request->responseData());
    EXPECT_EQ(*request->responseData(), Bytes(body.begin(), body.end()));  // the raw bytes
    EXPECT_FALSE(request->sentData());                  // cleared at the end
    EXPECT_EQ(request->requestStartTime(), sentAt);
    EXPECT_EQ(request->responseError(), nullptr);

    // Without a session: no "session" field, and the signature of the defaults alone.
    VOX::clearSession();
    // Sets the test clock so the session-less call has a fixed timestamp and signature.
    clock->setTimeIntervalSince1970(1356998400.0);
    auto plain = openRequest();
    run(plain);
    form = server.lastRequest().formItems();
    EXPECT_EQ(form.count("session"), 0u);
    // Seven default fields remain once "session" is left out.
    EXPECT_EQ(form.size(), 7u);
    EXPECT_EQ(form["sign"], "CAA79FEC870CE95CE3D3BC4256EE9BD5");
}

TEST_F(RequestExchange, OpenPlatformAnswerMapping) {
    struct Case {
        const char* method;
        std::string body;
        int status;
        bool success;
        // Expected error texts; payload says whether responseJSON holds a value.
        std::optional<std::string> code, msg, subMsg;
        bool payload;
    } cases[] = {
        {"quenda.items.search", R"({"items_search_response":{"n":1}})", 200, true, {}, {}, {}, true},
        {"quenda.trades.bought.get", R"({"trades_bought_get_response":{"n":1}})", 200, true, {}, {}, {}, true},
        {"quenda.items.search", R"({"other_response":{}})", 200, true, {}, {}, {}, false},
        {"quenda.items.search",
         R"({"items_search_response":{"n":1},"error_response":{"code":15,"msg":"Remote service error","sub_msg":"x"}})",
         200, false, "15", "Remote service error", "x", false},
        {"quenda.items.search", "<html>bad gateway</html>", 502, false, "JSON", "JSON parse failed",
         "HTTP/1.1 502 Bad Gateway", false},
    };
    // The payload key follows the method name ("quenda.items.search" reads
    // "items_search_response"), so "other_response" still succeeds with a nil payload, and an
    // error_response beside a valid payload fails the call and drops the payload.
    for (auto& c : cases) {
        events().clear();
        answerOpen(c.body, c.status);
        auto request = openRequest(c.method);
        run(request);
        SCOPED_TRACE(c.body);
        // back() is the last callback, so the start entry logged earlier does not matter.
        EXPECT_EQ(events().back(), c.success ? "delegate:success" : "delegate:failed");
        EXPECT_EQ(!request->responseJSON().isNil(), c.payload);
        if (c.success) {
            EXPECT_EQ(request->responseError(), nullptr);
            continue;
        }
        ASSERT_TRUE(request->responseError());
        // code() is text even though the body gave the number 15.
        EXPECT_EQ(request->responseError()->code(), c.code);
        EXPECT_EQ(request->responseError()->msg(), c.msg);
        EXPECT_EQ(request->responseError()->sub_msg(), c.subMsg);
    }
    // None of these codes starts a re-login.
    EXPECT_EQ(relogins, 0);
}

// Code 27 marks a lapsed session: the hook runs between start and failed, and the error reports
// isSessinInvalid.
TEST_F(RequestExchange, SessionExpiredStartsOneSilentReloginBeforeTheFailure) {
    answerOpen(R"({"error_response":{"code":27,"msg":"Invalid session"}})");
    auto request = openRequest();
    run(request);
    EXPECT_EQ(events(), (std::vector<std::string>{"delegate:start", "relogin", "delegate:failed"}));
    EXPECT_TRUE(request->responseError()->isSessinInvalid());
    // Each failed request starts one.
    run(request);
    // Sending the same finished request again starts another re-login, two in all.
    EXPECT_EQ(relogins, 2);
}

TEST_F(RequestExchange, TransportFailures) {
    uint16_t closedPort;
    {
        // A server built and destroyed in this block leaves a port nothing listens on, so the
        // connection is refused.
        TestHTTPServer gone;
        closedPort = gone.port();
    }
    Configuration::setOverride("serviceClient.openPlatformURL", Value("http://127.0.0.1:" + std::to_string(closedPort)));
    auto refused = openRequest();
    run(refused);
    ASSERT_TRUE(refused->responseError());
    EXPECT_EQ(refused->responseError()->code(), std::optional<std::string>("httprequest-failed"));
    EXPECT_EQ(refused->responseError()->msg(), std::optional<std::string>("HTTPRequest failed"));
    // A refused connection is a network error with the text code "httprequest-failed".
    EXPECT_TRUE(refused->responseError()->isNetworkError());
    // The transport's own error, beside the texts.
    EXPECT_EQ(refused->responseError()->domain(), HTTPRequestErrorDomain);
    // The cast reaches NSError's numeric code, the transport's error type, because the response
    // error's own code() returns the text form.
    EXPECT_EQ(static_cast<const NSError&>(*refused->responseError()).code(), HTTPConnectionFailureErrorType);

    Configuration::setOverride("serviceClient.openPlatformURL", Value(server.origin()));
    // The stalled route never answers, so only the progress timeout can end the call.
    server.route("/router/rest", [](const TestHTTPRequest&) { return TestHTTPResponse::stall(); });
    events().clear();
    auto slow = openRequest();
    slow->sendRequest();
    // The server must hold the request before the clock moves, or the timeout would count from an
    // unsent call.
    ASSERT_TRUE(server.waitForRequestCount(1));
    HTTPEngine::shared().sync();  // the send's progress is stamped before the clock moves
    // 9.5 seconds of test time is under the ten-second limit, so the call keeps running.
    advance(9.5);
    EXPECT_TRUE(slow->isRunning());
    advance(1);  // ten seconds without progress
    ASSERT_TRUE(runUntil([&] { return !slow->isRunning(); }));
    // A timeout has its own text code but is still a network error.
    EXPECT_EQ(slow->responseError()->code(), std::optional<std::string>("httprequest-timeout"));
    EXPECT_TRUE(slow->responseError()->isNetworkError());
    EXPECT_EQ(events().back(), "delegate:failed");
}

// ------------------------------------------------------------------ gateway

TEST_F(RequestExchange, GatewayGetCarriesTheSignedEnvelope) {
    // TTID, login, sid and ecode all feed the gateway envelope checked below.
    VOX::setWapTTID("206200@quenda_ipad_1.0");
    logIn("sess-42", "sid-77");
    VOX::setWapECode("ec0de");
    answerGateway(R"({"api":"x","v":"*","ret":["SUCCESS::调用成功"],"data":{"itemId":"3"}})");
    auto request = gatewayRequest("com.quenda.kapi.cart.queryCartList");
    // The number stays a JSON number in data ("itemId":3), and the sid is added into the same
    // object rather than sent as its own field.
    request->addParam(Value(3), "itemId");
    run(request);

    TestHTTPRequest got = server.lastRequest();
    EXPECT_EQ(got.method, "GET");
    auto q = got.queryItems();
    EXPECT_EQ(q["api"], "com.quenda.kapi.cart.queryCartList");
    EXPECT_EQ(q["v"], "*");
    EXPECT_EQ(q["ttid"], "206200@quenda_ipad_1.0");
    EXPECT_EQ(q["authType"], "md5");
    EXPECT_EQ(q["imei"], "1234567890");
    EXPECT_EQ(q["imsi"], "0987654321");
    EXPECT_EQ(q["appKey"], "10000001");
    // t comes from the test clock, so the envelope and its md5 sign are the same on every run.
    EXPECT_EQ(q["t"], "20130101080000");
    EXPECT_EQ(q["data"], R"({"itemId":3,"sid":"sid-77"})");
    EXPECT_EQ(q["sign"], "9d0ac1608b2ade1b19bd9faf5562afba");
    // No deviceId field is sent.
    EXPECT_EQ(q.count("deviceId"), 0u);
    EXPECT_EQ(events().back(), "delegate:success");
    // The payload is the answer's "data" object as it came.
    EXPECT_EQ(request->responseJSON(), Value::dictionary({{"itemId", "3"}}));
    EXPECT_FALSE(request->responseString());  // the gateway keeps no text
}

TEST_F(RequestExchange, GatewayPostWhenAsked) {
    answerGateway(R"({"ret":["SUCCESS"],"data":{}})");
    auto request = gatewayRequest();
    // setUsePOST moves the same envelope fields from the query into the form body.
    request->setUsePOST(true);
    request->addParam(Value("x"), "k");
    run(request);
    auto form = server.lastRequest().formItems();
    EXPECT_EQ(server.lastRequest().method, "POST");
    EXPECT_EQ(form["data"], R"({"k":"x"})");
    EXPECT_EQ(form["api"], "kapi.item.detail");
    EXPECT_EQ(events().back(), "delegate:success");
}

TEST_F(RequestExchange, GatewayRetDecoding) {
    struct Case {
        std::string body;
        bool success;
        std::optional<std::string> code, msg, subCode, subMsg;
    } cases[] = {
        {R"({"ret":["SUCCESS::ok"],"data":{"d":1}})", true, {}, {}, {}, {}},
        {R"({"ret":["SUCCESSFUL"],"data":{"d":1}})", true, {}, {}, {}, {}},
        {R"({"ret":["SUCCES"],"data":{"d":1}})", false, "", "", "", ""},  // shorter than seven characters
        {R"({"ret":["FAIL_BIZ::库存不足","SUB_X::详情"],"data":{"d":1}})", false, "FAIL_BIZ", "库存不足", "SUB_X", "详情"},
        {R"({"ret":["A::b::c"],"data":{"d":1}})", false, "", "", "", ""},
        {R"({"ret":[],"data":{"d":1}})", false, "", "", "", ""},
        {R"({"ret":[5],"data":{"d":1}})", false, "", "", "", ""},
        {R"({"ret":["ERR_SID_INVALID::SESSION_EXPIRED"],"data":{"d":1}})", false, "27", "对不起，您的登录信息已经过期",
         "", ""},
        {R"({"ret":["ERRCODE_AUTH_REJECT::rejected"],"data":{"d":1}})", false, "ERRCODE_AUTH_REJECT",
         "对不起，您的登录信息可能已经过期，请重新登录", "", ""},
    };
    // As the cases show: a first ret entry starting with "SUCCESS" succeeds and "SUCCES" fails;
    // "CODE::msg" splits at the separator, and a second entry gives sub_code and sub_msg; more
    // than one separator, an empty array or a non-string leaves every text empty. ERR_SID_INVALID
    // becomes code 27 with a fixed message, while ERRCODE_AUTH_REJECT keeps its code with a fixed
    // message.
    for (auto& c : cases) {
        SCOPED_TRACE(c.body);
        events().clear();
        answerGateway(c.body);
        auto request = gatewayRequest();
        run(request);
        EXPECT_EQ(request->responseJSON(), Value::dictionary({{"d", 1}}));  // kept on failures too
        EXPECT_EQ(events().back(), c.success ? "delegate:success" : "delegate:failed");
        if (c.success) continue;
        // A reference to the request's stored error; it stays valid while request lives.
        auto& e = request->responseError();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code(), c.code);
        EXPECT_EQ(e->msg(), c.msg);
        EXPECT_EQ(e->sub_code(), c.subCode);
        EXPECT_EQ(e->sub_msg(), c.subMsg);
        EXPECT_EQ(e->raw()["data"], Value::dictionary({{"d", 1}}));  // raw is the whole answer
    }
    EXPECT_EQ(relogins, 1);  // ERR_SID_INVALID only

    // An answer that is not JSON: an empty error.
    server.route("/rest/api3.do", [](const TestHTTPRequest&) { return TestHTTPResponse::text("busy", 503); });
    auto request = gatewayRequest();
    run(request);
    ASSERT_TRUE(request->responseError());
    // A 503 with a non-JSON body gives an error with no code, no msg and an empty raw dictionary,
    // and responseJSON stays nil.
    EXPECT_EQ(request->responseError()->code(), std::nullopt);
    EXPECT_EQ(request->responseError()->msg(), std::nullopt);
    EXPECT_EQ(request->responseError()->raw(), Value::dictionary());
    EXPECT_TRUE(request->responseJSON().isNil());
}

// The no-argument hook finishes at once, and the call still fails after exactly one re-login.
TEST_F(RequestExchange, GatewaySessionExpiredReloginsOnceThenFails) {
    answerGateway(R"({"ret":["ERR_SID_INVALID::expired"],"data":{}})");
    auto request = gatewayRequest();
    run(request);
    EXPECT_EQ(events(), (std::vector<std::string>{"delegate:start", "relogin", "delegate:failed"}));
    EXPECT_EQ(relogins, 1);
}

// A call refused for a lapsed session alone waits for the silent re-login and goes once more
// on the renewed session; nothing else is ever sent twice.
TEST_F(RequestExchange, ALapsedSessionsRefusalIsSentOnceMoreAfterTheRenewal) {
    struct Case {
        const char* name;
        bool gateway;
        // Whether the handler is called with success.
        bool renews;        // the re-login renews the session
        bool refusedAgain;  // the second call meets the lapse too
        const char* refusal;
        // How many calls the server sees; outcome is the last logged callback.
        size_t calls;
        const char* outcome;
    };
    const Case cases[] = {
        {"gateway renewed", true, true, false, "ERR_SID_INVALID::expired", 2, "delegate:success"},
        {"open platform renewed", false, true, false, "27", 2, "delegate:success"},
        {"renewal refused", true, false, false, "ERR_SID_INVALID::expired", 1, "delegate:failed"},
        {"refused again after the renewal", true, true, true, "ERR_SID_INVALID::expired", 2, "delegate:failed"},
        {"another refusal", true, true, false, "ERR_SYSTEM::busy", 1, "delegate:failed"},
        {"open platform, another refusal", false, true, false, "15", 1, "delegate:failed"},
    };
    // Each case logs in afresh and resets the counters, because an earlier case may have left the
    // renewed session in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn("sess-42", "sid-77");
        events().clear();
        relogins = 0;
        std::vector<std::string> sessions;  // the session each call carried
        QDSDKShellServices::RenewalHandler pending;
        // Keeps the handler instead of calling it, so the test decides when the re-login ends and
        // whether it succeeded.
        QDSDKShellServices::setSessionReactivator([&](QDSDKShellServices::RenewalHandler renewed) {
            ++relogins;
            events().push_back("relogin");
            pending = std::move(renewed);  // ends on a later turn
        });
        // Copied so the route lambdas capture values; sessions and the other locals are captured
        // by reference and outlive the request in each iteration.
        const std::string refusal = c.refusal;
        const bool refusedAgain = c.refusedAgain;
        if (c.gateway) {
            // Refuses the first call, and every call when refusedAgain is set, recording the sid
            // each call carried inside its data.
            server.route("/rest/api3.do", [&, refusal, refusedAgain](const TestHTTPRequest& r) {
                sessions.push_back(test_support::json(r.queryItem("data"))["sid"].stringValue());
                bool refuse = sessions.size() == 1 || refusedAgain;
                return TestHTTPResponse::json(refuse ? R"({"ret":[")" + refusal + R"("],"data":{}})"
                                                     : R"({"ret":["SUCCESS::ok"],"data":{"d":1}})");
            });
        } else {
            // The open platform records the form's session field instead, and puts the refusal
            // code in as a bare JSON number.
            server.route("/router/rest", [&, refusal, refusedAgain](const TestHTTPRequest& r) {
                sessions.push_back(r.formItems()["session"]);
                bool refuse = sessions.size() == 1 || refusedAgain;
                return TestHTTPResponse::json(refuse ? R"({"error_response":{"code":)" + refusal + R"(,"msg":"no"}})"
                                                     : R"({"items_search_response":{"n":1}})");
            });
        }
        // Cast to the base type so both branches share one type.
        auto request = c.gateway ? std::static_pointer_cast<VOXRequest>(gatewayRequest()) : openRequest();
        request->sendRequest();
        // A re-login starts only when the first refusal is a lapsed session: the renewed cases and
        // "renewal refused"; the other refusals finish without waiting.
        if (c.calls == 2 || !c.renews) {
            ASSERT_TRUE(runUntil([&] { return pending != nullptr; })) << "the re-login started";
            EXPECT_TRUE(request->isRunning()) << "the call waits for the re-login";
            EXPECT_EQ(events().back(), "relogin") << "nothing told meanwhile";
            // New session and sid are set before the handler runs, so a resent call must carry
            // them.
            if (c.renews) logIn("sess-43", "sid-78");
            auto renewed = std::move(pending);
            pending = nullptr;
            // renewed(false) tells the waiting call the re-login failed, so it fails with the
            // first refusal and is not sent again.
            renewed(c.renews);
        }
        ASSERT_TRUE(runUntil([&] { return !request->isRunning(); }));
        EXPECT_EQ(sessions.size(), c.calls);
        if (c.calls == 2) EXPECT_EQ(sessions.back(), c.gateway ? "sid-78" : "sess-43") << "on the renewed session";
        // Whatever the path, success or failure is reported exactly once.
        EXPECT_EQ(std::count_if(events().begin(), events().end(),
                                [](const std::string& e) { return e == "delegate:success" || e == "delegate:failed"; }),
                  1)
            << "told once";
        EXPECT_EQ(events().back(), c.outcome);
        // One re-login in every case that waited on one, none otherwise.
        EXPECT_EQ(relogins, c.calls == 2 || !c.renews ? 1 : 0);
    }
}

TEST_F(RequestExchange, ACallCancelledWhileTheReloginRunsIsNeitherSentAgainNorTold) {
    logIn("sess-42", "sid-77");
    int calls = 0;
    server.route("/rest/api3.do", [&](const TestHTTPRequest&) {
        ++calls;
        return TestHTTPResponse::json(R"({"ret":["ERR_SID_INVALID::expired"],"data":{}})");
    });
    QDSDKShellServices::RenewalHandler pending;
    // Keeps the handler so the renewal can finish after the cancel.
    QDSDKShellServices::setSessionReactivator([&](QDSDKShellServices::RenewalHandler renewed) { pending = renewed; });
    auto request = gatewayRequest();
    request->sendRequest();
    ASSERT_TRUE(runUntil([&] { return pending != nullptr; }));
    // Cancelled while the re-login is still pending.
    request->cancel();
    logIn("sess-43", "sid-78");
    // The renewal finishes after the cancel; the call must neither go again nor report.
    pending(true);
    // runUntil with a 0.5 s limit returns false when the condition never held, so no second call
    // reached the server.
    EXPECT_FALSE(runUntil([&] { return calls > 1; }, 0.5));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"delegate:start"}));
    EXPECT_FALSE(request->isRunning());
}

// ------------------------------------------------------------------ delegate and lifetime

TEST_F(RequestExchange, ReleasedDelegateIsNotCalledBack) {
    // The gate holds the answer until the delegate has been released.
    auto gate = std::make_shared<TestGate>();
    server.route("/rest/api3.do", [gate](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"ret":["SUCCESS"],"data":{}})").waitFor(gate);
    });
    std::weak_ptr<CallDelegate> screen = delegate;
    auto request = gatewayRequest();
    request->sendRequest();
    ASSERT_TRUE(runUntil([] { return events().size() == 1; }));  // started
    delegate.reset();  // the screen goes away during the call
    EXPECT_FALSE(screen.expired());  // the running request holds it
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !request->isRunning(); }));
    // After the caller's reference is gone the success is not delivered, although the running
    // request still held the delegate.
    EXPECT_EQ(events(), std::vector<std::string>{"delegate:start"});
    EXPECT_TRUE(screen.expired());  // let go at the end of the call
}

// Unlike the plain delegate, a request used as delegate is called back when only the running
// request holds it, and is let go afterwards.
TEST_F(RequestExchange, RequestDelegateIsCalledBackWhenOnlyTheRequestHoldsIt) {
    answerOpen(R"({"items_search_response":{}})");
    auto next = std::make_shared<ChainRequest>();
    std::weak_ptr<ChainRequest> weakNext = next;
    auto request = openRequest();
    request->setDelegate(next);
    request->sendRequest();
    next.reset();
    ASSERT_TRUE(runUntil([&] { return !request->isRunning(); }));
    EXPECT_EQ(events(), std::vector<std::string>{"chain:success"});
    EXPECT_TRUE(weakNext.expired());
}

// The running request holds a strong reference to itself, so a caller may drop it right after
// sendRequest.
TEST_F(RequestExchange, RequestKeepsItselfAliveWhileRunning) {
    answerOpen(R"({"items_search_response":{}})");
    std::weak_ptr<VOXRequest> weak;
    {
        auto request = openRequest();
        weak = request;
        request->sendRequest();
    }
    EXPECT_FALSE(weak.expired());
    ASSERT_TRUE(runUntil([] { return !events().empty() && events().back() == "delegate:success"; }));
    // The release is checked only after pending main-loop work has run, not right at the success
    // callback.
    main->runUntilIdle();
    EXPECT_TRUE(weak.expired());
}

// A call sent again while its first answer is held goes on at once: the cancelled exchange keeps
// neither its place in the network queue (the other three places are taken by held calls), nor a
// connection, nor a transfer of the engine. Counted while every held answer is still held.
TEST_F(RequestExchange, ResendingCancelsTheRunningExchange) {
    // first holds the first open-platform answer; others holds every gateway answer.
    auto first = std::make_shared<TestGate>(), others = std::make_shared<TestGate>();
    // The first exchange is the one whose handler the server runs before the call is sent again
    // (the order in which the server's connection threads record requests is not that of their
    // handlers: an exchange sent later may be handled first).
    std::atomic<int> openCalls{0}, heldGatewayCalls{0};
    // Set on a server thread when the first open handler runs, so the test knows that exchange
    // occupies its queue place.
    std::promise<void> firstHandled;
    server.route("/router/rest", [&, first](const TestHTTPRequest&) {
        // fetch_add returns the previous count, so exactly one handler sees 0 and holds its
        // answer.
        if (openCalls.fetch_add(1) == 0) {
            firstHandled.set_value();
            return TestHTTPResponse::json(R"({"error_response":{"code":"OLD"}})").waitFor(first);
        }
        return TestHTTPResponse::json(R"({"items_search_response":{"n":2}})");
    });
    server.route("/rest/api3.do", [&, others](const TestHTTPRequest&) {
        ++heldGatewayCalls;
        return TestHTTPResponse::json(R"({"ret":["SUCCESS"],"data":{}})").waitFor(others);
    });
    const int queuePlaces = NetworkQueue::sharedQueue()->maxConcurrentOperationCount();
    std::vector<std::shared_ptr<KAPIRequest>> held;
    // Fills all but one queue place with held gateway calls, leaving the last for the
    // open-platform request.
    for (int i = 0; i + 1 < queuePlaces; ++i) {
        held.push_back(KAPIRequest::requestWithMethod("kapi.item.detail"));
        held.back()->sendRequest();
    }
    ASSERT_TRUE(runUntil([&] { return heldGatewayCalls.load() == queuePlaces - 1; }));
    auto request = openRequest();
    request->sendRequest();
    // Waited for without running the main loop, so the exchange's start is not reported yet.
    ASSERT_EQ(firstHandled.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(NetworkQueue::sharedQueue()->runningCount(), size_t(queuePlaces)) << "the queue is full";

    // With the queue full, the resent call can only proceed if the first exchange gives its place
    // up.
    request->sendRequest();
    ASSERT_TRUE(runUntil([&] { return !request->isRunning(); }));
    // The first gate is still closed, so the answer came from the second exchange ("n":2), not the
    // held "OLD" error.
    EXPECT_FALSE(first->isOpen());
    EXPECT_EQ(openCalls.load(), 2);
    EXPECT_EQ(request->responseJSON()["n"], Value(2));
    // The first exchange reports nothing, not even its start.
    EXPECT_EQ(events(), (std::vector<std::string>{"delegate:start", "delegate:success"}));
    EXPECT_EQ(NetworkQueue::sharedQueue()->runningCount(), size_t(queuePlaces - 1)) << "only the held calls run";
    // Equal counts mean the cancelled exchange holds no engine transfer beyond the held calls.
    EXPECT_TRUE(runUntil([] { return HTTPEngine::shared().activeTransferCount() == size_t(NetworkQueue::sharedQueue()->runningCount()); }))
        << "the cancelled exchange's transfer ends";

    // Releasing both gates lets the held calls and the stale first answer finish.
    first->open();
    others->open();
    ASSERT_TRUE(runUntil([&] {
        return std::none_of(held.begin(), held.end(), [](const auto& call) { return call->isRunning(); });
    }));
    // Waits up to ten seconds for every transfer to drain before the final check.
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
    main->runUntilIdle();
    // The late "OLD" answer of the cancelled exchange adds nothing to the log.
    EXPECT_EQ(events(), (std::vector<std::string>{"delegate:start", "delegate:success"}));
}

TEST_F(RequestExchange, CancelReportsNothingAndTheRequestCanRunAgain) {
    auto gate = std::make_shared<TestGate>();
    server.route("/router/rest", [gate](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"items_search_response":{}})").waitFor(gate);
    });
    std::weak_ptr<VOXRequest> weak;
    {
        auto request = openRequest();
        weak = request;
        request->sendRequest();
        ASSERT_TRUE(server.waitForRequestCount(1));
        request->cancel();
        EXPECT_FALSE(request->isRunning());
        // Cancelling also drops the underlying HTTP request.
        EXPECT_EQ(request->httpRequest(), nullptr);
    }
    EXPECT_TRUE(weak.expired());  // no longer kept alive
    gate->open();
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
    main->runUntilIdle();
    // The held answer is released after the cancel, yet no callback fires, not even start.
    EXPECT_TRUE(events().empty());

    events().clear();
    auto again = openRequest();
    again->sendRequest();
    // Cancelled at once; run then sends it again, and that fresh run must succeed.
    again->cancel();
    run(again);
    EXPECT_EQ(events().back(), "delegate:success");
}

TEST_F(RequestExchange, ThrowingSuccessCallbackIsNotToldTwice) {
    answerGateway(R"({"ret":["SUCCESS"],"data":{}})");
    delegate->throwOnSuccess = true;
    std::weak_ptr<VOXRequest> weak;
    {
        auto request = gatewayRequest();
        weak = request;
        run(request);
        // The delegate's exception does not turn the success into a failure.
        EXPECT_EQ(request->responseError(), nullptr);
    }
    EXPECT_EQ(events(), (std::vector<std::string>{"delegate:start", "delegate:success"}));
    EXPECT_TRUE(weak.expired());  // the run ended

    // A success block that throws before anyone was told is reported as a failure once.
    events().clear();
    auto request = gatewayRequest();
    int failures = 0;
    // The block throws after being called.
    request->setSuccessBlock([](const std::shared_ptr<VOXRequest>&) { throw std::runtime_error("block failure"); });
    request->setFailBlock([&](const std::shared_ptr<VOXRequest>& r) {
        ++failures;
        EXPECT_TRUE(r->responseError());
    });
    run(request);
    EXPECT_EQ(failures, 0);  // the block was called (told) before it threw: no second report
}

TEST_F(RequestExchange, SendingAgainFromTheCallbackStartsANewRun) {
    int served = 0;
    server.route("/router/rest", [&](const TestHTTPRequest&) {
        // The counter makes each answer different and counts the calls served.
        return TestHTTPResponse::json(R"({"items_search_response":{"n":)" + std::to_string(++served) + "}}");
    });
    std::weak_ptr<VOXRequest> weak;
    int finishes = 0;
    {
        auto request = openRequest();
        weak = request;
        request->setSuccessBlock([&](const std::shared_ptr<VOXRequest>& r) {
            if (++finishes == 1) r->sendRequest();  // a model reloading at once
        });
        request->sendRequest();
    }
    // Both runs finish, each through the same success block.
    ASSERT_TRUE(runUntil([&] { return finishes == 2; }));
    main->runUntilIdle();
    EXPECT_EQ(served, 2);
    EXPECT_TRUE(weak.expired());  // the second run ended too
}

// With blocks set, success and failure go to the blocks instead of the delegate's selectors; the
// delegate still gets start.
TEST_F(RequestExchange, BlocksReplaceTheSelectors) {
    answerOpen(R"({"error_response":{"code":"7","msg":"m"}})");
    auto request = openRequest();
    std::vector<std::string> seen;
    request->setSuccessBlock([&](const std::shared_ptr<VOXRequest>&) { seen.push_back("success"); });
    // Dereferences code() without a check; an error_response body sets it, here to "7".
    request->setFailBlock([&](const std::shared_ptr<VOXRequest>& r) { seen.push_back("fail:" + *r->responseError()->code()); });
    run(request);
    EXPECT_EQ(seen, std::vector<std::string>{"fail:7"});
    EXPECT_EQ(events(), std::vector<std::string>{"delegate:start"});
}

TEST_F(RequestExchange, SynchronousRequestEndsBeforeSendReturns) {
    answerOpen(R"({"items_search_response":{"n":1}})");
    auto request = openRequest();
    // sendRequest returns only after the callbacks ran, so no runUntil is needed.
    request->setUseSynchronousRequest(true);
    request->sendRequest();
    EXPECT_FALSE(request->isRunning());
    EXPECT_EQ(request->responseJSON()["n"], Value(1));
    EXPECT_EQ(events().back(), "delegate:success");
}

TEST_F(RequestExchange, ByteDataTravelsAsAFilePart) {
    answerGateway(R"({"ret":["SUCCESS"],"data":{}})");
    auto request = gatewayRequest();
    request->setUsePOST(true);
    // A Bytes value added through addVoxParam on a POST goes as a multipart file part named after
    // its key, with a generic binary content type.
    request->addVoxParam(Value(Bytes{'P', 'N', 'G'}), "pic");
    run(request);
    auto parts = server.lastRequest().multipartParts();
    auto pic = std::find_if(parts.begin(), parts.end(), [](auto& p) { return p.name == "pic"; });
    ASSERT_NE(pic, parts.end());
    EXPECT_EQ(pic->fileName, "pic");
    EXPECT_EQ(pic->contentType, "application/octet-stream");
    EXPECT_EQ(pic->data, "PNG");
}

// ------------------------------------------------------------------ server time

TEST_F(RequestExchange, ServerTimeIsFetchedOnceWhenTheDeviceIsOnline) {
    double now = NSDateTimeIntervalSince1970();
    // The server clock leads launch by 14.7 s, and the answer arrives at 4.0 s, so the lead seen
    // is 10.7 s.
    long long serverMs = (long long)((now + 10.7 + 4.0) * 1000);  // answered 4 s after launch
    server.route("/rest/api3.do", [serverMs](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"ret":["SUCCESS::ok"],"data":{"t":")" + std::to_string(serverMs) + R"("}})");
    });
    // Starts offline so the first attempts after launch send nothing.
    Reachability::setSimulatedStatus(NotReachable);
    VOX::initialize();
    // The launch notification starts the server-time fetch.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(VOX::kApplicationDidFinishLaunchingNotification);
    // Two steps reach 3.9 s; any attempt in that span finds the device offline.
    advance(1.9);
    advance(2.0);
    EXPECT_EQ(server.requestCount(), 0u);  // offline: nothing sent
    Reachability::setSimulatedStatus(ReachableViaWiFi);
    advance(0.1);  // the retry due at 4.0 s finds the device online
    ASSERT_TRUE(runUntil([&] { return VOX::serverTimeOffset() != 0; }));
    // 14.7 s minus the 4.0 s already passed is 10.7 s, kept as whole seconds, 10.
    EXPECT_EQ(VOX::serverTimeOffset(), 10);
    // Four more seconds pass with no second request: once fetched, the time is not asked again.
    advance(2.0);
    advance(2.0);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.lastRequest().queryItem("api"), "kapi.common.getTimestamp");
    EXPECT_EQ(server.lastRequest().queryItem("data"), "{}");
    // Clears the simulated status so later tests see the real reachability.
    Reachability::setSimulatedStatus(std::nullopt);
}

TEST_F(RequestExchange, DroppableQueueRunsOnlyTheNewestHeldRequests) {
    server.setFallback([](const TestHTTPRequest& r) { return TestHTTPResponse::text(r.path); });
    auto queue = std::make_shared<DroppableNetworkQueue>();
    // Holds at most five operations by default.
    EXPECT_EQ(queue->maxQueuedOperationCount(), 5);
    queue->setMaxConcurrentOperationCount(1);
    queue->go();
    // While suspended, added operations are held, not started.
    queue->setSuspended(true);
    std::vector<std::shared_ptr<HTTPRequest>> requests;
    for (int i = 1; i <= 7; ++i) {
        auto r = FormDataRequest::requestWithURL(NSURL::URLWithString(server.url("/r" + std::to_string(i))));
        requests.push_back(r);
        queue->addOperation(r);
    }
    // Seven adds with room for five keep the newest five and drop the two oldest, /r1 and /r2.
    EXPECT_EQ(queue->heldCount(), 5u);
    EXPECT_EQ(queue->droppedCount(), 2);
    main->runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);  // nothing starts while suspended

    queue->setSuspended(false);
    // Resuming hands every held operation on to run.
    EXPECT_EQ(queue->heldCount(), 0u);
    ASSERT_TRUE(runUntil([&] { return requests.back()->isFinished(); }));
    std::vector<std::string> paths;
    for (auto& r : server.requests()) paths.push_back(r.path);
    // With one operation at a time, the held requests run in the order they were added.
    EXPECT_EQ(paths, (std::vector<std::string>{"/r3", "/r4", "/r5", "/r6", "/r7"}));
    EXPECT_FALSE(requests[0]->isFinished() || requests[0]->isExecuting());  // dropped: never run

    // A cap of zero is raised to one.
    queue->setMaxQueuedOperationCount(0);
    EXPECT_EQ(queue->maxQueuedOperationCount(), 1);
}

}  // namespace

namespace {

// A web page of a JSON endpoint of its own, fetched with GET.
class RedirectedPageRequest : public QDJSONPageRequest {
    QD_CLASS(RedirectedPageRequest, QDJSONPageRequest)
public:
    std::string address;
    // Sends to the given address instead of a service endpoint.
    std::string urlForRequest() override { return address; }
};

}  // namespace

// Registers the class with no selectors, so only the base class's handling applies.
QD_IMPLEMENT_CLASS(RedirectedPageRequest)

// A call answered with a redirect is never sent again, whatever its method: the open
// platform's POSTs and the gateway's POSTs and GETs (an order and a cart line are made by
// GETs) fail at the first redirect as a transport failure, the server having seen each once,
// also when the redirect points back at the call (a loop). Only a web page's GET follows it.
TEST_F(RequestExchange, CallsAnsweredWithARedirectFailWithoutBeingSentAgain) {
    struct Case {
        const char* method;
        // gateway picks the request kind, post the method, loop whether the redirect points back
        // at the call itself.
        bool gateway, post, loop;
    };
    const Case cases[] = {
        {"quenda.items.search", false, true, true},
        {"com.quenda.kapi.cart.addBag", true, true, false},
        {"kapi.trade.createTradeOrder", true, false, true},
        {"kapi.trade.createTradeOrder", true, false, false},
        {"com.quenda.kapi.cart.addCart", true, false, false},
    };
    // The open platform always redirects to its own target, a loop.
    server.route("/router/rest", [](const TestHTTPRequest& r) { return TestHTTPResponse::redirect(r.target); });
    // The non-loop redirect target answers success, so a followed redirect would show up as a
    // second request and a success.
    server.route("/rest/moved", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"ret":["SUCCESS"],"data":{}})"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.post ? " POST" : " GET") + (c.loop ? " loop" : ""));
        if (c.loop)
            server.route("/rest/api3.do", [](const TestHTTPRequest& r) { return TestHTTPResponse::redirect(r.target); });
        else
            server.route("/rest/api3.do", [](const TestHTTPRequest&) { return TestHTTPResponse::redirect("/rest/moved", 307); });
        std::shared_ptr<VOXRequest> request;
        if (c.gateway) {
            auto gateway = gatewayRequest(c.method);
            gateway->setUsePOST(c.post);
            request = gateway;
        } else {
            request = openRequest(c.method);
        }
        // Cleared per case so the count is that case's alone.
        server.clearRequests();
        events().clear();
        run(request);
        // Exactly one request reached the server: the redirect was not followed.
        EXPECT_EQ(server.requestCount(), 1u);
        EXPECT_EQ(server.lastRequest().method, c.post ? "POST" : "GET");
        ASSERT_TRUE(request->responseError());
        EXPECT_TRUE(request->responseError()->isNetworkError());
        // Any 30x status in sub_msg matches the search for "30".
        EXPECT_NE(request->responseError()->sub_msg().value_or("").find("30"), std::string::npos);
        EXPECT_EQ(events().back(), "delegate:failed");
    }
    server.clearRequests();
    // The page's GET is redirected once to the success route.
    server.route("/page", [](const TestHTTPRequest&) { return TestHTTPResponse::redirect("/rest/moved", 302); });
    auto page = std::make_shared<RedirectedPageRequest>();
    page->address = server.origin() + "/page";
    page->setUsePOST(false);
    page->setDelegate(delegate);
    run(page);
    // The page and the redirect target, two requests in all.
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.lastRequest().path, "/rest/moved");
    EXPECT_EQ(events().back(), "delegate:success");
}

// An order asked on a kept-alive connection that the server closes without answering reaches
// the server once, by GET or by POST: the failure is a transport failure like any other, and
// the buyer's tap never makes a second order.
TEST_F(RequestExchange, AnOrderOnAReusedConnectionThatClosesUnansweredIsSentOnce) {
    constexpr const char* kOrderMethod = "kapi.trade.createTradeOrder";
    server.route("/rest/api3.do", [](const TestHTTPRequest& r) {
        // Checks both query and form, since the order goes by GET or by POST.
        if (r.queryItems()["api"] == kOrderMethod || r.formItems()["api"] == kOrderMethod)
            return TestHTTPResponse::closeConnection();
        return TestHTTPResponse::json(R"({"ret":["SUCCESS::调用成功"],"data":{}})");
    });
    // Counts the order calls the server has recorded since the last clear.
    auto orders = [&] {
        size_t count = 0;
        for (const TestHTTPRequest& r : server.requests())
            if (r.queryItems()["api"] == kOrderMethod || r.formItems()["api"] == kOrderMethod) ++count;
        return count;
    };
    for (bool post : {false, true}) {
        SCOPED_TRACE(post ? "POST" : "GET");
        auto warm = gatewayRequest("com.quenda.kapi.cart.queryCartList");  // leaves a connection kept alive
        run(warm);
        ASSERT_EQ(events().back(), "delegate:success");
        // Cleared so the warming call is not counted as an order.
        server.clearRequests();
        auto order = gatewayRequest(kOrderMethod);
        order->setUsePOST(post);
        run(order);
        // The kept-alive connection closed unanswered, yet the order was not sent again on a fresh
        // one.
        EXPECT_EQ(orders(), 1u);
        ASSERT_TRUE(order->responseError());
        EXPECT_TRUE(order->responseError()->isNetworkError());
        EXPECT_EQ(order->responseError()->code(), std::optional<std::string>("httprequest-failed"));
        EXPECT_EQ(events().back(), "delegate:failed");
    }
}

// A server error is a failed call even when its body claims success: a rating or an order
// that the server did not take is never reported as done.
TEST_F(RequestExchange, GatewaySuccessBodyUnderAServerErrorIsAFailure) {
    // 500 and 404 must fail despite the success body; 200 is the control that succeeds.
    for (int status : {500, 404, 200}) {
        SCOPED_TRACE(status);
        server.route("/rest/api3.do", [status](const TestHTTPRequest&) {
            return TestHTTPResponse::text(R"({"ret":["SUCCESS::调用成功"],"data":{"result":"true"}})", status,
                                          "application/json;charset=UTF-8");
        });
        events().clear();
        auto request = gatewayRequest("kapi.order.doRate");
        request->setUsePOST(true);
        run(request);
        if (status == 200) {
            EXPECT_EQ(events().back(), "delegate:success");
            continue;
        }
        EXPECT_EQ(events().back(), "delegate:failed");
        ASSERT_TRUE(request->responseError());
        EXPECT_TRUE(request->responseError()->isNetworkError());
        // sub_msg starts with the status line, "HTTP/1.1 " and the code.
        EXPECT_EQ(request->responseError()->sub_msg().value_or("").rfind("HTTP/1.1 " + std::to_string(status), 0), 0u);
    }
}
