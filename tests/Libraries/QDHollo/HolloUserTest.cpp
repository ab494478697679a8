// The messaging user: which login it asks the client for, what each result and event
// does to its state, its notifications and alerts, and the unread count. Logins run on
// the loopback messaging server; the time-out and the check-code screen's answers are
// driven from the client's own start notification.
#include <thread>

#include "HolloUserTestSupport.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Foundation/NSDate.h"

namespace hollo_user_test {
namespace {

using messenger_test::Row;

TEST_F(HolloUserTest, EachLoginFormSendsItsPasswordTypeAndToken) {
    struct Case {
        const char* name;
        std::function<void(QDHolloUser&)> start;
        bool storedAccount;
        int pwType;
        std::string password, checkCode, authCodeUrl;
    };
    const Case cases[] = {
        {"login", [](QDHolloUser& u) { u.login(); }, false, 0, "p", "", ""},
        {"auto login, never logged in", [](QDHolloUser& u) { u.autoLogin(); }, false, 0, "p", "", ""},
        {"auto login after a messaging login", [](QDHolloUser& u) { u.autoLogin(); }, true, 1, "stored-token", "", ""},
        {"check code without code",
         [](QDHolloUser& u) { u.loginWithCheckCodeCheckCodeURL(std::string(""), std::string("http://check/1")); },
         false, 0, "p", "", ""},
        {"check code without address",
         [](QDHolloUser& u) { u.loginWithCheckCodeCheckCodeURL(std::string("ab12"), std::nullopt); }, false, 0, "p",
         "", ""},
        {"check code with both",
         [](QDHolloUser& u) { u.loginWithCheckCodeCheckCodeURL(std::string("ab12"), std::string("http://check/1")); },
         false, 128, "p", "ab12", "http://check/1"},
        {"unknown flag", [](QDHolloUser& u) { u.loginWithTokenFlagCheckCodeCheckCodeURL(7, std::nullopt, std::nullopt); },
         true, 0, "p", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.storedAccount) storeAccount("vovuduraabc", "stored-token");
        const size_t before = server->packetsOf(IM_REQ_LOGIN).size();
        c.start(*user);
        ASSERT_TRUE(server->waitForPackets(before + 1, IM_REQ_LOGIN));
        ASSERT_TRUE(runUntil([&] { return user->isLogined(); }));
        EXPECT_EQ(server->packetsOf(IM_REQ_LOGIN)[before].ext, "vovuduraabc");
        const CImReqLogin request = loginRequests()[before];
        EXPECT_EQ(request.pwType, c.pwType);
        EXPECT_EQ(request.password, c.password);
        EXPECT_EQ(request.checkCode, c.checkCode);
        EXPECT_EQ(request.authCodeUrl, c.authCodeUrl);
        // Forgets the account again, so that the next case starts without one.
        logOutOfTheServer();
        EXPECT_FALSE(user->isLogined());
        EXPECT_FALSE(env()->hasLastLogined());
    }
}

TEST_F(HolloUserTest, WhileLoggingInOrLoggedInNoFormOfLoginAsksTheClient) {
    auto gate = std::make_shared<TestGate>();
    server->holdLoginAnswer({}, gate);
    auto tryEveryForm = [&] {
        user->login();
        user->autoLogin();
        user->loginWithCheckCodeCheckCodeURL(std::string("ab12"), std::string("http://check/1"));
    };
    user->login();
    EXPECT_TRUE(user->isLogining());
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_LOGIN));
    tryEveryForm();
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 1u);

    gate->open();
    ASSERT_TRUE(runUntil([&] { return user->isLogined(); }));
    tryEveryForm();
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 1u);
    EXPECT_EQ(server->packetsOf(IM_REQ_LOGIN).size(), 1u);
    EXPECT_EQ(holloNames(), (std::vector<std::string>{NOTIFICATION_HOLLO_DID_START_LOGIN,
                                                      NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY,
                                                      NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES}));
}

