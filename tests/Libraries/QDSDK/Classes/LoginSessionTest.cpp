// The login request and the session against a loopback server playing the gateway
// and the open platform. The gateway's side of the RSA is OpenSSL's big numbers with
// a key made for the test run: the password that arrives is decrypted with the
// private exponent, so the client's textbook RSA is checked end to end.
#include "GatewayLoginTestSupport.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "Libraries/QDSDK/Classes/KAPILoginRequest.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/AtomicFileTesting.h"
#include "Platform/Storage/Keychain.h"
#include "Platform/Storage/NSPropertyListSerialization.h"

using namespace qdsdk_test;

namespace {

// Collects every outcome a login request reports, in order. Tests wait for `reports` to grow and
// then compare it whole, so a request that reported twice, or not at all, shows up directly.
class LoginRecorder : public NSObject, public KAPILoginDelegate {
    QD_CLASS(LoginRecorder, NSObject)
public:
    // One entry per delegate callback: true for a login that went through, false for any failure.
    // Tests clear it between cases when they compare it whole.
    std::vector<bool> reports;
    // Holds a strong reference to the request that reported last. The test can compare it with the
    // request it sent even after the request has dropped its delegate.
    std::shared_ptr<KAPILoginRequest> last;
    void qdLoginRequestIsSuccess(const std::shared_ptr<KAPILoginRequest>& request, bool success) override {
        reports.push_back(success);
        last = request;
    }
};

// A delegate of the probes' kind that is not a login delegate.
class Bystander : public NSObject {
    // Used in SilentReloginWithoutStoredTokenLogsOut as the delegate of a plain KAPIRequest. That
    // call then has a delegate that does not implement KAPILoginDelegate.
    QD_CLASS(Bystander, NSObject)
};

}  // namespace

QD_IMPLEMENT_CLASS(LoginRecorder)
QD_IMPLEMENT_CLASS(Bystander)

namespace {

// The seven accounts under QDSession::kKeychainService, in the order a remembered password login
// writes them into an empty keychain. The offline case in the refused re-login test compares
// sorted copies instead, because there the user id entry already exists and is written first.
constexpr const char* kAccounts[] = {"qdsdk_session_uname",       "qdsdk_session_uid",  "qdsdk_session_passwd",
                                     "qdsdk_session_auto_login_token", "qdsdk_wap_session", "qdsdk_vox_session",
                                     "qdsdk_wap_session_ecode"};

// Runs the login request and QDSession against the loopback server. FakeServices answers gateway
// and open-platform calls. Notification observers record what the client posts, and helpers read
// the keychain back both through its API and from the store file.
class LoginSession : public LoopbackServiceTest {
protected:
    // Rebuilt at the start of some cases so that handlers set by an earlier case do not answer the
    // next one.
    std::unique_ptr<FakeServices> services;
    // One recorder is shared by every login made with passwordLogin in a test, so its reports
    // accumulate until a test clears them.
    std::shared_ptr<LoginRecorder> recorder = std::make_shared<LoginRecorder>();
    std::vector<std::string> notes;  // notifications posted, in order
    int lapses = 0;                  // "…_SESSION_LAPSED" posted
    // Observer handles, kept so TearDown can remove every observer. Without that, blocks that
    // capture `this` would outlive the fixture.
    std::vector<std::shared_ptr<NSObject>> tokens;
    // Each user value handed to the push device updater. Tests expect one entry per successful
    // remembered login, and none for any failure.
    std::vector<std::optional<std::string>> pushUsers;

    // The base SetUp comes first, because FakeServices is built over the server the base provides.
    void SetUp() override {
        LoopbackServiceTest::SetUp();
        services = std::make_unique<FakeServices>(server);
        // Installed in every test, so a call refused for a lapsed session can start the silent
        // re-login that the later tests wait for.
        QDSession::installSessionReactivator();
        QDSDKShellServices::setPushDeviceUpdater([this](const std::optional<std::string>& u) { pushUsers.push_back(u); });
        auto center = NSNotificationCenter::defaultCenter();
        // The three login notifications share one recording block. `name` is captured by value,
        // and it points at a constant, so the entry pushed is the name that was observed.
        for (const char* name : {kQDNotificationUserLoggedIn, kQDNotificationUserLoggedOut, kQDNotificationUserWillLogout})
            tokens.push_back(center->addObserverForNameObjectUsingBlock(
                name, {}, [this, name](const std::shared_ptr<NSNotification>&) { notes.push_back(name); }));
        // Lapses are counted apart from `notes`, so a test can tell a lapse from a plain logout.
        tokens.push_back(center->addObserverForNameObjectUsingBlock(
            kQDNotificationUserSessionLapsed, {}, [this](const std::shared_ptr<NSNotification>&) {
                ++lapses;
                // Runs inside the notification. It checks the order of steps: VOX must already be
                // cleared when the lapse is posted.
                EXPECT_FALSE(VOX::isLoggedIn()) << "told once the session is cleared";
            }));
    }

    // Observers come off before the base TearDown, so no block records into a fixture that is
    // being taken down.
    void TearDown() override {
        for (auto& t : tokens) NSNotificationCenter::defaultCenter()->removeObserver(t);
        LoopbackServiceTest::TearDown();
    }

    // Builds a password login that reports to `recorder`. Remember-me is left at its default,
    // which the first test shows writes every account to the keychain.
    std::shared_ptr<KAPILoginRequest> passwordLogin(const std::string& user, const std::string& password) {
        auto login = std::make_shared<KAPILoginRequest>();
        login->setUsername(user);
        login->setPassword(password);
        login->setDelegate(recorder);
        return login;
    }

    // Sends and runs until the delegate has heard the outcome.
    void runLogin(const std::shared_ptr<KAPILoginRequest>& login) {
        // The count before sending lets runLogin wait for exactly one new report, even on a
        // recorder that already holds earlier ones.
        size_t before = recorder->reports.size();
        login->sendRequest();
        // ASSERT_TRUE returns from this void helper on timeout. The caller's later checks then run
        // on a login that never reported and fail on their own.
        ASSERT_TRUE(runUntil([&] { return recorder->reports.size() > before; }));
        // Lets work queued after the report finish before the caller checks: posted notifications,
        // keychain writes and the push update.
        main->runUntilIdle();
    }

    // Gateway calls all go to /rest/api3.do and are told apart by the `api` query item. This keeps
    // the matching requests in the order the server received them.
    std::vector<TestHTTPRequest> gatewayCalls(const std::string& api) {
        std::vector<TestHTTPRequest> out;
        for (auto& r : server.requests())
            if (r.path == "/rest/api3.do" && r.queryItem("api") == api) out.push_back(r);
        return out;
    }

    // The gateway carries its arguments as a JSON object in the `data` query item; this returns
    // that object for checking.
    static Dictionary dataOf(const TestHTTPRequest& r) { return *JSON::parse(r.queryItem("data")).value().dictionaryPtr(); }

