// Creation, the login road against the loopback messaging server, the login
// results, the logout family and the automatic-login watchdog.
#include <cmath>

#include "MessengerTestSupport.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

namespace messenger_test {
namespace {

// Unpacks the body of a captured login packet into a request record so callers can read its
// password and pwType. A nonzero result from unpackBody fails the current test without stopping
// it, and the record is still returned.
CImReqLogin loginRequest(const TestIMPacket& packet) {
    CImReqLogin request;
    EXPECT_EQ(request.unpackBody(packet.body), 0);
    return request;
}

// Collects the logoutType of every captured IM_REQ_LOGOUT packet, in the order the server captured
// them, so a test can compare the whole wire sequence at once. An empty vector means no logout
// packet reached the server.
std::vector<uint32_t> logoutTypes(const TestIMServer& server) {
    std::vector<uint32_t> types;
    for (const auto& packet : server.packetsOf(IM_REQ_LOGOUT)) {
        CImReqLogout request;
        EXPECT_EQ(request.unpackBody(packet.body), 0);
        types.push_back(request.logoutType);
    }
    return types;
}

// Creation sets the core's device type to 5 and its health check period to 10. The watchdog is
// armed while no auto-login is needed yet. The work thread is running, and its exit flag is false.
TEST_F(MessengerTest, CreationConfiguresTheCoreArmsTheWatchdogAndStartsTheWorkThread) {
    EXPECT_EQ(net->devtype(), 5);
    EXPECT_EQ(net->healthcheckperiod(), 10);
    EXPECT_TRUE(messenger->isAutoLoginArmed());
    EXPECT_FALSE(messenger->isNeedAutoLogin());
    ASSERT_NE(messenger->workThread(), nullptr);
    EXPECT_TRUE(messenger->workThread()->isExecuting());
    EXPECT_EQ(messenger->workThread()->threadDictionary().objectForKey(Messenger::kThreadShouldExitNow), Value(false));
    EXPECT_NE(messenger->upLoadImageDefaults(), nullptr);
    EXPECT_NE(messenger->soundEffect(), nullptr);
    EXPECT_EQ(Messenger::sharedMessenger(), messenger);

    // A fresh client: the old one's thread ends, the lists start empty.
    Messenger::shareHolloOnlineList().setObjectForKey(Value("0"), "vovudurax");
    Messenger::shareResendMsgInfoList().addObject(Value::array({Value(1), Value(0)}));
    // The old work thread is kept so its finished state and exit flag can still be read after the
    // messenger is replaced.
    auto thread = messenger->workThread();
    auto otherNet = std::make_shared<IosNet>(std::make_shared<INetImpl>());
    // Replacing the shared messenger stops the previous work thread. By the time this returns, the
    // thread has finished and its kThreadShouldExitNow entry reads true.
    auto fresh = Messenger::startFreshSharedMessengerForTesting(otherNet);
    EXPECT_NE(fresh, messenger);
    EXPECT_TRUE(thread->isFinished());
    EXPECT_EQ(thread->threadDictionary().objectForKey(Messenger::kThreadShouldExitNow), Value(true));
    EXPECT_EQ(Messenger::shareHolloOnlineList().count(), 0u);
    EXPECT_EQ(Messenger::shareResendMsgInfoList().count(), 0u);
    // The fresh shared messenger is ended before its own core is shut down, so the fixture's
    // teardown never meets it.
    Messenger::endSharedMessengerForTesting();
    otherNet->shutdown();
}

TEST_F(MessengerTest, AnEmptyAllotURLLooksUpTheConfiguredDefaultAndEveryLoginUsesTheProductSitePrefix) {
    // Auto-login is off so the watchdog cannot start a second login, which keeps the single-login
    // counts below exact.
    messenger->setAutoLogin(false);
    bool loginThreadAtBegin = true;
    // Records whether the core already had a login thread at the moment the begin notification was
    // posted. The expectation below shows the notification goes out before the login thread
    // exists.
    onNote = [&](const std::string& name) {
        if (name == kMessengerBeginLoginToServer) loginThreadAtBegin = net->isLoginThreadExist();
    };
    // An empty allot URL makes the messenger build one from the configured default plus the user
    // id. pwType 3 reaches the login packet unchanged.
    messenger->loginToServerWithUserIdAndTokenAndSiteAndCheckCodeAndAuthCodeUrlAndPwType(
        "", "abc", std::string("tok"), std::string(Messenger::kMobileSitePrefix), std::nullopt, std::nullopt, 3);
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 1u);
    EXPECT_FALSE(loginThreadAtBegin);
    ASSERT_TRUE(runUntil([&] { return noteCount(kMessengerLoginSuccess) == 1; }));