TEST_F(HolloUserTest, WithoutTheNickALoginStartsNothing) {
    user->setOriginalUserId(std::nullopt);
    user->login();
    user->autoLogin();
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(hollo.empty());
    EXPECT_FALSE(user->isLogining());
    EXPECT_FALSE(user->isLogined());
    EXPECT_EQ(user->timeoutTimer(), nullptr);
}

TEST_F(HolloUserTest, ASuccessfulLoginIsAnnouncedAndForgetsTheSleep) {
    user->setHibernatedDatetime(NSDateNow());
    user->login();
    EXPECT_TRUE(user->isLogining());
    ASSERT_NE(user->timeoutTimer(), nullptr);
    EXPECT_TRUE(user->timeoutTimer()->isValid());
    auto timer = user->timeoutTimer();
    ASSERT_TRUE(runUntil([&] { return user->isLogined(); }));

    EXPECT_EQ(holloNames(), (std::vector<std::string>{NOTIFICATION_HOLLO_DID_START_LOGIN,
                                                      NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY,
                                                      NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES}));
    EXPECT_FALSE(user->isLogining());
    EXPECT_TRUE(user->isLoginedOnce());
    EXPECT_EQ(user->hibernatedDatetime(), std::nullopt);
    EXPECT_EQ(user->timeoutTimer(), nullptr);
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
}

TEST_F(HolloUserTest, ACheckCodeRequestAbortsTheLoginAndHandsTheAddressOn) {
    server->refuseLogin(32, "http://check/code");
    messenger->setAutoLogin(true);
    runWithClockAfter(kMessengerLoginNeedCheckCode, [&] {
        user->login();
        ASSERT_TRUE(runUntil([&] { return holloCount(NOTIFICATION_HOLLO_DID_LOGIN_FAILED) == 1; }));
    });

    EXPECT_EQ(holloNames(), (std::vector<std::string>{NOTIFICATION_HOLLO_DID_START_LOGIN,
                                                      NOTIFICATION_HOLLO_DID_RECEIVE_LOGIN_NEED_AUTH_CODE,
                                                      NOTIFICATION_HOLLO_DID_LOGIN_FAILED}));
    const Value* request = lastHollo(NOTIFICATION_HOLLO_DID_RECEIVE_LOGIN_NEED_AUTH_CODE);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ((*request)[kQueryKeyAuthCodeUrl], Value("http://check/code"));
    auto clientError = (*request)[kQueryKeyErrorInfo].objectAs<NSError>();
    ASSERT_NE(clientError, nullptr);
    EXPECT_EQ(clientError->code(), 32);
    ASSERT_NE(lastFailure(), nullptr);
    EXPECT_EQ(lastFailure()->domain(), kHolloErrorDomain);
    EXPECT_EQ(lastFailure()->code(), QDHolloErrorNeedAuthCode);
    EXPECT_FALSE(messenger->isAutoLoginArmed());  // the abort stops the client's watchdog
    EXPECT_FALSE(user->isLogining());
    EXPECT_FALSE(user->isLogined());
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
}

TEST_F(HolloUserTest, AWrongCheckCodeIsAlertedAndAborted) {
    server->refuseLogin(39, "http://check/code");
    messenger->setAutoLogin(true);
    runWithClockAfter(kMessengerLoginWrongCheckCode, [&] {
        user->login();
        ASSERT_TRUE(runUntil([&] { return holloCount(NOTIFICATION_HOLLO_DID_LOGIN_FAILED) == 1; }));
    });
    ASSERT_NE(lastFailure(), nullptr);
    EXPECT_EQ(lastFailure()->code(), QDHolloErrorWrongAuthCode);
    EXPECT_FALSE(messenger->isAutoLoginArmed());
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(lastAlert()->title(), "验证失败");
    EXPECT_EQ(lastAlert()->message(), "请重新登录!");
    EXPECT_EQ(lastAlert()->buttonTitles(), (std::vector<std::string>{"确定"}));
    EXPECT_EQ(lastAlert()->cancelButtonIndex(), 0);
}

