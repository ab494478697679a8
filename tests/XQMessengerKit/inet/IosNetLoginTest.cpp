// The login thread over real loopback sockets: allot lookup, server list, version
// check and login, refusal, back-off, the health loop with its silence rule,
// re-login, logout, and sockets across many reconnects.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

#include "IMCoreTestSupport.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

namespace {

using IosNetLoginTest = IMCoreTest;

TEST_F(IosNetLoginTest, ALoginSendsTheVersionCheckAndTheLoginAndReportsTheResult) {
    logIn();
    EXPECT_EQ(server->allotRequestCount(), 0u);  // stored servers, less than a day after initNet
    auto check = server->packetsOf(IM_REQ_CHECKVERSION);
    ASSERT_EQ(check.size(), 1u);
    CImReqCheckversion version;
    ASSERT_EQ(version.unpackBody(check[0].body), 0);
    EXPECT_EQ(version.version, "1.1.1_IPHONE_QD");

    auto login = server->packetsOf(IM_REQ_LOGIN);
    ASSERT_EQ(login.size(), 1u);
    CImReqLogin request;
    ASSERT_EQ(request.unpackBody(login[0].body), 0);
    EXPECT_EQ(request.pwType, 3);
    EXPECT_EQ(request.password, "secret-token");
    EXPECT_EQ(request.clientId, "client-uuid-1");
    EXPECT_EQ(request.devType, 5);
    EXPECT_EQ(request.osVersion, "IPHONE_" + Configuration::stringForKeyPath("device.systemVersion"));
    EXPECT_EQ(login[0].ext, "vovudura_buyer");

    EXPECT_EQ(noteCount(kIOSNetNotificationLoginIng), 1u);
    const Value* result = lastNote(kIOSNetNotificationLoginSuccess);
    ASSERT_TRUE(result);
    const CImRspLogin answer = server->loginAnswer();
    EXPECT_EQ((*result)[kIOSNetKeyToken].stringValue(), answer.token);
    EXPECT_EQ((*result)[kIOSNetKeyBaseNumber].longLongValue(), int64_t(answer.serverTime) * 10000);
    EXPECT_EQ((*result)[kIOSNetKeyLoginId].stringValue(), "vovudura_buyer");
    EXPECT_EQ((*result)[kIOSNetKeyUserId].stringValue(), answer.userId);
    EXPECT_EQ((*result)[kIOSNetKeyNickname].stringValue(), answer.nickname);
    EXPECT_EQ((*result)[kIOSNetKeyNewestVersionURL].stringValue(), answer.newestVersionUrl);
    EXPECT_EQ(net->getToken(), answer.token);
    EXPECT_TRUE(net->isLoginThreadExist());
}

TEST_F(IosNetLoginTest, AnAllotAnswerOfServersReplacesTheListAndAnHtmlPageKeepsIt) {
    const std::string other = "127.0.0.1:" + std::to_string(refusedPort());
    server->setAllotAnswer(TestHTTPResponse::text(server->address() + "," + other));
    net->initNet(1);
    startLogin(std::nullopt);  // no servers known: the allot lookup comes first
    ASSERT_TRUE(runUntil([&] { return noteCount(kIOSNetNotificationLoginSuccess) == 1; }));
    EXPECT_EQ(server->allotRequestCount(), 1u);
    EXPECT_EQ(server->allotServer().lastRequest().queryItem("loginId"), "vovudura_buyer");
    EXPECT_EQ(net->getLastloginsrvs(), (std::vector<std::string>{server->address(), other}));

    // A day after initNet the stored servers no longer spare the lookup; an answer
    // that is a web page leaves them as they are.
    logOut(0);
    ASSERT_TRUE(runUntil([&] { return !net->isLoginThreadExist(); }));
    advance(86401);
    server->setAllotAnswer(TestHTTPResponse::text("<!doctype html><html>maintenance</html>", 200, "text/html"));
    startLogin(std::vector<std::string>{server->address()});
    ASSERT_TRUE(runUntil([&] { return noteCount(kIOSNetNotificationLoginSuccess) == 2; }));
    EXPECT_EQ(server->allotRequestCount(), 2u);
    EXPECT_EQ(net->getLastloginsrvs(), (std::vector<std::string>{server->address()}));
}

TEST_F(IosNetLoginTest, AFailedAllotLookupFallsBackToTheConfiguredDefault) {
    Configuration::setOverride("hosts.messagingLookup", Value("127.0.0.1"));
    Configuration::setOverride("messaging.allotPort", Value(int64_t(server->allotServer().port())));
    net->setAllotSrv("http://127.0.0.1:" + std::to_string(refusedPort()) + "/imlogingw/tcp60login?loginId=x");
    net->initNet(1);
    startLogin(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return noteCount(kIOSNetNotificationLoginSuccess) == 1; }));
    ASSERT_EQ(server->allotRequestCount(), 1u);
    EXPECT_EQ(server->allotServer().lastRequest().target, "/imlogingw/tcp60login?loginId=");
}