    // The expected allot URL is the loopback allot server's port, followed by the lookup path and
    // the user id "abc" as loginId.
    const std::string expected = "http://127.0.0.1:" + std::to_string(server->allotServer().port()) +
                                 "/imlogingw/tcp60login?loginId=abc";
    EXPECT_EQ(env()->getAllotSrv(), expected);
    ASSERT_GE(server->allotRequestCount(), 1u);
    EXPECT_EQ(server->allotServer().requests().front().target, "/imlogingw/tcp60login?loginId=abc");
    auto logins = server->packetsOf(IM_REQ_LOGIN);
    ASSERT_EQ(logins.size(), 1u);
    // The site passed in was the mobile-site prefix, yet the packet's ext is "vovudura" followed
    // by the user id. The token goes out as the password.
    EXPECT_EQ(logins[0].ext, "vovuduraabc");
    EXPECT_EQ(loginRequest(logins[0]).password, "tok");
    EXPECT_EQ(loginRequest(logins[0]).pwType, 3);
}

TEST_F(MessengerTest, TheShippedConfigurationHasTheAllotLookupAndTheDefaultAvatars) {
    // Clearing overrides makes these checks read the shipped configuration instead of the loopback
    // addresses the fixture installs.
    Configuration::clearOverrides();
    EXPECT_EQ(IosNet::defaultAllotURL(), "http://im.quenda.example/imlogingw/tcp60login?loginId=");
    EXPECT_FALSE(Configuration::stringForKeyPath("messaging.defaultAvatarURL").empty());
    EXPECT_FALSE(Configuration::stringForKeyPath("messaging.defaultProductSiteAvatarURL").empty());
}

TEST_F(MessengerTest, ALoginWithoutSiteOrUserIdDoesNothing) {
    // Each pair is (site, user id). A missing value in either slot, or in both, must stop the
    // login.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::nullopt, std::string("abc")}, {std::string("cnhkelpo"), std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& [site, user] : cases) {
        messenger->loginToServerWithUserIdAndTokenAndSiteAndCheckCodeAndAuthCodeUrlAndPwType(
            server->allotURL(), user, std::string("tok"), site, std::nullopt, std::nullopt, 1);
    }
    // No notification is posted, no login thread starts and no allot server is stored, so the call
    // returns before any side effect.
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(net->isLoginThreadExist());
    EXPECT_EQ(env()->getAllotSrv(), std::nullopt);
}