TEST_F(HolloUserTest, AClientFailureShowsTheHelpersTextOrAFallbackAndPassesTheErrorOn) {
    auto helper = std::make_shared<RecordingHolloHelper>();
    QDHolloHelper::setDefaultHelper(helper);
    server->refuseLogin(1, "");
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::string("密码错误"), "密码错误"}, {std::string(""), "未知错误"}, {std::nullopt, "未知错误"}};
    size_t failures = 0;
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(shown);
        helper->loginErrorText = text;
        user->login();
        ASSERT_TRUE(runUntil([&] { return holloCount(NOTIFICATION_HOLLO_DID_LOGIN_FAILED) == failures + 1; }));
        ++failures;
        ASSERT_NE(lastFailure(), nullptr);
        EXPECT_EQ(lastFailure()->domain(), "");
        EXPECT_EQ(lastFailure()->code(), 1);
        ASSERT_EQ(UIAlertView::shownAlerts().size(), failures);
        EXPECT_EQ(lastAlert()->title(), "登录失败");
        EXPECT_EQ(lastAlert()->message(), shown);
        EXPECT_FALSE(user->isLogining());
    }
}

TEST_F(HolloUserTest, ThirtySecondsWithoutResultGiveUpTheLogin) {
    messenger->setAutoLogin(true);
    postLoginStartAsTheClientDoes();
    EXPECT_TRUE(user->isLogining());
    EXPECT_EQ(holloNames(), std::vector<std::string>{NOTIFICATION_HOLLO_DID_START_LOGIN});

    advance(29.9);
    main->runUntilIdle();
    EXPECT_TRUE(user->isLogining());
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    advance(0.1);
    main->runUntilIdle();

    EXPECT_FALSE(user->isLogining());
    EXPECT_FALSE(messenger->isAutoLoginArmed());
    ASSERT_NE(lastFailure(), nullptr);
    EXPECT_EQ(lastFailure()->domain(), kHolloErrorDomain);
    EXPECT_EQ(lastFailure()->code(), QDHolloErrorLoginTimeout);
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(lastAlert()->title(), "登录超时");
    EXPECT_EQ(lastAlert()->message(), "请检查网络后再试试!");

    // Its only button gives the messaging login up.
    pressAlertButton(lastAlert(), "确定");
    EXPECT_EQ(holloNames().back(), NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN);
    EXPECT_EQ(server->packetsOf(IM_REQ_LOGIN).size(), 0u);
}

TEST_F(HolloUserTest, TheCheckCodeScreensAnswersEndOrRestartTheLogin) {
    messenger->setAutoLogin(true);
    postLoginStartAsTheClientDoes();
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN_CHECK_AUTH_CODE);
    ASSERT_NE(lastFailure(), nullptr);
    EXPECT_EQ(lastFailure()->code(), QDHolloErrorGiveUpAuthCode);
    EXPECT_FALSE(messenger->isAutoLoginArmed());
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());

    // The failed login's observers stay: the code entered starts a check-code login.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(
        NOTIFICATION_HOLLO_DID_FINISH_LOGIN_CHECK_AUTH_CODE,
        Value::dictionary({{kQueryKeyAuthCode, "ab12"}, {kQueryKeyAuthCodeUrl, "http://check/1"}}));
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_LOGIN));
    const CImReqLogin request = loginRequests().front();
    EXPECT_EQ(request.pwType, 128);
    EXPECT_EQ(request.checkCode, "ab12");
    EXPECT_EQ(request.authCodeUrl, "http://check/1");
    EXPECT_TRUE(runUntil([&] { return user->isLogined(); }));
}