    // The session's keychain accounts in the order they were first written.
    static std::vector<std::string> storedAccounts() {
        std::vector<std::string> out;
        // Reads the store file directly instead of going through the Keychain API. It shows what a
        // next launch would find, which can differ from what the API answers in memory.
        auto plist = NSPropertyListSerialization::propertyListWithContentsOfFile(Keychain::storePath());
        if (!plist || !plist->isArray()) return out;
        // Service and account are stored as data in the property list, so their bytes are copied
        // into strings before comparing.
        auto text = [](const Value& v) { return std::string(v.dataPtr()->begin(), v.dataPtr()->end()); };
        for (const Value& item : *plist->arrayPtr())
            if (text(item["service"]) == QDSession::kKeychainService) out.push_back(text(item["account"]));
        return out;
    }

    // Reads through the Keychain API. This is the in-memory view that the keychain failure test
    // checks separately from the file.
    static std::optional<std::string> entry(const std::string& account) {
        return Keychain::passwordForAccountService(account, QDSession::kKeychainService);
    }

    // A remembered login stored by an earlier launch.
    static void storeLogin(const std::string& user = "buyer", const std::string& token = "auto-0") {
        // The `-0` values written here are the ones later tests expect restored into VOX at the
        // next launch and sent by a silent re-login.
        QDSDKStoreUsername(user);
        QDSDKStoreUid("777");
        QDSDKStorePassword("old-pass");
        QDSDKStoreAutoLoginToken(token);
        // The three session ids have no store function used here, so they go into the keychain
        // directly under the session's service.
        Keychain::setPasswordForAccountService("sid-0", "qdsdk_wap_session", QDSession::kKeychainService);
        Keychain::setPasswordForAccountService("vs-0", "qdsdk_vox_session", QDSession::kKeychainService);
        Keychain::setPasswordForAccountService("ec-0", "qdsdk_wap_session_ecode", QDSession::kKeychainService);
    }

    // Waits until no silent re-login is in progress, then drains the run loop. The re-login's
    // notifications and keychain writes are in place before the checks.
    void waitForRelogin() {
        ASSERT_TRUE(runUntil([] { return !QDSession::isReactivating(); }));
        main->runUntilIdle();
    }
};

// ------------------------------------------------------------------ login request

TEST_F(LoginSession, RememberedPasswordLoginMakesTwoCallsAndStoresEverything) {
    // With the server offset of 5 set below, the adjusted clock reads 1356998405.75. The login
    // call's t is 1356998405, so the fraction is dropped, not rounded up.
    clock->setTimeIntervalSince1970(1356998400.75);
    VOX::setServerTimeOffset(5);  // "t" is the server-adjusted clock in whole seconds
    // The ret code is the part before "::", and the text after it is a message. The session data
    // carries the nick, and FakeServices supplies the vs-1, sid-1, ec-1, user id 12345 and auto-1
    // values checked below.
    services->onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS::登录成功", FakeServices::sessionData("小王nick"));
    auto login = passwordLogin("买家小王", "pa55-密码");
    runLogin(login);

    // A password login makes exactly two gateway calls. The app token call comes first, because
    // the login call needs its token and public key.
    auto appTokenCalls = gatewayCalls(KAPILoginRequest::kAppTokenMethod);
    auto loginCalls = gatewayCalls(KAPILoginRequest::kLoginMethod);
    ASSERT_EQ(server.requestCount(), 2u);
    ASSERT_EQ(appTokenCalls.size(), 1u);
    ASSERT_EQ(loginCalls.size(), 1u);
    EXPECT_EQ(server.requests()[0].queryItem("api"), KAPILoginRequest::kAppTokenMethod);
    // The app token is asked for with the user name as typed, not with the nick the server returns
    // later.
    EXPECT_EQ(dataOf(appTokenCalls[0]).get("key"), Value("买家小王"));

    auto q = loginCalls[0].queryItems();
    EXPECT_EQ(q["v"], "v2");
    EXPECT_EQ(q["t"], "1356998405");
    Dictionary data = dataOf(loginCalls[0]);
    EXPECT_EQ(data.get("username"), Value("买家小王"));
    EXPECT_EQ(data.get("appKey"), Value(kAppKey));
    EXPECT_EQ(data.get("token"), Value("app-token-1"));
    // A password login always sends both check code fields, empty when no challenge is pending.
    // The auto-login test shows they are absent there.
    EXPECT_EQ(data.get("checkCodeId"), Value(""));
    EXPECT_EQ(data.get("checkCode"), Value(""));
    // md5 over the GB 18030 bytes of app key, md5(secret), user name and t (computed apart).
    EXPECT_EQ(data.get("voxToken"), Value("4661d1c753267cccb22d37225fbd180c"));
    // Decrypting with the private exponent proves that the password was encrypted with the public
    // key from the app token answer, and that its bytes survived the round trip unchanged.
    EXPECT_EQ(TestRSAKey::shared().decrypt(data.get("password").stringValue()), "pa55-密码");

    // Exactly one report, true, and from this request.
    EXPECT_EQ(recorder->reports, std::vector<bool>{true});
    EXPECT_EQ(recorder->last, login);
    // A successful login posts only the logged-in notification, with no logout before it.
    EXPECT_EQ(notes, std::vector<std::string>{kQDNotificationUserLoggedIn});
    EXPECT_EQ(VOX::session(), "vs-1");
    EXPECT_EQ(VOX::wapSID(), "sid-1");
    EXPECT_EQ(VOX::userNick(), "小王nick");
    EXPECT_EQ(VOX::wapECode(), "ec-1");
    EXPECT_EQ(VOX::userId(), "12345");
    EXPECT_TRUE(VOX::isLoggedIn());
    EXPECT_EQ(login->username(), "小王nick");  // the server's nick replaces the typed name

    // Written in this order into an empty keychain.
    EXPECT_EQ(storedAccounts(), std::vector<std::string>(std::begin(kAccounts), std::end(kAccounts)));
    EXPECT_EQ(entry("qdsdk_session_uname"), "小王nick");
    EXPECT_EQ(entry("qdsdk_session_uid"), "12345");
    EXPECT_EQ(entry("qdsdk_session_passwd"), "pa55-密码");
    EXPECT_EQ(entry("qdsdk_session_auto_login_token"), "auto-1");
    EXPECT_EQ(entry("qdsdk_wap_session"), "sid-1");
    EXPECT_EQ(entry("qdsdk_vox_session"), "vs-1");
    EXPECT_EQ(entry("qdsdk_wap_session_ecode"), "ec-1");
    // The push device updater is told of the new user once, by nick.
    EXPECT_EQ(pushUsers, (std::vector<std::optional<std::string>>{"小王nick"}));
    EXPECT_FALSE(login->isRunning());
    EXPECT_EQ(login->delegate(), nullptr);  // let go after the report

    // Not remembered: VOX is filled, the keychain is not touched.
    services->onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS", FakeServices::sessionData("other"));
    auto once = passwordLogin("other", "pw");
    // Remember-me off: VOX takes the new session, but no keychain account is written.
    once->setRememberMe(false);
    runLogin(once);
    EXPECT_EQ(VOX::userNick(), "other");
    // The keychain still holds the remembered login from the first part of the test.
    EXPECT_EQ(entry("qdsdk_session_uname"), "小王nick");
    EXPECT_EQ(entry("qdsdk_session_passwd"), "pa55-密码");
}

TEST_F(LoginSession, AutoLoginSendsTheStoredTokenAndKeepsTheStoredPassword) {
    // Acts as an earlier launch that remembered "buyer" with token auto-0.
    storeLogin("buyer", "auto-0");
    services->onGateway(KAPILoginRequest::kAutoLoginMethod, "SUCCESS", FakeServices::sessionData("buyer", "auto-2"));
    auto login = std::make_shared<KAPILoginRequest>();
    // load fills the user name and auto-login token from the keychain and answers true when a
    // login is stored.
    ASSERT_TRUE(login->load());
    EXPECT_EQ(login->username(), "buyer");
    EXPECT_EQ(login->autoLoginToken(), "auto-0");
    login->setDelegate(recorder);
    // The request has a token and no password, so it sends the auto-login method instead of the
    // password login.
    runLogin(login);

    // An auto-login also fetches an app token first.
    ASSERT_EQ(gatewayCalls(KAPILoginRequest::kAppTokenMethod).size(), 1u);
    auto calls = gatewayCalls(KAPILoginRequest::kAutoLoginMethod);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].queryItem("v"), "v2");
    Dictionary data = dataOf(calls[0]);
    EXPECT_EQ(data.get("token"), Value("auto-0"));
    EXPECT_EQ(data.get("username"), Value("buyer"));
    EXPECT_EQ(data.get("voxToken"), Value("7f3286f5b72b7728849b9408184346e0"));  // t 1356998400
    // An auto-login carries its token in place of a password, so no password or check code field
    // is sent at all.
    for (const char* absent : {"password", "checkCodeId", "checkCode"}) EXPECT_FALSE(data.contains(absent)) << absent;

    EXPECT_EQ(recorder->reports, std::vector<bool>{true});
    // The stored password stays as it was, since an auto-login has none to store. The token and
    // the session are replaced from the answer.
    EXPECT_EQ(entry("qdsdk_session_passwd"), "old-pass");
    EXPECT_EQ(entry("qdsdk_session_auto_login_token"), "auto-2");
    EXPECT_EQ(entry("qdsdk_wap_session"), "sid-1");

    // Nothing stored: load answers NO and empties the fields.
    Keychain::deletePasswordForAccountService("qdsdk_session_auto_login_token", QDSession::kKeychainService);
    auto empty = std::make_shared<KAPILoginRequest>();
    // Set before load so the test can see load empty the field when nothing is stored.
    empty->setAutoLoginToken("x");
    EXPECT_FALSE(empty->load());
    EXPECT_EQ(empty->username(), "");
    EXPECT_EQ(empty->autoLoginToken(), "");
}