TEST_F(MessengerTest, ASuccessfulLoginStoresTheAccountAndStartsTheProfileRequests) {
    // The login answer is customised before logging in so the stored user id, nickname and server
    // time can be traced below.
    CImRspLogin answer = server->loginAnswer();
    answer.userId = "vovudurabuyer";
    answer.nickname = "买家";
    answer.serverTime = 1370000000;
    server->setLoginAnswer(answer);
    messenger->setAutoLogin(false);
    logInOnServer("buyer");

    const Value* object = lastNote(kMessengerLoginSuccess);
    ASSERT_NE(object, nullptr);
    // The success notification's object carries only the user id and nickname taken from the
    // answer.
    EXPECT_EQ(*object, Value::dictionary({{"user_id", "vovudurabuyer"}, {"nick_name", "买家"}}));
    EXPECT_TRUE(messenger->isNeedAutoLogin());
    EXPECT_TRUE(messenger->isAutoLoginArmed());
    EXPECT_TRUE(env()->hasLastLogined());
    EXPECT_EQ(env()->getUserId(), "vovudurabuyer");
    EXPECT_EQ(env()->getToken(), std::optional<std::string>("im-token"));
    EXPECT_EQ(env()->getLatestVersion(), std::optional<std::string>("2.0.0"));
    EXPECT_EQ(env()->getLastLoginSrvs(), Value::array({Value(server->address())}));
    // The stored offset is the local clock's whole seconds minus the answer's serverTime. For
    // example, a clock at 1370000100.7 stores 100.
    const auto now = int64_t(std::floor(clock->timeIntervalSince1970()));
    EXPECT_EQ(defaults()->integerForKey(kUserDefaultKeyServerTimeInterval), now - 1370000000);
    // The message id counter starts from serverTime times 10000. 1370000000 * 10000 =
    // 13700000000000, so the first id handed out is 13700000000001.
    EXPECT_EQ(messenger->createMessageId(), 13700000000001);
    ASSERT_NE(env()->getUserInfo(), nullptr);
    EXPECT_EQ(env()->getUserInfo()->valueForKey("name").stringValue(), "买家");

    // A successful login creates exactly one system session row, with the fixed system name and
    // type 2.
    auto systems = rows("Session", KeyPath("sessionId") == Value(Messenger::kHolloSystemSessionId));
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]->valueForKey("sessionName").stringValue(), Messenger::kHolloSystemSessionName);
    EXPECT_EQ(systems[0]->valueForKey("type").intValue(), 2);

    // The profile requests start asynchronously after the login, so the test waits for two
    // requests before searching their paths.
    ASSERT_TRUE(web.waitForRequestCount(2));
    std::vector<std::string> paths;
    for (const auto& request : web.requests()) paths.push_back(request.path);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/api/v2/account/profile.json"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/api/v2/users/quenda/profile.json"), paths.end());
    bool asksForOwnProductProfile = false;
    // The request for the user's own product-site profile names the user in its query string, not
    // in its path.
    for (const auto& request : web.requests())
        asksForOwnProductProfile |= request.target.find("qd_id=vovudurabuyer") != std::string::npos;
    EXPECT_TRUE(asksForOwnProductProfile);
}

TEST_F(MessengerTest, TheBaseNumberSetsTheServerTimeAndTheIdsAndAnotherUserGetsAnotherStore) {
    messenger->setAutoLogin(false);
    // The second argument is a base number. Integer division by 10000 gives the server time:
    // 13700000009999 / 10000 = 1370000000. Ids continue from base + 1, giving 13700000010000 and
    // then 13700000010001.
    postLoginSuccess("vovuduraA", 13700000009999);
    const auto now = int64_t(std::floor(clock->timeIntervalSince1970()));
    EXPECT_EQ(defaults()->integerForKey(kUserDefaultKeyServerTimeInterval), now - 1370000000);
    EXPECT_EQ(messenger->createMessageId(), 13700000010000);
    EXPECT_EQ(messenger->createMessageId(), 13700000010001);
    // A session for A's friend is stored so the switch to user B can show that B does not see it.
    messenger->insertSessionWithIdWithNameWithTX(0, "vovuduraFriendOfA", "", true);

    // Logging in again as the same user leaves a single system session row instead of adding a
    // second one.
    postLoginSuccess("vovuduraA", 13700000009999);  // the same user again
    EXPECT_EQ(rows("Session", KeyPath("sessionId") == Value(Messenger::kHolloSystemSessionId)).size(), 1u);

    // A different user switches to a separate store under Caches/<userId>/message.db. A's friend
    // session is absent from B's store, B has its own system session, and both database files stay
    // on disk.
    postLoginSuccess("vovuduraB", 13800000000000);
    EXPECT_EQ(env()->getUserId(), "vovuduraB");
    EXPECT_EQ(messenger->getSessionById("vovuduraFriendOfA"), nullptr);
    EXPECT_NE(messenger->getSessionById(Messenger::kHolloSystemSessionId), nullptr);
    const std::string caches = path::join(home->path(), "Library/Caches");
    EXPECT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(path::join(caches, "vovuduraA/message.db")));
    EXPECT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(path::join(caches, "vovuduraB/message.db")));
    // Each of the three logins posts a success notification, including the repeated one.
    EXPECT_EQ(noteCount(kMessengerLoginSuccess), 3u);
}