TEST_F(IosNetLoginTest, LoggingInOnTheThirdOfFiveServersKeepsServersThreeToFive) {
    TestIMServer closing;
    closing.setMode(TestIMServer::Mode::CloseOnCheckVersion);
    const std::vector<std::string> servers = {closing.address(), "127.0.0.1", server->address(),
                                              "127.0.0.1:" + std::to_string(refusedPort()), "a:b:c"};
    net->initNet(1);
    startLogin(servers);
    ASSERT_TRUE(runUntil([&] { return noteCount(kIOSNetNotificationLoginSuccess) == 1; }));
    EXPECT_EQ(closing.connectionCount(), 1u);
    EXPECT_EQ(net->getLastloginsrvs(), (std::vector<std::string>(servers.begin() + 2, servers.end())));
    EXPECT_EQ(noteCount(kIOSNetNotificationLoginIng), 1u);
}

TEST_F(IosNetLoginTest, AnUnreachableServerCostsTheWholeConnectTimeOut) {
    net->initNet(1);
    startLogin(std::vector<std::string>{"127.0.0.1:" + std::to_string(refusedPort()), server->address()});
    ASSERT_TRUE(advanceUntil([&] { return noteCount(kIOSNetNotificationLoginSuccess) == 1; }, 0.5, 15));
    auto check = server->packetsOf(IM_REQ_CHECKVERSION);
    ASSERT_EQ(check.size(), 1u);
    EXPECT_GE(check[0].clockTime, 10.0);
    EXPECT_LE(check[0].clockTime, 14.0);
}

TEST_F(IosNetLoginTest, ARefusedLoginPostsTheFailureWithItsCodeAndTheCheckCodeURL) {
    server->refuseLogin(32, "http://127.0.0.1/checkcode?id=1");
    net->initNet(1);
    startLogin(std::vector<std::string>{server->address()});
    ASSERT_TRUE(runUntil([&] { return noteCount(kIOSNetNotificationLoginFail) == 1; }));
    const Value* failure = lastNote(kIOSNetNotificationLoginFail);
    ASSERT_TRUE(failure);
    auto error = failure->objectAs<NSError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 32);
    EXPECT_EQ(error->domain(), "");
    EXPECT_EQ(net->getAuthCodeUrl(), "http://127.0.0.1/checkcode?id=1");
    EXPECT_TRUE(runUntil([&] { return !net->isLoginThreadExist(); }));
    EXPECT_EQ(noteCount(kIOSNetNotificationLoginSuccess), 0u);
    // The refused connection is given up.
    EXPECT_TRUE(server->waitForLiveConnections(0));
}

TEST_F(IosNetLoginTest, ARefusedOrUndecodableVersionCheckEndsTheLogin) {
    const struct {
        uint32_t retcode;
        bool undecodable;
        int64_t expected;
    } cases[] = {{7, false, 7}, {0, true, 3}};
    for (const auto& c : cases) {
        TestIMServer refusing;
        if (c.undecodable) {
            refusing.setHandler(IM_REQ_CHECKVERSION, [](const TestIMPacket&) { return std::string("\x02", 1); });
        } else {
            refusing.setCheckVersionAnswer(c.retcode, "");
        }
        auto engine = std::make_shared<INetImpl>();
        auto core = std::make_shared<IosNet>(engine);
        core->initNet(1);
        notes.clear();
        core->startLoginWithLoginIdWithPwWithPwTypeWithLastSrvWithCheckcodeWithAuthCodeUrlWithUUID(
            "vovudura_buyer", std::nullopt, 0, std::vector<std::string>{refusing.address()}, std::nullopt,
            std::nullopt, std::nullopt);
        ASSERT_TRUE(runUntil([&] { return noteCount(kIOSNetNotificationLoginFail) == 1; })) << c.retcode;
        EXPECT_EQ(lastNote(kIOSNetNotificationLoginFail)->objectAs<NSError>()->code(), c.expected);
        EXPECT_TRUE(refusing.packetsOf(IM_REQ_LOGIN).empty());
        core->shutdown();
    }
}