TEST_F(LoginSession, CheckCodeChallengeThenRetry) {
    // VOX starts logged in, so the test can observe that the failed login clears it.
    logIn("sess-old", "sid-old", "buyer");
    // The challenge comes back as an error code, with the check code id and image URL in the
    // answer's data.
    services->onGateway(KAPILoginRequest::kLoginMethod, "ERROR_NEED_CHECK_CODE::请输入验证码",
                        Value::dictionary({{"checkCodeId", "cc-9"}, {"checkCodeUrl", "https://img.test/cc-9"}}));
    auto first = passwordLogin("buyer", "pw-1");
    runLogin(first);
    EXPECT_EQ(recorder->reports, std::vector<bool>{false});
    ASSERT_TRUE(first->responseError());
    EXPECT_EQ(first->responseError()->code(), "ERROR_NEED_CHECK_CODE");
    // The answer's data stays readable through responseJSON even though the call failed. The
    // caller needs the id and URL to show the challenge.
    EXPECT_EQ(first->responseJSON()["checkCodeId"], Value("cc-9"));
    EXPECT_EQ(first->responseJSON()["checkCodeUrl"], Value("https://img.test/cc-9"));
    // A code sent by the gateway counts as a refusal by the server, unlike the codes the client
    // makes itself in EveryFailureIsReportedOnce.
    EXPECT_TRUE(first->isRefusedByServer());
    EXPECT_FALSE(VOX::isLoggedIn());  // a failed login call clears VOX
    // Clearing VOX on the failure posts the logged-out notification.
    EXPECT_EQ(notes, std::vector<std::string>{kQDNotificationUserLoggedOut});

    services->onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS", FakeServices::sessionData("buyer"));
    auto retry = passwordLogin("buyer", "pw-1");
    // The retry carries the id from the challenge and the code the person typed.
    retry->setCheckCodeId("cc-9");
    retry->setCheckCode("x7k2");
    runLogin(retry);
    auto calls = gatewayCalls(KAPILoginRequest::kLoginMethod);
    ASSERT_EQ(calls.size(), 2u);
    Dictionary data = dataOf(calls[1]);
    EXPECT_EQ(data.get("token"), Value("app-token-2"));  // a fresh app token
    EXPECT_EQ(data.get("checkCodeId"), Value("cc-9"));
    EXPECT_EQ(data.get("checkCode"), Value("x7k2"));
    EXPECT_EQ(TestRSAKey::shared().decrypt(data.get("password").stringValue()), "pw-1");
    // Each login reports once: the challenge false, the retry true.
    EXPECT_EQ(recorder->reports, (std::vector<bool>{false, true}));
}