TEST_F(MessengerTest, AReconnectPostsSuccessWithoutObjectAndSavesNothing) {
    messenger->setAutoLogin(false);
    // A relogin success from the core is reported as success with a nil object and sets
    // need-auto-login. It stores no account and no user id.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(
        kIOSNetNotificationReLoginSuccess, Value::dictionary({{kIOSNetKeyUserId, "vovuduraX"}}));
    ASSERT_EQ(noteCount(kMessengerLoginSuccess), 1u);
    EXPECT_TRUE(lastNote(kMessengerLoginSuccess)->isNil());
    EXPECT_TRUE(messenger->isNeedAutoLogin());
    EXPECT_FALSE(env()->hasLastLogined());
    EXPECT_EQ(env()->getUserId(), "");

    // The core's logging-in notification is passed on as kMessengerLogining.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kIOSNetNotificationLoginIng);
    EXPECT_EQ(noteCount(kMessengerLogining), 1u);
    // A UI success from this path is passed on with its object unchanged and clears
    // need-auto-login.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kUILoginSuccessByQuenda, Value("q"));
    EXPECT_EQ(*lastNote(kMessengerLoginSuccessByQuenda), Value("q"));
    EXPECT_FALSE(messenger->isNeedAutoLogin());
}

TEST_F(MessengerTest, LoginFailuresWithoutAnEarlierLoginPostTheirNotificationAndKeepTheStore) {
    struct Case {
        int64_t code;
        const char* notification;
    };
    // Codes 32 and 39 each map to their own check-code notification. The other codes, including
    // the negative -2, map to the generic failure.
    const Case cases[] = {{32, kMessengerLoginNeedCheckCode}, {39, kMessengerLoginWrongCheckCode},
                          {7, kMessengerLoginFailed}, {-2, kMessengerLoginFailed}};
    for (const Case& c : cases) {
        notes.clear();
        // Need-auto-login is set before each failure so the final expectation shows that every
        // failure clears it.
        messenger->setNeedAutoLogin(true);
        auto error = NSError::errorWithDomainCodeUserInfo("", c.code);
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kIOSNetNotificationLoginFail, Value(error));
        ASSERT_EQ(noteNames(), std::vector<std::string>{c.notification}) << c.code;
        const Value object = notes[0].second;
        // Check-code failures wrap the error in a dictionary that also has an auth-code URL key.
        // Other failures post the error object itself.
        if (c.code == 32 || c.code == 39) {
            EXPECT_EQ(object[kQueryKeyErrorInfo].objectAs<NSError>(), error);
            EXPECT_TRUE(object.dictionaryPtr()->contains(kQueryKeyAuthCodeUrl));
        } else {
            EXPECT_EQ(object.objectAs<NSError>(), error);
        }
        EXPECT_FALSE(messenger->isNeedAutoLogin());
    }
}

TEST_F(MessengerTest, ARefusalAfterAnEarlierLoginAsksForTheCheckCodeAndLogsOutFully) {
    messenger->setAutoLogin(false);
    storeAccount("vovudurabuyer");
    // A push registration and a device token are set up so the full logout below can be shown to
    // clear both.
    PushRegistration::registerForRemoteNotificationTypes(UIRemoteNotificationTypeAlert);
    PushRegistration::injectToken(Bytes{1, 2, 3});
    main->runUntilIdle();
    env()->setDeviceToken(std::string("010203"));
    // The server refuses with code 32 and an auth-code URL. Because an account was stored earlier,
    // the refusal leads to a full logout.
    server->refuseLogin(32, "http://check.example/code.png");

    // The full logout waits on the clock inside the failure handler.
    std::unique_ptr<std::thread> pusher;
    std::atomic<bool> done{false};
    // When the check-code notification arrives, one helper thread starts advancing the test clock
    // in 0.05 s steps until done is set. The pusher check keeps it to a single thread.
    onNote = [&](const std::string& name) {
        if (name == kMessengerLoginNeedCheckCode && !pusher) {
            pusher = std::make_unique<std::thread>([&] {
                while (!done.load()) {
                    clock->advance(0.05);
                    std::this_thread::yield();
                }
            });
        }
    };
    messenger->loginToServerWithUserIdAndTokenAndSiteAndCheckCodeAndAuthCodeUrlAndPwType(
        server->allotURL(), "buyer", std::string("tok"), std::string("vovudura"), std::nullopt, std::nullopt, 1);
    // done is set and the helper joined before the assertion, so even a failed wait stops the
    // thread before the test returns.
    const bool loggedOut = runUntil([&] { return noteCount(kMessengerLogout) == 1; });
    done = true;
    if (pusher) pusher->join();
    ASSERT_TRUE(loggedOut);

    // The order shows the check-code notification comes before the logout notification.
    EXPECT_EQ(noteNames(), (std::vector<std::string>{kMessengerBeginLoginToServer, kMessengerLogining,
                                                     kMessengerLoginNeedCheckCode, kMessengerLogout}));
    const Value object = *lastNote(kMessengerLoginNeedCheckCode);
    EXPECT_EQ(object[kQueryKeyAuthCodeUrl], Value("http://check.example/code.png"));
    ASSERT_NE(object[kQueryKeyErrorInfo].objectAs<NSError>(), nullptr);
    EXPECT_EQ(object[kQueryKeyErrorInfo].objectAs<NSError>()->code(), 32);
    // After the full logout, the stored account, the push types, the device token and the armed
    // watchdog are all gone.
    EXPECT_FALSE(env()->hasLastLogined());
    EXPECT_EQ(env()->getUserId(), "");
    EXPECT_EQ(PushRegistration::enabledRemoteNotificationTypes(), 0u);
    EXPECT_EQ(env()->deviceToken(), std::nullopt);
    EXPECT_FALSE(messenger->isAutoLoginArmed());
}