TEST_F(IosNetLoginTest, QuickFailuresBackOffThreeSixAndNineSeconds) {
    server->setAllotAnswer(TestHTTPResponse::text("<!doctype html>", 200, "text/html"));
    net->initNet(1);
    startLogin(std::nullopt);  // nothing stored: every lookup is unusable at once
    ASSERT_TRUE(runUntil([&] { return server->allotRequestCount() == 1; }));
    for (double gap : {3.0, 6.0, 9.0}) {
        const size_t before = server->allotRequestCount();
        // The clock stands still until the thread sleeps: the sleep begins when the
        // failure is seen, which is the lookup's time.
        ASSERT_TRUE(runUntil([&] { return net->nextLoginAttemptTime().has_value(); })) << gap;
        EXPECT_DOUBLE_EQ(*net->nextLoginAttemptTime() - server->allotRequestTimes().back(), gap);
        advance(gap);
        ASSERT_TRUE(runUntil([&] { return server->allotRequestCount() == before + 1; })) << gap;
        auto times = server->allotRequestTimes();
        EXPECT_DOUBLE_EQ(times[before] - times[before - 1], gap);
    }
    EXPECT_TRUE(runUntil([&] { return noteCount(kIOSNetNotificationLoginIng) == 4; }));
    EXPECT_EQ(noteCount(kIOSNetNotificationLoginFail), 0u);
}

TEST_F(IosNetLoginTest, AnAttemptOfFiveSecondsOrMoreIsRetriedAtOnce) {
    // Both lookups go unanswered for their 3 s: the attempt lasts 6 s.
    Configuration::setOverride("hosts.messagingLookup", Value("127.0.0.1"));
    Configuration::setOverride("messaging.allotPort", Value(int64_t(server->allotServer().port())));
    server->setAllotAnswer(TestHTTPResponse::stall());
    net->initNet(1);
    startLogin(std::nullopt);
    // Each lookup has reached the server before the clock moves by its 3 s, so the login
    // thread's next lookup can never start late.
    for (size_t lookup = 1; lookup <= 2; ++lookup) {
        ASSERT_TRUE(runUntil([&] { return server->allotRequestCount() == lookup; }));
        advance(3.0);
    }
    ASSERT_TRUE(runUntil([&] { return server->allotRequestCount() == 3; }));
    auto times = server->allotRequestTimes();
    EXPECT_DOUBLE_EQ(times[1] - times[0], 3.0);
    EXPECT_DOUBLE_EQ(times[2] - times[1], 3.0);
}

TEST_F(IosNetLoginTest, ASilentConnectionIsDroppedAfterThreePeriodsAndTheLoginStartsAgain) {
    logIn();
    server->setAnswerHealthChecks(false);
    // The client's own send times: the server stamps a packet when it reads it, which
    // under load can be a clock step after the client sent it.
    std::vector<double> sends{net->lastSendTime()};
    ASSERT_TRUE(advanceUntil(
        [&] {
            const double sent = net->lastSendTime();
            if (sent != sends.back()) sends.push_back(sent);
            return noteCount(kIOSNetNotificationReLoginSuccess) == 1;
        },
        1, 40));
    // Health checks went out every period while nothing was sent.
    auto checks = server->packetsOf(IM_REQ_HEALTHCHECK);
    ASSERT_GE(checks.size(), 2u);
    EXPECT_GE(checks[0].clockTime, 10.0);
    ASSERT_GE(sends.size(), 3u);  // the login's last request, then the checks
    EXPECT_GE(sends[1] - sends[0], 10.0);
    EXPECT_GE(sends[2] - sends[1], 10.0);
    auto again = server->packetsOf(IM_REQ_CHECKVERSION);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_GT(again[1].clockTime, 30.0);
    EXPECT_LE(again[1].clockTime, 39.0);
    EXPECT_EQ(again[1].connection, 2u);
    EXPECT_EQ(server->allotRequestCount(), 0u);  // the lost connection's servers are used again
}