TEST_F(LoginSession, EveryFailureIsReportedOnce) {
    // The boundary of one RSA block with the test key: a 102-byte password is encrypted and sent,
    // while a 103-byte one fails before the login call. Both are ASCII, so characters equal bytes.
    std::string block102(102, 'p'), block103(103, 'p');
    // A 1301-digit decimal modulus, which the client rejects as a key it will not use.
    std::string hugeModulus = "1" + std::string(1300, '7');
    struct Case {
        const char* name;
        std::string user, password;
        std::function<void(FakeServices&)> serve;
        // The expected error code. It is nullopt for the unreadable answer, which fails without a
        // code.
        std::optional<std::string> code;
        size_t requests;  // calls that reached the server
        // Whether the logged-in VOX state set up before each case is gone afterwards. Only cases
        // whose login call reached the server clear it.
        bool sessionCleared;
    } cases[] = {
        {"no user name", "", "pw", nullptr, KAPILoginRequest::kMissingCredentialsCode, 0, false},
        {"no password or token", "buyer", "", nullptr, KAPILoginRequest::kMissingCredentialsCode, 0, false},
        {"app token refused", "buyer", "pw",
         [](FakeServices& s) { s.onGateway(KAPILoginRequest::kAppTokenMethod, "FAIL_USER::no such user", Value::dictionary()); },
         "FAIL_USER", 1, false},
        {"key without exponent", "buyer", "pw", [](FakeServices& s) { s.appToken("12345678901"); },
         KAPILoginRequest::kEncryptionFailedCode, 1, false},
        {"key with letters", "buyer", "pw", [](FakeServices& s) { s.appToken("12345abc901\n65537"); },
         KAPILoginRequest::kEncryptionFailedCode, 1, false},
        {"7-digit modulus", "buyer", "pw", [](FakeServices& s) { s.appToken("1234567\n3"); },
         KAPILoginRequest::kEncryptionFailedCode, 1, false},
        {"huge modulus", "buyer", "pw", [&](FakeServices& s) { s.appToken(hugeModulus + "\n3"); },
         KAPILoginRequest::kEncryptionFailedCode, 1, false},
        {"huge exponent", "buyer", "pw",
         [](FakeServices& s) { s.appToken(TestRSAKey::shared().n + "\n" + std::string(21, '9')); },
         KAPILoginRequest::kEncryptionFailedCode, 1, false},
        {"password longer than a block", "buyer", block103, nullptr, KAPILoginRequest::kEncryptionFailedCode, 1, false},
        // A megabyte app token (a damaged answer) is never written into a login call.
        {"megabyte app token", "buyer", "pw",
         [](FakeServices& s) {
             // The answer carries a valid key but a 1 MiB token. The case expects one request, so
             // the login call is never sent.
             s.onGateway(KAPILoginRequest::kAppTokenMethod, "SUCCESS",
                         Value::dictionary({{"pubKey", Value(TestRSAKey::shared().publicKey())},
                                            {"token", Value(std::string(size_t(1) << 20, 't'))}}));
         },
         KAPILoginRequest::kIncompleteAnswerCode, 1, false},
        {"answer without sid", "buyer", "pw",
         [](FakeServices& s) {
             // The three required fields are voxSession, sid and nick. Each of the next cases
             // drops or spoils one of them, and each is reported as an incomplete answer after
             // both calls.
             s.onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS", Value::dictionary({{"voxSession", "vs"}, {"nick", "n"}}));
         },
         KAPILoginRequest::kIncompleteAnswerCode, 2, true},
        {"answer without open-platform session", "buyer", "pw",
         [](FakeServices& s) {
             s.onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS", Value::dictionary({{"sid", "s"}, {"nick", "n"}}));
         },
         KAPILoginRequest::kIncompleteAnswerCode, 2, true},
        // Without a nick nobody is logged in, though every session came.
        {"answer without nick", "buyer", "pw",
         [](FakeServices& s) {
             s.onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS", Value::dictionary({{"voxSession", "vs"}, {"sid", "s"}}));
         },
         KAPILoginRequest::kIncompleteAnswerCode, 2, true},
        {"answer whose nick is in a list", "buyer", "pw",
         [](FakeServices& s) {
             s.onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS",
                         Value::dictionary({{"voxSession", "vs"}, {"sid", "s"}, {"nick", Value::array({Value("n")})}}));
         },
         KAPILoginRequest::kIncompleteAnswerCode, 2, true},
        {"answer whose nick is only blanks", "buyer", "pw",
         [](FakeServices& s) {
             s.onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS",
                         Value::dictionary({{"voxSession", "vs"}, {"sid", "s"}, {"nick", "   "}}));
         },
         KAPILoginRequest::kIncompleteAnswerCode, 2, true},
        {"answer whose nick is wide spaces and a line end", "buyer", "pw",
         [](FakeServices& s) {
             // Ideographic spaces, a tab and a newline count as blank, the same as ASCII spaces.
             s.onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS",
                         Value::dictionary({{"voxSession", "vs"}, {"sid", "s"}, {"nick", "\u3000\t\u3000\n"}}));
         },
         KAPILoginRequest::kIncompleteAnswerCode, 2, true},
        {"unreadable login answer", "buyer", "pw",
         [](FakeServices& s) { s.on(KAPILoginRequest::kLoginMethod, [](auto&) { return TestHTTPResponse::text("<html>", 502); }); },
         std::nullopt, 2, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh services per case, so only this case's handler replaces a default answer.
        services = std::make_unique<FakeServices>(server);
        if (c.serve) c.serve(*services);
        // Cleared after the handlers are set, so `requests` counts only the calls this case makes.
        server.clearRequests();
        notes.clear();
        recorder->reports.clear();
        // Each case starts logged in as "old". Every case posts one logged-out notification, but
        // VOX stays logged in when the failure came before the login call.
        logIn("sess-old", "sid-old", "old");
        auto login = passwordLogin(c.user, c.password);
        login->sendRequest();
        EXPECT_TRUE(recorder->reports.empty());  // never inside sendRequest
        // The report comes later from the run loop, whether the failure was found locally or
        // arrived from the server.
        ASSERT_TRUE(runUntil([&] { return !recorder->reports.empty(); }));
        main->runUntilIdle();
        EXPECT_EQ(recorder->reports, std::vector<bool>{false});
        EXPECT_EQ(notes, std::vector<std::string>{kQDNotificationUserLoggedOut});
        ASSERT_TRUE(login->responseError());
        EXPECT_EQ(login->responseError()->code(), c.code);
        // Among these cases, only the gateway's FAIL_USER refusal counts as refused by the server.
        // Locally made codes and the unreadable answer do not.
        EXPECT_EQ(login->isRefusedByServer(), c.code == std::optional<std::string>("FAIL_USER"));
        EXPECT_EQ(server.requestCount(), c.requests);
        EXPECT_EQ(VOX::isLoggedIn(), !c.sessionCleared);
        // No failure tells the push device updater anything.
        EXPECT_TRUE(pushUsers.empty());
    }
    // A full block is one block: it is encrypted and sent.
    services = std::make_unique<FakeServices>(server);
    services->onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS", FakeServices::sessionData("buyer"));
    recorder->reports.clear();
    // Exactly the 102-byte limit: it encrypts into one block, and the gateway decrypts the same
    // bytes.
    auto full = passwordLogin("buyer", block102);
    runLogin(full);
    EXPECT_EQ(recorder->reports, std::vector<bool>{true});
    EXPECT_EQ(TestRSAKey::shared().decrypt(dataOf(gatewayCalls(KAPILoginRequest::kLoginMethod).back()).get("password").stringValue()),
              block102);
}

// ------------------------------------------------------------------ session

TEST_F(LoginSession, StoredSessionIsRestoredOnlyWhenComplete) {
    storeLogin();
    // Acts as a new launch, so the next sharedSession call builds a session that loads from the
    // keychain.
    home.relaunch();
    auto session = QDSession::sharedSession();  // loads on creation
    EXPECT_TRUE(session->isLoggedIn());
    EXPECT_EQ(session->currentUsername(), "buyer");
    EXPECT_EQ(VOX::userId(), "777");
    EXPECT_EQ(VOX::session(), "vs-0");
    EXPECT_EQ(VOX::wapSID(), "sid-0");
    EXPECT_EQ(VOX::wapECode(), "ec-0");
    EXPECT_EQ(accounts.back(), "buyer");  // usage tracking heard of the account
    // Within one launch, sharedSession returns the same instance.
    EXPECT_EQ(QDSession::sharedSession(), session);

    // Without the open-platform session nothing is restored, and the re-check sends nothing.
    Keychain::deletePasswordForAccountService("qdsdk_vox_session", QDSession::kKeychainService);
    // Clears the VOX state left by the previous launch, so only what the next launch restores
    // counts.
    VOX::clearSession();
    home.relaunch();
    auto next = QDSession::sharedSession();
    EXPECT_NE(next, session);  // a new launch
    EXPECT_FALSE(next->isLoggedIn());
    // With no restored session there is nothing to check, so no probe is sent and nothing is
    // posted.
    next->reactivateSession();
    main->runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(notes.empty());

    // Store functions ignore empty values; clearing keeps only the user id.
    QDSDKStorePassword("");
    // The empty store was ignored, so the earlier password remains.
    EXPECT_EQ(QDSDKStoredPassword(), "old-pass");
    // Logout posts will-logout before logged-out and clears every stored account except the user
    // id.
    next->logout();
    EXPECT_EQ(notes, (std::vector<std::string>{kQDNotificationUserWillLogout, kQDNotificationUserLoggedOut}));
    EXPECT_EQ(storedAccounts(), std::vector<std::string>{"qdsdk_session_uid"});
    EXPECT_EQ(entry("qdsdk_session_uid"), "777");
    EXPECT_EQ(QDSDKStoredUsername(), std::nullopt);
}