// What each way of leaving does: the watchdog, the core's logout call (by its
// type on the wire), the account, and the notification.
TEST_F(MessengerTest, TheLogoutFamily) {
    // Each case gives the call to make, the need-auto-login flag set beforehand, the expected
    // watchdog state afterwards, the logout types expected on the wire, whether the stored account
    // survives, and how many logout notifications are posted.
    struct Case {
        const char* name;
        std::function<void(Messenger&)> call;
        bool needAutoLogin;
        bool watchdogAfter;
        std::vector<uint32_t> logoutsOnWire;
        bool accountKept;
        size_t logoutNotes;
    };
    // logout, and enterBackLogout, send type 0 only when need-auto-login is true; abortLogin sends
    // it with the flag false. Only enterBackLogout leaves the watchdog armed. Only manualLogout
    // sends type 1, drops the account and notifies.
    const Case cases[] = {
        {"logout", [](Messenger& m) { m.logout(); }, true, false, {0}, true, 0},
        {"logout unwanted", [](Messenger& m) { m.logout(); }, false, false, {}, true, 0},
        {"abortLogin", [](Messenger& m) { m.abortLogin(); }, false, false, {0}, true, 0},
        {"enterBackLogout", [](Messenger& m) { m.enterBackLogout(); }, true, true, {0}, true, 0},
        {"enterBackLogout unwanted", [](Messenger& m) { m.enterBackLogout(); }, false, true, {}, true, 0},
        {"manualLogout", [](Messenger& m) { m.manualLogout(); }, true, false, {1}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts logged in, with the captured packets and notes cleared so the counts
        // belong to this round alone.
        logInOnServer("buyer");
        server->clearPackets();
        notes.clear();
        messenger->setAutoLogin(true);
        messenger->setNeedAutoLogin(c.needAutoLogin);
        // The clock runs until as many logout packets as expected have arrived. With an empty
        // expectation the predicate holds at once.
        withClockRunning([&] { c.call(*messenger); },
                         [&] { return server->packetsOf(IM_REQ_LOGOUT).size() >= c.logoutsOnWire.size(); });
        EXPECT_EQ(logoutTypes(*server), c.logoutsOnWire);
        EXPECT_EQ(messenger->isAutoLoginArmed(), c.watchdogAfter);
        EXPECT_EQ(env()->hasLastLogined(), c.accountKept);
        EXPECT_EQ(noteCount(kMessengerLogout), c.logoutNotes);
        // Only the notifying logout clears need-auto-login. The others leave the flag as the case
        // set it.
        if (c.logoutNotes) EXPECT_FALSE(messenger->isNeedAutoLogin());
        else EXPECT_EQ(messenger->isNeedAutoLogin(), c.needAutoLogin);
        // The next round logs in on a connection of its own.
        withClockRunning([&] { net->logout(0); });
        // The round waits for the login thread to end before moving on.
        ASSERT_TRUE(runUntil([&] { return !net->isLoginThreadExist(); }));
    }
}

TEST_F(MessengerTest, ManualLogoutEmptiesTheListsAndForgetsTheAccount) {
    messenger->setAutoLogin(false);
    storeAccount("vovudurabuyer");
    // Every shared list gets an entry, so the checks below show which ones manualLogout empties
    // and which it keeps.
    Messenger::shareUploadDataParamList().addObject(Value::dictionary({{"file", "a"}}));
    Messenger::shareResendMsgInfoList().addObject(Value::array({Value(5), Value(0)}));
    Messenger::shareHolloOnlineList().setObjectForKey(Value("1"), "vovudurax");
    Messenger::shareDicMd5ToMsgId().setObjectForKey(Value::array({Value(7)}), "md5");
    // The id taken here shows the counter survives the logout: the next id is exactly one more.
    const int64_t id = messenger->createMessageId();
    messenger->setNeedAutoLogin(true);

    messenger->manualLogout();
    EXPECT_EQ(Messenger::shareUploadDataParamList().count(), 0u);
    EXPECT_EQ(Messenger::shareResendMsgInfoList().count(), 0u);
    EXPECT_EQ(Messenger::shareHolloOnlineList().count(), 0u);
    EXPECT_EQ(Messenger::shareDicMd5ToMsgId().count(), 1u);  // kept
    EXPECT_EQ(messenger->createMessageId(), id + 1);          // kept
    EXPECT_FALSE(messenger->isNeedAutoLogin());
    EXPECT_FALSE(messenger->isAutoLoginArmed());
    EXPECT_FALSE(env()->hasLastLogined());
    // manualLogout posts only the logout notification, with a nil object, and it has done so by
    // the time the call returns.
    EXPECT_EQ(noteNames(), std::vector<std::string>{kMessengerLogout});
    EXPECT_TRUE(lastNote(kMessengerLogout)->isNil());
}

// ----- the watchdog

TEST_F(MessengerTest, TheWatchdogLogsInAgainWhileTheAccountIsLoggedIn) {
    // Without a logged-in account the ticks do nothing.
    advance(5.0);
    advance(5.0);
    // Ten seconds of ticks with no stored account start no login.
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 0u);

    storeAccount("vovudurabuyer", "stored-token");
    env()->setAllotSrv(server->allotURL());
    env()->setUrlRequestHost("");
    // Ticks fall every 5 seconds of clock time. After the earlier 10 s, 4.9 more reaches 14.9 with
    // no tick, and 0.1 more reaches 15 and starts exactly one login.
    advance(4.9);
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 0u);
    advance(0.1);
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 1u);
    // Before logging in, the tick replaces the empty request host with the web server host.
    EXPECT_EQ(env()->urlRequestHost(), env()->getWebServerHost());
    ASSERT_TRUE(runUntil([&] { return noteCount(kMessengerLoginSuccess) == 1; }));
    auto logins = server->packetsOf(IM_REQ_LOGIN);
    ASSERT_EQ(logins.size(), 1u);
    // The watchdog logs in with the stored user id as ext, the stored token as password, and
    // pwType 1.
    EXPECT_EQ(logins[0].ext, "vovudurabuyer");
    EXPECT_EQ(loginRequest(logins[0]).password, "stored-token");
    EXPECT_EQ(loginRequest(logins[0]).pwType, 1);

    // While the login thread keeps the connection, ticks leave it alone.
    ASSERT_TRUE(net->isLoginThreadExist());
    advance(5.0);
    // A tick while the login thread exists starts no new login.
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 1u);

    // Stopped, it does nothing even without a login thread.
    messenger->setAutoLogin(false);
    withClockRunning([&] { net->logout(0); });
    ASSERT_TRUE(runUntil([&] { return !net->isLoginThreadExist(); }));
    // With the watchdog off and no login thread, ten seconds of ticks start nothing.
    advance(10.0);
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 1u);
    messenger->setAutoLogin(true);
    // Once the watchdog is back on, the next tick within 5 seconds starts the second login.
    advance(5.0);
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 2u);
}

}  // namespace
}  // namespace messenger_test