TEST_F(IosNetLoginTest, LoggingOutSendsTheLogoutEndsTheThreadAndLaterCallsWaitForAConnection) {
    logIn();
    logOut(1);
    CImReqLogout logout;
    ASSERT_EQ(logout.unpackBody(server->packetsOf(IM_REQ_LOGOUT)[0].body), 0);
    EXPECT_EQ(logout.loginId, "vovudura_buyer");
    EXPECT_EQ(logout.logoutType, 1u);
    EXPECT_TRUE(server->waitForLiveConnections(0));
    EXPECT_TRUE(runUntil([&] { return !net->isLoginThreadExist(); }));

    // Still counted as logged in: a call goes to the engine, waits for a connection
    // and ends with -3 when its time is up.
    net->asyncCallForParamForCallbackForTimeout(IM_REQ_SENDIMMESSAGE, "after logout", recorder, 2);
    advance(2.5);
    ASSERT_TRUE(runUntil([&] { return recorder->events.size() == 1; }));
    EXPECT_EQ(recorder->events[0].code, -3);
    EXPECT_EQ(noteCount(kIOSNetNotificationLoginIng), 1u);
}

TEST_F(IosNetLoginTest, AHundredReconnectsLeaveNoSocketsBehind) {
    logIn();
    const size_t before = openSocketCount();
    for (size_t i = 1; i <= 100; ++i) {
        server->closeConnections();
        ASSERT_TRUE(runUntil([&] { return noteCount(kIOSNetNotificationReLoginSuccess) == i; })) << i;
    }
    EXPECT_EQ(server->connectionCount(), 101u);
    // Retired sockets are closed by the engine's sweep once 10 s have passed.
    advance(10.5);
    EXPECT_TRUE(runUntil([&] { return engine->closingCount() == 0 && openSocketCount() <= before; }));
    EXPECT_LE(openSocketCount(), before);
}

TEST_F(IosNetLoginTest, ALogoutWhileTheServersAreLookedUpEndsTheLoginBeforeItConnects) {
    // The first lookup is held until the user has logged out; the fallback lookup then
    // hands out the server at once.
    Configuration::setOverride("hosts.messagingLookup", Value("127.0.0.1"));
    Configuration::setOverride("messaging.allotPort", Value(int64_t(server->allotServer().port())));
    server->setAllotAnswer(TestHTTPResponse::stall());
    net->initNet(1);
    startLogin(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return server->allotRequestCount() == 1; }));
    logOut(1);
    server->setAllotAnswer(TestHTTPResponse::text(server->address()));
    server->allotServer().releaseStalled();

    ASSERT_TRUE(runUntil([&] { return !net->isLoginThreadExist(); }));
    main->runUntilIdle();
    EXPECT_EQ(server->connectionCount(), 0u);
    EXPECT_TRUE(server->packetsOf(IM_REQ_LOGIN).empty());
    EXPECT_EQ(noteCount(kIOSNetNotificationLoginSuccess), 0u);
    EXPECT_EQ(noteCount(kIOSNetNotificationLoginFail), 0u);
    EXPECT_FALSE(net->isLoggedIn());
    EXPECT_EQ(engine->registeredCount(), 0u);
}

TEST_F(IosNetLoginTest, APacketCountsAsReceivedWhenItArrivesNotWhenTheWaitForItBegan) {
    logIn();
    EXPECT_DOUBLE_EQ(net->lastReceiveTime(), 0.0);
    // Less than the dispatcher's own wait for packets (1 s): it is still in the wait it
    // began at 0 when the answer comes. A stale stamp would make a live connection look
    // silent once the clock has run for a while.
    advance(0.9);
    net->asyncCallForParamForCallbackForTimeout(IM_REQ_SENDIMMESSAGE, "echo", recorder, 5);
    ASSERT_TRUE(runUntil([&] { return recorder->events.size() == 1; }));
    EXPECT_EQ(recorder->events[0].kind, "success");
    EXPECT_DOUBLE_EQ(net->lastReceiveTime(), 0.9);
}

}  // namespace