TEST_F(HolloUserTest, AForcedDisconnectAsksWhetherToLogInAgain) {
    struct Case {
        const char* button;
        bool logsInAgain;
    };
    for (const Case& c : {Case{"确定", true}, Case{"取消", false}}) {
        SCOPED_TRACE(c.button);
        logInOnTheServer();
        const size_t logins = server->packetsOf(IM_REQ_LOGIN).size();
        hollo.clear();
        UIAlertView::resetForTesting();
        // The client has already logged the account out when it reports the disconnect.
        withClockRunning([&] { messenger->manualLogout(); });
        ASSERT_TRUE(runUntil([&] { return !net->isLoginThreadExist(); }));
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kMessengerForceDisconnected);
        ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
        auto alert = lastAlert();
        EXPECT_EQ(alert->title(), "下线通知");
        EXPECT_EQ(alert->message(), "您的帐号在另一客户端登录，您被迫下线,点击确定您将自动重新登录");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
        EXPECT_EQ(alert->cancelButtonIndex(), 0);

        withClockRunning([&] { pressAlertButton(alert, c.button); });
        if (c.logsInAgain) {
            ASSERT_TRUE(server->waitForPackets(logins + 1, IM_REQ_LOGIN));
            ASSERT_TRUE(runUntil([&] { return user->isLogined(); }));
            EXPECT_EQ(holloCount(NOTIFICATION_HOLLO_DID_START_LOGIN), 1u);
            EXPECT_EQ(holloCount(NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN), 0u);
            logOutOfTheServer();
        } else {
            EXPECT_FALSE(user->isLogined());
            EXPECT_EQ(holloNames(), std::vector<std::string>{NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN});
            EXPECT_EQ(server->packetsOf(IM_REQ_LOGIN).size(), logins);
        }
    }
}

TEST_F(HolloUserTest, AForcedDisconnectFromAnotherThreadIsShownOnTheMainThread) {
    logInOnTheServer();
    std::thread([] {
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kMessengerForceDisconnected);
    }).join();
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    main->runUntilIdle();
    ASSERT_EQ(UIAlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(lastAlert()->title(), "下线通知");
}

TEST_F(HolloUserTest, AForcedDisconnectDuringALoginShowsNothing) {
    postLoginStartAsTheClientDoes();
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kMessengerForceDisconnected);
    main->runUntilIdle();
    EXPECT_TRUE(UIAlertView::shownAlerts().empty());
    EXPECT_TRUE(user->isLogining());
}

TEST_F(HolloUserTest, AReachabilityChangeLogsInAgainOnlyWhileLoggedIn) {
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kReachabilityChangedNotification);
    EXPECT_TRUE(hollo.empty());
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 0u);

    logInOnTheServer();
    hollo.clear();
    withClockRunning([] {
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kReachabilityChangedNotification);
    });
    EXPECT_EQ(noteCount(kMessengerBeginLoginToServer), 2u);
    ASSERT_TRUE(server->waitForPackets(2, IM_REQ_LOGIN));
    ASSERT_TRUE(runUntil([&] { return user->isLogined(); }));
    const std::vector<std::string> names = holloNames();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{NOTIFICATION_HOLLO_DID_START_LOGIN, NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY,
                                        NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES}));
    // The automatic logout keeps the account: the second login is the same user's.
    EXPECT_EQ(server->packetsOf(IM_REQ_LOGIN).back().ext, "vovuduraabc");
    logOutOfTheServer();
}

TEST_F(HolloUserTest, AutoLoginIsNeededWithinFiveMinutesOfSleep) {
    const std::pair<std::optional<double>, bool> cases[] = {
        {std::nullopt, true}, {0.0, true}, {300.0, true}, {301.0, false}, {3600.0, false}};
    for (const auto& [secondsAgo, needed] : cases) {
        SCOPED_TRACE(secondsAgo ? *secondsAgo : -1);
        user->setHibernatedDatetime(secondsAgo ? std::optional<Date>(NSDateByAddingTimeInterval(NSDateNow(), -*secondsAgo))
                                               : std::nullopt);
        EXPECT_EQ(user->isNeedAutoLogin(), needed);
    }
}

TEST_F(HolloUserTest, LogoutWithoutAMessagingLoginOnlyResets) {
    postLoginStartAsTheClientDoes();
    auto timer = user->timeoutTimer();
    ASSERT_NE(timer, nullptr);
    user->logout();
    EXPECT_FALSE(user->isLogining());
    EXPECT_FALSE(user->isLogined());
    EXPECT_EQ(user->timeoutTimer(), nullptr);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(noteCount(kMessengerLogout), 0u);
    // The login's observers are gone: a late result changes nothing.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kMessengerLoginSuccess);
    EXPECT_FALSE(user->isLogined());
}