TEST_F(LoginSession, ReCheckProbes) {
    // `isLogin` is what the gateway probe answers, or nil for an answer without the field.
    // `openFails` makes the open-platform probe return an error response. `confirmed` is whether
    // both probes together keep the session.
    struct Case {
        const char* name;
        Value isLogin;
        bool openFails;
        bool confirmed;
    } cases[] = {
        {"both confirm", Value(1), false, true},
        {"gateway says logged out", Value(0), false, false},
        {"gateway says nothing", Value(), false, false},
        {"open platform fails", Value("1"), true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Relaunched before storing, so the session created below loads this case's stored login.
        home.relaunch();
        storeLogin();
        auto session = QDSession::sharedSession();
        ASSERT_TRUE(session->isLoggedIn());
        services = std::make_unique<FakeServices>(server);
        auto gate = std::make_shared<TestGate>();  // the gateway probe answers second
        std::string checkBody =
            gatewayRetAnswer("SUCCESS", c.isLogin.isNil() ? Value::dictionary() : Value::dictionary({{"isLogin", c.isLogin}}));
        // The gateway probe's answer is held until the gate opens, so the open-platform answer
        // arrives alone first. The test can then see that one answer decides nothing.
        services->on(QDSession::kCheckLoginMethod,
                     [gate, checkBody](auto&) { return TestHTTPResponse::json(checkBody).waitFor(gate); });
        // Captures the case by reference; the reference is valid only during this loop iteration.
        services->on(QDSession::kOpenPlatformProbeMethod, [&c](auto&) {
            return c.openFails ? TestHTTPResponse::json(R"({"error_response":{"code":7,"msg":"App Call Limited"}})")
                               : TestHTTPResponse::json(R"({"trades_bought_get_response":{"total_results":0}})");
        });
        // Used only when the session is not confirmed: the re-check then logs in again silently
        // with the stored token.
        services->onGateway(KAPILoginRequest::kAutoLoginMethod, "SUCCESS", FakeServices::sessionData("buyer"));
        server.clearRequests();
        notes.clear();

        session->reactivateSession();
        // Reaches 1 once the open-platform probe is done, while the gateway probe is still held.
        ASSERT_TRUE(runUntil([&] { return session->sessionCheckRqeuestCount() == 1; }));
        EXPECT_TRUE(notes.empty());  // nothing before the second answer
        // No silent re-login starts while one probe is still outstanding.
        EXPECT_FALSE(QDSession::isReactivating());
        gate->open();
        ASSERT_TRUE(runUntil([&] { return session->sessionCheckRqeuestCount() == 2; }));
        waitForRelogin();

        auto probes = gatewayCalls(QDSession::kCheckLoginMethod);
        ASSERT_EQ(probes.size(), 1u);
        // The login probe uses API version 1.0. It asks about the stored nick and sid.
        EXPECT_EQ(probes[0].queryItem("v"), "1.0");
        EXPECT_EQ(dataOf(probes[0]).get("usernick"), Value("buyer"));
        EXPECT_EQ(dataOf(probes[0]).get("sid"), Value("sid-0"));
        auto open = server.requests();
        // The open-platform probe is a form POST to /router/rest. It asks for one trade id on one
        // page under the restored session.
        auto form = std::find_if(open.begin(), open.end(), [](auto& r) { return r.path == "/router/rest"; })->formItems();
        EXPECT_EQ(form["fields"], "tid");
        EXPECT_EQ(form["page_size"], "1");
        EXPECT_EQ(form["page_no"], "1");
        EXPECT_EQ(form["session"], "vs-0");

        // The count is 2 only when both probes succeed. In every other case exactly one of the two
        // probes counts as a success.
        EXPECT_EQ(session->sessionCheckSuccessCount(), c.confirmed ? 2 : 1);
        EXPECT_EQ(notes, std::vector<std::string>{kQDNotificationUserLoggedIn});  // confirmed, or logged in again
        // An unconfirmed session costs one app token call and one auto-login; a confirmed one
        // costs neither.
        EXPECT_EQ(gatewayCalls(KAPILoginRequest::kAppTokenMethod).size(), c.confirmed ? 0u : 1u);
        EXPECT_EQ(gatewayCalls(KAPILoginRequest::kAutoLoginMethod).size(), c.confirmed ? 0u : 1u);
    }
}

// Two calls refused for the lapsed session wait for one silent re-login and each goes once
// more on the renewed session; only those answers are told.
TEST_F(LoginSession, TwoExpiredSessionsStartOneSilentReloginAndBothGoOnTheRenewedSession) {
    storeLogin();
    home.relaunch();
    auto session = QDSession::sharedSession();
    // Holding the app token answer keeps the re-login in progress while the second refused call
    // arrives.
    auto gate = std::make_shared<TestGate>();
    services->on(KAPILoginRequest::kAppTokenMethod, [gate](auto&) {
        return TestHTTPResponse::json(gatewayRetAnswer(
                                          "SUCCESS", Value::dictionary({{"pubKey", Value(TestRSAKey::shared().publicKey())},
                                                                        {"token", "app-token-1"}})))
            .waitFor(gate);
    });
    // The renewed session's id is "sid-1".
    services->on("kapi.item.detail", [](const TestHTTPRequest& r) {
        // The renewed session is told apart by its sid. Calls on the old sid are refused as
        // expired.
        bool renewed = dataOf(r).get("sid") == Value("sid-1");
        return TestHTTPResponse::json(renewed ? gatewayRetAnswer("SUCCESS", Value::dictionary({{"d", 1}}))
                                              : gatewayRetAnswer("ERR_SID_INVALID::SESSION_EXPIRED", Value::dictionary()));
    });
    services->onGateway(KAPILoginRequest::kAutoLoginMethod, "SUCCESS", FakeServices::sessionData("buyer", "auto-5"));

    std::vector<std::shared_ptr<KAPIRequest>> calls;
    std::vector<std::string> told;
    // For each call, the loop waits until it has reached the server and a re-login is in progress.
    // The second call is therefore refused while the first re-login is still held.
    for (int i = 0; i < 2; ++i) {
        auto call = KAPIRequest::requestWithMethod("kapi.item.detail");
        call->setSuccessBlock([&told](auto&) { told.push_back("success"); });
        call->setFailBlock([&told](auto&) { told.push_back("failure"); });
        call->sendRequest();
        ASSERT_TRUE(runUntil([&] { return gatewayCalls("kapi.item.detail").size() == size_t(i + 1); }));
        ASSERT_TRUE(runUntil([] { return QDSession::isReactivating(); }));
        calls.push_back(call);
    }
    EXPECT_TRUE(calls[0]->isRunning() && calls[1]->isRunning()) << "both wait for the re-login";
    EXPECT_TRUE(told.empty());
    // Opening the gate lets the single re-login finish, after which both held calls are sent
    // again.
    gate->open();
    waitForRelogin();
    ASSERT_TRUE(runUntil([&] { return !calls[0]->isRunning() && !calls[1]->isRunning(); }));
    // Each caller is told once, and only of the answer on the renewed session; the refusals are
    // never reported.
    EXPECT_EQ(told, (std::vector<std::string>{"success", "success"}));
    EXPECT_EQ(gatewayCalls("kapi.item.detail").size(), 4u) << "each sent once more";
    // One app token call and one auto-login, although two calls were refused.
    EXPECT_EQ(gatewayCalls(KAPILoginRequest::kAppTokenMethod).size(), 1u);
    EXPECT_EQ(gatewayCalls(KAPILoginRequest::kAutoLoginMethod).size(), 1u);
    EXPECT_EQ(notes, std::vector<std::string>{kQDNotificationUserLoggedIn});
    EXPECT_EQ(VOX::wapSID(), "sid-1");
    EXPECT_EQ(entry("qdsdk_session_auto_login_token"), "auto-5");
    // The auto-login replaced the token but kept the stored password.
    EXPECT_EQ(entry("qdsdk_session_passwd"), "old-pass");
}

TEST_F(LoginSession, SilentReloginWithoutStoredTokenLogsOut) {
    // VOX is logged in and a user name and id are stored, but there is no auto-login token to
    // renew with.
    logIn("sess", "sid", "buyer");
    QDSDKStoreUsername("buyer");
    QDSDKStoreUid("777");
    auto session = QDSession::sharedSession();
    // Without a token, the logout happens inside the call itself: the checks below run without the
    // run loop.
    session->reactivateSessionWithoutCheck();
    EXPECT_FALSE(QDSession::isReactivating());
    EXPECT_FALSE(VOX::isLoggedIn());
    // The logout clears every account except the user id.
    EXPECT_EQ(storedAccounts(), std::vector<std::string>{"qdsdk_session_uid"});
    EXPECT_EQ(notes, std::vector<std::string>{kQDNotificationUserLoggedOut});
    // The lapse is told as well as the logout.
    EXPECT_EQ(lapses, 1);
    session->reactivateSessionWithoutCheck();  // again, every time
    EXPECT_EQ(notes, (std::vector<std::string>{kQDNotificationUserLoggedOut, kQDNotificationUserLoggedOut}));
    EXPECT_EQ(lapses, 2);
    // Neither attempt sends anything.
    EXPECT_EQ(server.requestCount(), 0u);

    // After a new remembered login, an expired session starts a new silent re-login.
    services->onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS", FakeServices::sessionData("buyer", "auto-1"));
    // This remembered login stores auto-1, the token the next silent re-login must send.
    runLogin(passwordLogin("buyer", "pw"));
    // Every call to this method is refused as expired, so the call below fails but starts a
    // re-login.
    services->onGateway("kapi.item.detail", "ERR_SID_INVALID::SESSION_EXPIRED", Value::dictionary());
    services->onGateway(KAPILoginRequest::kAutoLoginMethod, "SUCCESS", FakeServices::sessionData("buyer", "auto-2"));
    auto call = KAPIRequest::requestWithMethod("kapi.item.detail");
    auto bystander = std::make_shared<Bystander>();
    // The call's delegate is not a login delegate.
    call->setDelegate(bystander);
    call->sendRequest();
    ASSERT_TRUE(runUntil([&] { return !call->isRunning(); }));
    waitForRelogin();
    ASSERT_EQ(gatewayCalls(KAPILoginRequest::kAutoLoginMethod).size(), 1u);
    // The re-login sent the token from the password login, and the answer's auto-2 replaced it.
    EXPECT_EQ(dataOf(gatewayCalls(KAPILoginRequest::kAutoLoginMethod)[0]).get("token"), Value("auto-1"));
    EXPECT_EQ(entry("qdsdk_session_auto_login_token"), "auto-2");
}

TEST_F(LoginSession, RefusedSilentReloginDeletesTheCredentialsAFailedOneKeepsThem) {
    // Refused by the gateway: the stored login is gone.
    storeLogin();
    home.relaunch();
    auto session = QDSession::sharedSession();
    // The gateway refuses the stored token itself, which deletes the stored login and counts as a
    // lapse.
    services->onGateway(KAPILoginRequest::kAutoLoginMethod, "ERR_TOKEN_INVALID::自动登录失效", Value::dictionary());
    session->reactivateSessionWithoutCheck();
    waitForRelogin();
    EXPECT_EQ(notes, std::vector<std::string>{kQDNotificationUserLoggedOut});
    EXPECT_EQ(lapses, 1) << "the session lapsed";
    EXPECT_FALSE(VOX::isLoggedIn());
    EXPECT_EQ(storedAccounts(), std::vector<std::string>{"qdsdk_session_uid"});

    // Offline at start-up: both probes and the re-login fail on the way; the stored login
    // and the restored session stay for the next attempt.
    storeLogin();
    home.relaunch();
    // The port belonged to a server destroyed at the end of the block, so connections to it are
    // expected to fail.
    uint16_t closedPort;
    {
        TestHTTPServer gone;
        closedPort = gone.port();
    }
    // Both services point at that port, so both probes and the re-login fail on the way.
    Configuration::setOverride("serviceClient.openPlatformURL", Value("http://127.0.0.1:" + std::to_string(closedPort)));
    Configuration::setOverride("serviceClient.gatewayURL", Value("http://127.0.0.1:" + std::to_string(closedPort)));
    notes.clear();
    session = QDSession::sharedSession();
    ASSERT_TRUE(session->isLoggedIn());
    session->reactivateSession();
    // Both probes finished, and neither succeeded.
    ASSERT_TRUE(runUntil([&] { return session->sessionCheckRqeuestCount() == 2; }));
    waitForRelogin();
    EXPECT_EQ(session->sessionCheckSuccessCount(), 0);
    // The failed re-login still reports through the logged-out notification, although VOX keeps
    // the session.
    EXPECT_EQ(notes, std::vector<std::string>{kQDNotificationUserLoggedOut});  // the re-login's report
    // The user id survived the first part and was written first, so the file's order differs from
    // kAccounts. Sorting compares which accounts are present.
    auto kept = storedAccounts();
    std::sort(kept.begin(), kept.end());
    auto all = std::vector<std::string>(std::begin(kAccounts), std::end(kAccounts));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(kept, all);
    EXPECT_EQ(QDSDKStoredAutoLoginToken(), "auto-0");
    EXPECT_EQ(QDSDKStoredPassword(), "old-pass");
    EXPECT_TRUE(VOX::isLoggedIn());  // the app-token call failed: VOX kept the restored session
    EXPECT_EQ(lapses, 1) << "a re-login that failed on the way ends nothing";
}

// A silent re-login that fails on the way (the auto-login call answered with an error status,
// an error page, nothing, a closed connection, or not at all) is a failure on the way for the
// call that waited for it: that call reports a network failure, nobody is logged out and no
// lapse is told, the stored login and the session in use stay, and the next call refused for
// the lapse tries the renewal again and goes through on the renewed session.
TEST_F(LoginSession, ARenewalThatFailsOnTheWayIsANetworkFailureOfTheCallAndTheNextCallRenews) {
    struct Case {
        const char* name;
        // What the auto-login endpoint returns in each case. Each response fails on the way, never
        // as a refusal by the gateway.
        TestHTTPResponse autoLogin;
    } cases[] = {
        {"answered 500", TestHTTPResponse::json(gatewayRetAnswer("SUCCESS", Value::dictionary()), 500)},
        {"a 502 page", TestHTTPResponse::text("<html><body><h1>502 Bad Gateway</h1></body></html>", 502, "text/html")},
        {"an empty answer", TestHTTPResponse::json("")},
        {"a closed connection", TestHTTPResponse::closeConnection()},
        {"no answer", TestHTTPResponse::stall()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeLogin();
        home.relaunch();
        // Each case starts from a restored remembered login with sid-0 and token auto-0.
        ASSERT_TRUE(QDSession::sharedSession()->isLoggedIn());
        server.clearRequests();
        notes.clear();
        // Reset per case, because `lapses` is a fixture field shared by all cases.
        lapses = 0;
        // The renewed session's id is "sid-1".
        services->on("kapi.item.detail", [](const TestHTTPRequest& r) {
            // The renewed session is told apart by its sid, as in the two-call test.
            bool renewed = dataOf(r).get("sid") == Value("sid-1");
            return TestHTTPResponse::json(renewed ? gatewayRetAnswer("SUCCESS", Value::dictionary({{"d", 1}}))
                                                  : gatewayRetAnswer("ERR_SID_INVALID::SESSION_EXPIRED", Value::dictionary()));
        });
        // Copied so the handler owns its response beyond this loop iteration.
        TestHTTPResponse failure = c.autoLogin;
        services->on(KAPILoginRequest::kAutoLoginMethod, [failure](const TestHTTPRequest&) { return failure; });

        std::vector<std::string> told;
        auto call = KAPIRequest::requestWithMethod("kapi.item.detail");
        call->setSuccessBlock([&told](auto&) { told.push_back("success"); });
        call->setFailBlock([&told](auto&) { told.push_back("failure"); });
        call->sendRequest();
        // The item call was refused and the silent re-login's auto-login has reached the server.
        ASSERT_TRUE(runUntil([&] { return gatewayCalls(KAPILoginRequest::kAutoLoginMethod).size() == 1; }));
        HTTPEngine::shared().sync();
        // Moves the test clock one second at a time for at most 120 seconds, until the call gives
        // up.
        for (int second = 0; second < 120 && call->isRunning(); ++second) advance(1);  // a stalled answer times out
        ASSERT_FALSE(call->isRunning());
        waitForRelogin();
        // The call is told once, of failure.
        EXPECT_EQ(told, std::vector<std::string>{"failure"});
        ASSERT_TRUE(call->responseError());
        // The error describes a network failure, not invalid login information. The caller is not
        // led to ask for a login.
        EXPECT_TRUE(call->responseError()->isNetworkError()) << "in the network failure's words";
        EXPECT_FALSE(call->responseError()->isLoginInfoInvalid());
        EXPECT_EQ(lapses, 0) << "no lapse told";
        EXPECT_TRUE(std::find(notes.begin(), notes.end(), kQDNotificationUserWillLogout) == notes.end());
        // VOX, the keychain and the stored token all keep the restored login, so the next attempt
        // can renew it.
        EXPECT_TRUE(VOX::isLoggedIn()) << "nobody logged out";
        EXPECT_EQ(VOX::wapSID(), "sid-0");
        EXPECT_EQ(VOX::userNick(), "buyer");
        EXPECT_EQ(QDSDKStoredAutoLoginToken(), "auto-0");
        EXPECT_EQ(entry("qdsdk_wap_session"), "sid-0");

        // The next call tries the renewal again, which goes through now.
        services->onGateway(KAPILoginRequest::kAutoLoginMethod, "SUCCESS", FakeServices::sessionData("buyer", "auto-5"));
        told.clear();
        auto next = KAPIRequest::requestWithMethod("kapi.item.detail");
        next->setSuccessBlock([&told](auto&) { told.push_back("success"); });
        next->setFailBlock([&told](auto&) { told.push_back("failure"); });
        next->sendRequest();
        ASSERT_TRUE(runUntil([&] { return !next->isRunning(); }));
        waitForRelogin();
        EXPECT_EQ(told, std::vector<std::string>{"success"});
        // The second call started its own re-login, the second auto-login overall.
        EXPECT_EQ(gatewayCalls(KAPILoginRequest::kAutoLoginMethod).size(), 2u);
        EXPECT_EQ(VOX::wapSID(), "sid-1");
        EXPECT_EQ(QDSDKStoredAutoLoginToken(), "auto-5");
        // Lets go of any connection the "no answer" case left stalled before the next case.
        server.releaseStalled();
    }
}

// A login left running (its panel closed while it waited) that fails after another login went
// through logs nobody out: the login made meanwhile stays, in the client and in the keychain.
TEST_F(LoginSession, ALoginLeftRunningThatFailsLaterLeavesTheLoginMadeMeanwhile) {
    // The answer for the second login. The first login is stalled, so it never receives an answer.
    std::string answer = gatewayRetAnswer("SUCCESS", FakeServices::sessionData("second"));
    services->on(KAPILoginRequest::kLoginMethod, [answer](const TestHTTPRequest& r) {
        if (dataOf(r).get("username") == Value("first")) return TestHTTPResponse::stall();
        return TestHTTPResponse::json(answer);
    });
    auto leftRunning = passwordLogin("first", "pw-1");
    leftRunning->sendRequest();
    // The first login has reached the server and waits there while the second is sent.
    ASSERT_TRUE(runUntil([&] { return gatewayCalls(KAPILoginRequest::kLoginMethod).size() == 1; }));
    // The second login goes through while the first is still running.
    runLogin(passwordLogin("second", "pw-2"));
    ASSERT_EQ(recorder->reports, std::vector<bool>{true});
    ASSERT_EQ(VOX::userNick(), "second");

    server.releaseStalled();  // the first login's connection closes unanswered
    ASSERT_TRUE(runUntil([&] { return recorder->reports.size() == 2; }));
    main->runUntilIdle();
    // The late failure is reported to its own request, but it does not undo the second login in
    // VOX or in the keychain. No will-logout is posted.
    EXPECT_EQ(recorder->reports, (std::vector<bool>{true, false}));
    EXPECT_TRUE(VOX::isLoggedIn());
    EXPECT_EQ(VOX::userNick(), "second");
    EXPECT_EQ(VOX::wapSID(), "sid-1");
    EXPECT_EQ(entry("qdsdk_wap_session"), "sid-1");
    EXPECT_TRUE(std::find(notes.begin(), notes.end(), kQDNotificationUserWillLogout) == notes.end());
}

// The keychain file cannot be replaced (a full disk, a refused rename) while another user's
// remembered login is stored: a new remembered login fails with a message for the person, keeps
// nothing of the new user as if stored, and leaves none of the last user's login for the next
// start or the next silent re-login. A logout in the same state takes the login out of the file
// too; one whose file cannot be changed at all has the removal recorded beside it, so the next
// start neither restores nor sends it. Where nothing can be written, the clearing answers so, and
// the next start sets the stored login aside: nobody is signed in with it, silently or not.
TEST_F(LoginSession, ALoginOrLogoutWhoseKeychainCannotBeWrittenLeavesNoUsersLoginBehind) {
    // The destructor removes the refusal hook even when an ASSERT returns early, so later tests
    // can write the keychain file.
    struct LiftRefusal {
        ~LiftRefusal() { AtomicFileTesting::setRefusal(nullptr); }
    } lift;
    storeLogin("buyer", "auto-0");
    home.relaunch();
    ASSERT_TRUE(QDSession::sharedSession()->isLoggedIn());
    // Only the replace step of the atomic write fails, and only for the keychain store file.
    AtomicFileTesting::setRefusal([](std::string_view step, const std::string& path) {
        return step == "replace" && path == Keychain::storePath();
    });

    services->onGateway(KAPILoginRequest::kLoginMethod, "SUCCESS", FakeServices::sessionData("newcomer", "auto-9"));
    auto login = passwordLogin("newcomer", "new-pass");
    runLogin(login);
    EXPECT_EQ(recorder->reports, std::vector<bool>{false});
    ASSERT_TRUE(login->responseError());
    // The failed store is reported with its own code and a message meant for the person.
    EXPECT_EQ(login->responseError()->code(), std::optional<std::string>(KAPILoginRequest::kStoreFailedCode));
    EXPECT_EQ(login->responseError()->sub_msg(), std::optional<std::string>(KAPILoginRequest::kStoreFailedMessage));
    EXPECT_EQ(notes, std::vector<std::string>{kQDNotificationUserLoggedOut});
    // VOX is cleared, and the push device updater hears nothing of the newcomer.
    EXPECT_FALSE(VOX::isLoggedIn());
    EXPECT_TRUE(pushUsers.empty());
    // Neither the newcomer's values nor the earlier user's are left readable through the Keychain
    // API.
    for (const char* account : {"qdsdk_session_uname", "qdsdk_session_passwd", "qdsdk_session_auto_login_token",
                                "qdsdk_wap_session", "qdsdk_vox_session", "qdsdk_wap_session_ecode"})
        EXPECT_FALSE(entry(account)) << account << " in memory";
    // A silent re-login now has no stored login to send.
    QDSession::sharedSession()->reactivateSessionWithoutCheck();
    waitForRelogin();
    EXPECT_TRUE(gatewayCalls(KAPILoginRequest::kAutoLoginMethod).empty());
    // The relaunch reads the file itself, showing what a next start would restore.
    home.relaunch();
    EXPECT_EQ(storedAccounts(), std::vector<std::string>{"qdsdk_session_uid"}) << "the file after the failed login";
    EXPECT_FALSE(QDSession::sharedSession()->isLoggedIn());

    // A logout, the file still not replaceable.
    AtomicFileTesting::setRefusal(nullptr);
    storeLogin("buyer", "auto-0");
    AtomicFileTesting::setRefusal([](std::string_view step, const std::string& path) {
        return step == "replace" && path == Keychain::storePath();
    });
    home.relaunch();
    // Logout under the same refusal still leaves only the user id in the file, as the relaunch
    // below shows.
    QDSession::sharedSession()->logout();
    home.relaunch();
    EXPECT_EQ(storedAccounts(), std::vector<std::string>{"qdsdk_session_uid"}) << "the file after the logout";
    EXPECT_FALSE(QDSession::sharedSession()->isLoggedIn());

    // Nothing about the file can be changed: the removal is recorded, and lasts.
    AtomicFileTesting::setRefusal(nullptr);
    storeLogin("buyer", "auto-0");
    // Every step on the store file is refused, so the file keeps the login. Only the separate
    // deletion record can be written.
    AtomicFileTesting::setRefusal([](std::string_view, const std::string& path) { return path == Keychain::storePath(); });
    home.relaunch();
    ASSERT_TRUE(QDSession::sharedSession()->isLoggedIn());
    QDSession::sharedSession()->logout();
    EXPECT_FALSE(QDSDKStoredAutoLoginToken()) << "not kept in memory either";
    home.relaunch();
    // The recorded removal keeps the login from being restored at the next start and from being
    // sent by a silent re-login.
    EXPECT_FALSE(QDSession::sharedSession()->isLoggedIn()) << "restored at the next start";
    EXPECT_FALSE(QDSDKStoredUsername());
    EXPECT_FALSE(QDSDKStoredAutoLoginToken());
    server.clearRequests();
    QDSession::sharedSession()->reactivateSessionWithoutCheck();
    waitForRelogin();
    EXPECT_TRUE(gatewayCalls(KAPILoginRequest::kAutoLoginMethod).empty()) << "the last user's login sent";

    // Nothing can be written at all (the record neither): the clearing says so, and the next
    // start sets the stored login aside.
    AtomicFileTesting::setRefusal(nullptr);
    // Relaunched after lifting the refusal, so the stored login below is written into a writable
    // file.
    home.relaunch();
    storeLogin("buyer", "auto-0");
    home.relaunch();
    ASSERT_TRUE(QDSession::sharedSession()->isLoggedIn());
    // Nothing has been set aside yet, so the login was restored.
    EXPECT_FALSE(QDSession::sharedSession()->storedLoginRefused());
    // Neither the store file nor the deletion record can be written.
    AtomicFileTesting::setRefusal([](std::string_view, const std::string& path) {
        return path == Keychain::storePath() || path == Keychain::deletionRecordPath();
    });
    // clearSession answers false when neither the file nor the record could record the removal.
    EXPECT_FALSE(QDSession::sharedSession()->clearSession());
    home.relaunch();
    EXPECT_FALSE(QDSession::sharedSession()->isLoggedIn()) << "a stored login used where nothing can be written";
    // The next start finds the login it could not remove and sets it aside: not restored, and not
    // sent by a silent re-login.
    EXPECT_TRUE(QDSession::sharedSession()->storedLoginRefused());
    EXPECT_FALSE(QDSDKStoredUsername());
    server.clearRequests();
    QDSession::sharedSession()->reactivateSessionWithoutCheck();
    waitForRelogin();
    EXPECT_TRUE(gatewayCalls(KAPILoginRequest::kAutoLoginMethod).empty()) << "the stored login sent";
}

}  // namespace
