/*
 * Tests how the payment kit starts a session and shapes the gateway requests that follow it. A
 * fake gateway server records each request, and a test host records what the kit presents. Each
 * test queues canned gateway answers before it starts a session with a list of order numbers. It
 * then lets the loop settle and compares the recorded requests and the host's described events
 * with what it expects. Table-driven tests clear the recorded requests and host events at the top
 * of each row, because the fixture's server, host and shared singletons such as SPUserInfo and
 * SPLoadingView live across rows.
 */
#include <algorithm>

#include "Libraries/SPForQuenda/Models/SPCaisherBalanceInfo.h"
#include "Libraries/SPForQuenda/Models/SPPwdResponeInfo.h"
#include "Libraries/SPForQuenda/Utilities/SPUserInfo.h"
#include "PaymentKitTestSupport.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSUserDefaults.h"

namespace {

using SPForQuendaLibSessionTest = PaymentKitTest;

// Sorts the keys so the comparison does not depend on the dictionary's own key order. A value that
// is not a dictionary gives an empty list, so an absent or wrongly typed field fails the
// comparison instead of crashing.
std::vector<std::string> sortedKeys(const Value& object) {
    auto keys = object.isDictionary() ? object.dictionaryPtr()->allKeys() : std::vector<std::string>{};
    std::sort(keys.begin(), keys.end());
    return keys;
}

// True only for exactly ten ASCII digits: "0123456789" passes, while "012345678" (nine digits),
// "01234a6789" and the empty string fail.
bool isTenDigitKey(const std::string& s) {
    return s.size() == 10 && s.find_first_not_of("0123456789") == std::string::npos;
}

TEST_F(SPForQuendaLibSessionTest, FirstRequestCarriesTheEnvelopeAndTheOrderInformation) {
    // The gate holds the gateway's answer back until it is opened, so the test can check the
    // request and the loading overlay while the request is still pending.
    auto gate = std::make_shared<TestGate>();
    answerGateway(TestHTTPResponse::json(
                      R"({"data":{"params":{"success":"true","status":"initial_invalid","logon_id":"payer@example"}}})")
                      .waitFor(gate));
    startSession({"111", "222"});
    // A count of 1 means the test's own pointer is the only strong reference left once the session
    // has started.
    EXPECT_EQ(host.use_count(), 1);  // the kit does not keep its host
    // Waits for the request to arrive, but not for its answer, which the gate still holds.
    ASSERT_TRUE(runUntil([&] { return server->requestCount() == 1; }));
    EXPECT_TRUE(SPLoadingView::share()->isShown());  // while the request runs

    auto request = server->lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/gateway.do");
    EXPECT_EQ(request.header("Content-Type"), "application/octet-stream");
    Value envelope = envelopeOf(request);
    EXPECT_EQ(keysOf(envelope), std::vector<std::string>{"data"});
    Value data = envelope["data"];
    EXPECT_EQ(sortedKeys(data), (std::vector<std::string>{"api_name", "api_version", "imei", "imsi", "mac",
                                                           "namespace", "params", "tid", "version"}));
    auto identity = SPUserInfo::share();
    EXPECT_EQ(data["namespace"], Value("com.coinwell.vexopad"));
    EXPECT_EQ(data["api_name"], Value("com.coinwell.vexopad"));
    EXPECT_EQ(data["api_version"], Value("1.0.0"));
    EXPECT_EQ(data["version"], Value("3.0.0"));
    EXPECT_EQ(data["mac"], Value("AA:BB:CC:DD:EE:FF"));
    EXPECT_EQ(data["imei"], Value(identity->imei()));
    EXPECT_EQ(data["imsi"], Value(identity->imsi()));
    // No answer has supplied a terminal id yet, so the envelope carries an empty one.
    EXPECT_EQ(data["tid"], Value(""));

    Value params = data["params"];
    EXPECT_EQ(sortedKeys(params),
              (std::vector<std::string>{"action", "device", "imei", "imsi", "key", "mac", "orderInfo", "partner", "sid",
                                        "tid", "user_agent", "version"}));
    // The key is checked both for its ten-digit shape and against the key SPUserInfo hands out, so
    // the request uses the shared key rather than a fresh one.
    EXPECT_TRUE(isTenDigitKey(params["key"].stringValue())) << params["key"].description();
    EXPECT_EQ(params["key"], Value(identity->randomKey()));
    EXPECT_EQ(params["version"], Value("3.0.0"));
    EXPECT_EQ(params["tid"], Value(""));
    EXPECT_EQ(params["mac"], Value("AA:BB:CC:DD:EE:FF"));
    EXPECT_EQ(params["sid"], Value("1"));
    EXPECT_EQ(params["imei"], Value(identity->imei()));
    EXPECT_EQ(params["imsi"], Value(identity->imsi()));
    EXPECT_EQ(params["user_agent"], Value(identity->useragent()));
    EXPECT_EQ(params["device"], Value(identity->deviceInfo()));
    EXPECT_EQ(params["partner"], Value("PARTNER_QUENDA_ORDER"));
    // The action is compared as a parsed JSON value, so key order and spacing in the request body
    // do not matter.
    EXPECT_EQ(params["action"], test_support::json(R"({"type":"initial","method":"validate"})"));
    // Percent-decoded, this reads
    // partner="PARTNER_QUENDA_ORDER"&extern_token="abc"&trade_no="111;222"&app_name="quendasdk".
    // The two orders are joined by ';', and "abc" is the token startSession passes when none is
    // given.
    EXPECT_EQ(params["orderInfo"].stringValue(),
              "partner%3D%22PARTNER_QUENDA_ORDER%22%26extern_token%3D%22abc%22%26trade_no%3D%22111%3B222%22%26app_"
              "name%3D%22quendasdk%22");

    // The overlay is gone by the time the host hears of the answer.
    gate->open();
    settle();
    // In "identity payer@example 2 ", the 2 is the password-only kind of check, and the last field
    // is the empty SMS tip. The next test's table pairs the SMS and one-time-password answers with
    // 0 and 1.
    ASSERT_EQ(host->described(), std::vector<std::string>{"present 1: identity payer@example 2 "});
    EXPECT_FALSE(host->events[0].overlayShown);
    EXPECT_TRUE(host->events[0].onMainThread);
    EXPECT_EQ(host->events[0].orders, lib()->oderlist());
    EXPECT_FALSE(SPLoadingView::share()->isShown());
}

TEST_F(SPForQuendaLibSessionTest, OrderInformationOfOneOrderAndNothingForNone) {
    // A refusal with status not_pop_type ends the session without telling the host anything.
    answerGatewayParams(R"({"success":"false","status":"not_pop_type"})");
    startSession({"111"});
    settle();
    ASSERT_EQ(server->requestCount(), 1u);
    // With one order, trade_no holds the bare number and no ';' separator.
    EXPECT_TRUE(NSString::hasSuffix(paramsOf(server->lastRequest())["orderInfo"].stringValue(),
                                    "%26trade_no%3D%22111%22%26app_name%3D%22quendasdk%22"));
    EXPECT_TRUE(host->events.empty());

    // An empty order list: nothing is sent and the host hears nothing.
    SPLibService::initialSPServiceWithOrderWithSessionIDDelegate({}, "abc", host);
    settle();
    EXPECT_EQ(server->requestCount(), 1u);
    EXPECT_TRUE(host->events.empty());
    EXPECT_FALSE(SPLoadingView::share()->isShown());
}

// Checks which of session and logon_id later requests carry. The logon id is only sent when a
// session came with it, while a session is sent with or without a logon id.
TEST_F(SPForQuendaLibSessionTest, LaterParametersCarryTheSessionAndTheLogonIdOnlyTogether) {
    // Before any answer: the terminal id alone.
    EXPECT_EQ(keysOf(lib()->getRequestDicWithActionMethodActionType("getBalance", "cashier")),
              (std::vector<std::string>{"tid", "action"}));

    struct Row {
        const char* initialAnswer;
        std::vector<std::string> paramKeys;
        bool envelopeSession;
    };
    const Row rows[] = {
        {R"({"success":"true","status":"ok","session":"S1","logon_id":"payer@example","tid":"T9"})",
         {"action", "logon_id", "session", "tid"}, true},
        {R"({"success":"true","status":"ok","logon_id":"payer@example"})", {"action", "tid"}, false},
        {R"({"success":"true","status":"ok","session":"S1"})", {"action", "session", "tid"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.initialAnswer);
        server->clearRequests();
        answerGatewayParams(row.initialAnswer);
        // The second answer is for the balance request, and not_pop_type ends each row quietly.
        answerGatewayParams(R"({"success":"false","status":"not_pop_type"})");
        startSession({"111"});
        settle();
        auto requests = server->requests();
        ASSERT_EQ(requests.size(), 2u);
        Value params = paramsOf(requests[1]);
        EXPECT_EQ(sortedKeys(params), row.paramKeys);
        EXPECT_EQ(params["action"], test_support::json(R"({"type":"cashier","method":"getBalance"})"));
        // The envelope's data gains a session key exactly when the parameters do.
        EXPECT_EQ(envelopeOf(requests[1])["data"].dictionaryPtr()->contains("session"), row.envelopeSession);
        if (row.envelopeSession) {
            EXPECT_EQ(params["session"], Value("S1"));
            EXPECT_EQ(envelopeOf(requests[1])["data"]["session"], Value("S1"));
        }
        // Row one's answer set the terminal id to T9, and the later rows give none, so every row's
        // balance request carries T9.
        EXPECT_EQ(params["tid"], Value(SPUserInfo::share()->tid()));
    }
    EXPECT_EQ(SPUserInfo::share()->tid(), "T9");  // kept from the first answer
}

TEST_F(SPForQuendaLibSessionTest, InitialAnswersLeadToTheIdentityCheckATipOrTheCashier) {
    struct Row {
        const char* what;
        std::vector<std::string> orders;
        const char* initialAnswer;
        // With no balance answer queued, the row expects only the initial request.
        const char* balanceAnswer;  // nullptr: no balance request expected
        std::vector<std::string> events;
        // Trade type, as traced through the rows: two orders answered with biztype "trade" give 1,
        // and one order with "trade" gives 0. An answer without biztype, which includes every
        // identity-check and refusal row, gives 2. The cashier event repeats the same number.
        int32_t tradeType;
    };
    const Row rows[] = {
        {"SMS", {"111"}, R"({"success":"true","status":"initial_invalid","is_mobile":"true","smstip":"T","logon_id":"L"})",
         nullptr, {"present 1: identity L 0 T"}, 2},
        {"one-time password", {"111"},
         R"({"success":"true","status":"initial_invalid","otpcode":"true","smstip":"T","logon_id":"L"})", nullptr,
         {"present 1: identity L 1 T"}, 2},
        {"password only", {"111"}, R"({"success":"true","status":"initial_invalid","logon_id":"L"})", nullptr,
         {"present 1: identity L 2 "}, 2},
        {"refused", {"111"}, R"({"success":"false","status":"initial_invalid","msg":"账户被锁定"})", nullptr,
         {"present 2: tip 1 账户被锁定 initial_invalid"}, 2},
        {"two orders", {"111", "222"}, R"({"success":"true","status":"ok","biztype":"trade"})",
         R"({"success":"true","tradefee":"9.00"})", {"present 0: cashier 1"}, 1},
        {"one order", {"111"}, R"({"success":"true","biztype":"trade"})", R"({"tradefee":"9.00"})",
         {"present 0: cashier 0"}, 0},
        {"confirmation", {"111", "222"}, R"({"success":"true","status":"ok"})", R"({"success":"true","tradefee":"9.00"})",
         {"present 0: cashier 2"}, 2},
        {"result instead of a cashier", {"111"}, R"({"success":"true","biztype":"trade"})",
         R"({"success":"false","status":"payment_result"})", {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        server->clearRequests();
        host->events.clear();
        answerGatewayParams(row.initialAnswer);
        if (row.balanceAnswer) answerGatewayParams(row.balanceAnswer);
        startSession(row.orders);
        settle();
        EXPECT_EQ(host->described(), row.events);
        EXPECT_EQ(lib()->tradeType(), row.tradeType);
        EXPECT_EQ(server->requestCount(), row.balanceAnswer ? 2u : 1u);
        // Only rows whose last event is the cashier reach these checks. In each of them the first
        // order is "111", which the expected image URL contains.
        if (auto cashier = host->last<SPConfirmViewController>()) {
            EXPECT_EQ(cashier->cashInfo()->tradefee(), "9.00");
            EXPECT_EQ(cashier->productImgURL(), "https://img.example/111.jpg");
            EXPECT_EQ(host->events.back().orders, lib()->oderlist());
        }
    }
}

// The service refuses to start the session ("force_exit"): the host says what became of the
// login it handed over. A renewed login starts the session once more with its token; a login
// gone for good closes the kit without a word of its own (the host told the person); any
// other refusal is the kit's sheet, as is a second refusal.
TEST_F(SPForQuendaLibSessionTest, ARefusedStartAsksTheHostForItsLoginOnce) {
    using Check = SPForQuendaLibDelegate::LoginCheck;
    constexpr const char* kRefusal = R"({"success":"false","status":"force_exit","msg":"登录信息已过期，请重新登录后再付款。"})";
    constexpr const char* kStarted = R"({"success":"true","status":"initial_invalid","logon_id":"L"})";
    const std::string sheet = "present 2: tip 1 登录信息已过期，请重新登录后再付款。 force_exit";
    struct Row {
        const char* what;
        // std::nullopt stands for a host that gives no answer to the login check.
        std::optional<std::pair<Check, std::string>> check;
        // One answer is queued per request the row expects, and the assertion below checks that
        // count.
        std::vector<const char*> answers;
        std::vector<std::string> events;
    };
    const Row rows[] = {
        {"renewed", std::pair{Check::Renewed, std::string("renewed-token")}, {kRefusal, kStarted},
         {"login check", "present 1: identity L 2 "}},
        {"renewed, refused again", std::pair{Check::Renewed, std::string("renewed-token")}, {kRefusal, kRefusal},
         {"login check", sheet}},
        {"lapsed for good", std::pair{Check::Lapsed, std::string()}, {kRefusal}, {"login check", "dismiss 0"}},
        {"the login stands", std::pair{Check::Stands, std::string()}, {kRefusal}, {"login check", sheet}},
        {"a host without an answer", std::nullopt, {kRefusal}, {"login check", sheet}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        server->clearRequests();
        host->events.clear();
        host->loginCheck = row.check;
        for (const char* answer : row.answers) answerGatewayParams(answer);
        startSession({"111"});
        settle();
        EXPECT_EQ(host->described(), row.events);
        ASSERT_EQ(server->requestCount(), row.answers.size());
        // A second request happens only when the renewed login restarted the session, so it must
        // carry the renewed token in place of "abc".
        if (row.answers.size() == 2)
            EXPECT_NE(paramsOf(server->requests()[1])["orderInfo"].stringValue().find("extern_token%3D%22renewed-token%22"),
                      std::string::npos)
                << "the second start carries the renewed login";
        // In every outcome, whether restarted, dismissed or shown as a sheet, the loading overlay
        // ends up hidden.
        EXPECT_FALSE(SPLoadingView::share()->isShown());
    }
}

// The service ends the session under way ("force_exit", here at the identity check): the host
// says what became of the login. Gone for good, the host has told the person, and the kit closes
// without a sheet of its own; otherwise the refusal is the kit's sheet (the session cannot be
// taken up again, so a renewed login changes nothing here).
TEST_F(SPForQuendaLibSessionTest, ASessionEndedUnderWayAsksTheHostWhetherTheLoginIsGone) {
    using Check = SPForQuendaLibDelegate::LoginCheck;
    constexpr const char* kEnded = R"({"success":"false","status":"force_exit","msg":"支付会话已失效，请重新发起付款。"})";
    const std::string sheet = "present 2: tip 1 支付会话已失效，请重新发起付款。 force_exit";
    struct Row {
        const char* what;
        std::optional<std::pair<Check, std::string>> check;
        std::vector<std::string> events;
    };
    const Row rows[] = {
        {"lapsed for good", std::pair{Check::Lapsed, std::string()}, {"login check", "dismiss 0"}},
        {"the login stands", std::pair{Check::Stands, std::string()}, {"login check", sheet}},
        {"renewed", std::pair{Check::Renewed, std::string("renewed-token")}, {"login check", sheet}},
        {"a host without an answer", std::nullopt, {"login check", sheet}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        host->events.clear();
        server->clearRequests();
        // The login check is cleared while the session is brought to the identity check, and each
        // row's check is set only after that point. So only the session ending under way can
        // consult it.
        host->loginCheck = std::nullopt;
        startCheckedSession();
        host->loginCheck = row.check;
        answerGatewayParams(kEnded);
        bool completed = false;
        // The completion must still run when the service ends the session, as the check after
        // settle shows.
        lib()->sendInitialPwdAndSMSComplation("123456", "8888",
                                              [&](const std::shared_ptr<SPPwdResponeInfo>&) { completed = true; });
        settle();
        EXPECT_TRUE(completed);
        EXPECT_EQ(host->described(), row.events);
        EXPECT_EQ(server->requestCount(), 1u) << "nothing is sent again";
        EXPECT_FALSE(SPLoadingView::share()->isShown());
    }
}

TEST_F(SPForQuendaLibSessionTest, TheTerminalIdIsStoredAtOnceAndOnlyWhenItChanges) {
    // Taken anew after every relaunch, which drops the store held before it.
    auto defaults = [] { return NSUserDefaults::standardUserDefaults(); };
    // A new id: the user defaults are written to the disk at once (an unsaved value
    // goes with them).
    answerGatewayParams(R"({"success":"true","status":"initial_invalid","tid":"T1"})");
    startSession({"111"});
    ASSERT_TRUE(runUntil([&] { return server->requestCount() == 1; }));
    // The probe is set after the request has gone out but before its answer is handled. So a save
    // triggered by the new terminal id also carries the probe to disk.
    defaults()->setObjectForKey(Value("kept in memory only"), "probe");
    settle();
    home->relaunch();
    EXPECT_EQ(defaults()->stringForKey("tid"), "T1");
    EXPECT_EQ(defaults()->stringForKey("probe"), "kept in memory only");
    // Removes the probe and saves at once, so the second half starts from a store without it.
    defaults()->removeObjectForKey("probe");
    defaults()->synchronize();

    // The same id again: no write, so an unsaved value does not reach the disk.
    answerGatewayParams(R"({"success":"true","status":"initial_invalid","tid":"T1"})");
    startSession({"111"});
    ASSERT_TRUE(runUntil([&] { return server->requestCount() == 2; }));
    EXPECT_EQ(paramsOf(server->lastRequest())["tid"], Value("T1"));
    defaults()->setObjectForKey(Value("kept in memory only"), "probe");
    settle();
    // The host is not cleared between the two sessions, so it holds one event from each.
    EXPECT_EQ(host->events.size(), 2u);
    home->relaunch();
    // The probe did not survive the relaunch, which shows the repeated terminal id caused no save.
    EXPECT_FALSE(defaults()->objectForKey("probe"));
    EXPECT_EQ(defaults()->stringForKey("tid"), "T1");
}

TEST_F(SPForQuendaLibSessionTest, AStaleTerminalIdStartsAgainWithANewKey) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // A terminal id is saved before the session starts, so the first request carries it and the
    // service can reject it as stale.
    defaults->setObjectForKey(Value("OLD"), "tid");
    defaults->synchronize();
    // Captured before the session so the key sent after the refresh can be shown to differ from
    // it.
    std::string firstKey = SPUserInfo::share()->randomKey();

    answerGatewayParams(R"({"success":"true","status":"tid_refresh_invalid"})");
    answerGatewayParams(R"({"success":"true","status":"initial_invalid","logon_id":"L"})");
    startSession({"111"});
    settle();

    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(paramsOf(requests[0])["key"], Value(firstKey));
    EXPECT_EQ(paramsOf(requests[0])["tid"], Value("OLD"));
    Value second = paramsOf(requests[1]);
    // After tid_refresh_invalid, the kit sends the initial validate request again with a new
    // ten-digit key and an empty terminal id in both the parameters and the envelope. The new key
    // is also what the keychain now holds.
    EXPECT_TRUE(isTenDigitKey(second["key"].stringValue()));
    EXPECT_NE(second["key"], Value(firstKey));
    EXPECT_EQ(second["tid"], Value(""));
    EXPECT_EQ(envelopeOf(requests[1])["data"]["tid"], Value(""));
    EXPECT_EQ(second["action"], test_support::json(R"({"type":"initial","method":"validate"})"));
    EXPECT_EQ(Keychain::passwordForAccountService(SPUserInfo::kRandomKeyAccount, SPUserInfo::kKeychainService),
              second["key"].stringValue());
    EXPECT_EQ(host->described(), std::vector<std::string>{"present 1: identity L 2 "});
}

TEST_F(SPForQuendaLibSessionTest, ASecondEntryStartsAFreshSessionWithItsNewHost) {
    startCheckedSession({"111"});
    EXPECT_EQ(lib()->sessionId(), "S1");
    EXPECT_EQ(lib()->logonId(), "payer@example");

    auto second = std::make_shared<PaymentTestHost>(window);
    answerGatewayParams(R"({"success":"true","status":"ok"})");
    answerGatewayParams(R"({"success":"true"})");
    startSession({"333"}, "def", second);
    // The previous session id and logon id are already cleared, and the new token is in place,
    // before any request of the new entry has run.
    EXPECT_FALSE(lib()->sessionId());
    EXPECT_FALSE(lib()->logonId());
    EXPECT_EQ(lib()->extoken(), "def");
    settle();

    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    Value initial = paramsOf(requests[0]);
    // Nothing from the first session's S1 or logon id leaks into the new initial request.
    EXPECT_FALSE(envelopeOf(requests[0])["data"].dictionaryPtr()->contains("session"));
    EXPECT_FALSE(initial.dictionaryPtr()->contains("session"));
    EXPECT_FALSE(initial.dictionaryPtr()->contains("logon_id"));
    EXPECT_TRUE(NSString::hasSuffix(initial["orderInfo"].stringValue(),
                                    "extern_token%3D%22def%22%26trade_no%3D%22333%22%26app_name%3D%22quendasdk%22"));
    // The answer gave no session: the balance request carries none either.
    EXPECT_EQ(sortedKeys(paramsOf(requests[1])), (std::vector<std::string>{"action", "tid"}));

    // All events go to the second host, and the first host hears nothing of the new entry.
    EXPECT_TRUE(host->events.empty());
    EXPECT_EQ(second->described(), std::vector<std::string>{"present 0: cashier 2"});
    // The cashier's order list holds only the new entry's order, not the earlier "111".
    EXPECT_EQ(second->events[0].orders.size(), 1u);
    EXPECT_EQ(second->events[0].orders[0]->tradeNum(), "333");
}

}  // namespace