TEST_F(HolloUserTest, TheUnreadCountAddsUpTheSessionsWithUnreadMessages) {
    storeAccount(messenger_test::kStoreUser);
    EXPECT_EQ(user->unreadMessageCount(), 0);

    insert("QVSession", {{"sessionId", "vovuduraa"}, {"unreadCount", 2}, {"latestTime", Value(Date{100})}});
    insert("QVSession", {{"sessionId", "vovudurab"}, {"unreadCount", 3}, {"latestTime", Value(Date{200})}});
    insert("QVSession", {{"sessionId", "vovudurac"}, {"unreadCount", 0}, {"latestTime", Value(Date{300})}});
    ASSERT_EQ(env()->saveCoreData(), nullptr);
    main->runUntilIdle();
    hollo.clear();
    EXPECT_EQ(user->unreadMessageCount(), 5);
    auto controller = user->unreadMessageResultsController();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->fetchedObjects().size(), 2u);
    EXPECT_EQ(controller->fetchedObjects()[0]->valueForKey("sessionId"), Value("vovudurab"));  // newest first

    // A session the work thread saves reaches the count through the merge.
    ASSERT_TRUE(messenger->workThread()->postAndWait([&] {
        auto context = messenger->managedObjectContext();
        auto row = context->insertNewObjectForEntityForName("QVSession");
        row->setValuesForKeysWithDictionary({{"sessionId", "vovudurad"}, {"unreadCount", 1}});
        EXPECT_EQ(env()->saveCoreData(), nullptr);
    }));
    ASSERT_TRUE(runUntil([&] { return holloCount(NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES) > 0; }));
    EXPECT_EQ(user->unreadMessageCount(), 6);
}

}  // namespace
}  // namespace hollo_user_test

namespace hollo_user_test {
namespace {

TEST_F(HolloUserTest, TheShellReachesTheUserByName) {
    Class cls = NSClassFromString("QDHolloUser");
    ASSERT_NE(cls, nullptr);
    auto byName = performClassSelector(cls, "currentUser").objectAs<QDHolloUser>();
    EXPECT_EQ(byName, user);
    byName->setValueForKey(Value("seller"), "originalUserId");
    byName->setValueForKey(Value("vovuduraseller"), "holloUserId");
    byName->setValueForKey(Value("secret"), "password");
    EXPECT_EQ(user->originalUserId(), std::optional<std::string>("seller"));
    EXPECT_EQ(user->holloUserId(), std::optional<std::string>("vovuduraseller"));
    EXPECT_EQ(user->password(), std::optional<std::string>("secret"));

    postLoginStartAsTheClientDoes();
    byName->performSelector("logout");
    EXPECT_FALSE(user->isLogining());
    byName->setValueForKey(Value(), "password");
    EXPECT_EQ(user->password(), std::nullopt);
}

}  // namespace
}  // namespace hollo_user_test

namespace hollo_user_test {
namespace {

TEST_F(HolloUserTest, ATextToAContactGoesIntoItsSessionMadeOnFirstUse) {
    logInOnTheServer();
    user->sendTextMessageWithContactIdMessage(messenger_test::kSeller, std::string("你好"));
    user->sendTextMessageWithContactIdMessage(messenger_test::kSeller, std::string("在吗"));
    auto sessions = rows("QVSession", KeyPath("sessionId") == Value(messenger_test::kSeller));
    ASSERT_EQ(sessions.size(), 1u);
    auto messages = rows("QVMessage");
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& message : messages) EXPECT_EQ(message->relatedObjectForKey("session"), sessions[0]);
    ASSERT_TRUE(server->waitForPackets(2, IM_REQ_SENDIMMESSAGE));
}

}  // namespace
}  // namespace hollo_user_test
