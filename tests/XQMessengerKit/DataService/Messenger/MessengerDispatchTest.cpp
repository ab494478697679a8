// Dispatch of notifies and call answers: what is ignored, the forced disconnect,
// the contact-group answer, the delete-offline retry and the room-info re-sends.
#include "MessengerSendingTestSupport.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

namespace messenger_test {
namespace {

// Adds to the sending fixture an observer of the contact-group notice, keeping each notice's
// object so tests can count the notices and check what they carry.
class MessengerDispatchTest : public MessengerSendingTest {
protected:
    void SetUp() override {
        MessengerSendingTest::SetUp();
        // The token is kept so that TearDown can remove the observer, whose block captures this.
        groupToken = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            Messenger::kGetQVGroupInfoNotification, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                groupNotes.push_back(n->object());
            });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(groupToken);
        MessengerSendingTest::TearDown();
    }
    std::shared_ptr<NSObject> groupToken;
    std::vector<Value> groupNotes;

    // The key joins kOfflineMsgReceiptKey and the own id with an underscore.
    std::string receiptKey() const { return std::string(Messenger::kOfflineMsgReceiptKey) + "_" + kMe; }
};

TEST_F(MessengerDispatchTest, IgnoredNotifiesAndUnreadableRecordsChangeNothing) {
    // A pending message in the resend list gives the ignored notifies some state they must leave
    // unchanged.
    Row message = storedHolloText(holloSession(), "pending");
    messenger->addIntoResentMsgListIfNeed(message);
    const Value listBefore = resendList();
    const size_t rowsBefore = rows("QVMessage").size();
    notes.clear();

    // Tip type 9 and tip type 2 with unreadable data cover operation tips that unpack but lead to
    // no action.
    CImNtfOperationtip unknownTip;
    unknownTip.tipType = 9;  // no such tip
    CImNtfOperationtip badPlugin;
    badPlugin.tipType = 2;
    badPlugin.tipData = "not a plugin notice";
    // Each pair is a command id and body that dispatch must drop: ids it does not handle, bodies
    // that do not unpack, and tips it does not act on.
    const std::vector<std::pair<uint32_t, std::string>> ignored = {
        {IM_NTF_STATUS, "whatever"},
        {IM_NTF_NEEDAUTHCODE, ""},
        {0x01029999, "unknown"},
        {IM_NTF_FORCEDISCONNECT, std::string("\x04\x02", 2)},  // does not unpack
        {IM_NTF_IMMESSAGE, "\x06"},
        {IM_NTF_OPERATIONTIP, "\x04\x40"},
        {IM_NTF_OPERATIONTIP, packed(unknownTip)},
        {IM_NTF_OPERATIONTIP, packed(badPlugin)},
        {MPCS_NTF_CREATEROOM, "x"},
        {MPCS_NTF_USERSTS, ""},
    };
    for (const auto& [cmdid, body] : ignored) messenger->notifyForParam(cmdid, body);
    // Waits 0.2 s on a condition that never holds, so any work queued by the notifies runs before
    // the checks.
    runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(notes.empty());
    // Still being logged in shows that the unreadable forced disconnect was dropped.
    EXPECT_TRUE(env()->hasLastLogined());
    EXPECT_EQ(rows("QVMessage").size(), rowsBefore);
    EXPECT_EQ(status(message), 0);
    EXPECT_EQ(resendList(), listBefore);
    EXPECT_EQ(messenger->roomInfoRetryCount("x"), 0);
    EXPECT_TRUE(groupNotes.empty());
}

TEST_F(MessengerDispatchTest, AForcedDisconnectLogsOutFullyBeforeItIsAnnounced) {
    notes.clear();
    // Ignored notifies on the way change nothing; the readable disconnect comes last.
    server->pushNotify(IM_NTF_STATUS, "whatever");
    server->pushNotify(IM_NTF_FORCEDISCONNECT, std::string("\x04\x02", 2));
    CImNtfForcedisconnect disconnect;
    disconnect.clientId = "another device";
    server->pushNotify(IM_NTF_FORCEDISCONNECT, packed(disconnect));
    // The clock runs so that the pushed notifies pass through the core; the wait ends at the first
    // disconnect notice.
    withClockRunning([&] { ASSERT_TRUE(runUntil([&] { return noteCount(kMessengerForceDisconnected) == 1; })); });

    // The whole manual logout comes first, then the disconnect notice (without object).
    EXPECT_EQ(noteNames(), (std::vector<std::string>{kMessengerLogout, kMessengerForceDisconnected}));
    EXPECT_TRUE(lastNote(kMessengerForceDisconnected)->isNil());
    // The logout that comes before the notice has already cleared the last login.
    EXPECT_FALSE(env()->hasLastLogined());
}

TEST_F(MessengerDispatchTest, UnknownAnswersChangeNothing) {
    Row message = storedHolloText(holloSession(), "pending");
    messenger->addIntoResentMsgListIfNeed(message);
    // An answer to an unknown command id must neither mark the message nor touch the resend list.
    messenger->responseSuccessForReqParamForRspData(0x01000099, sendRequest(kSeller, idOf(message)), "");
    // Failures of the contact and group calls start neither the resend timer nor the upload timer.
    messenger->responseFailForReqParamForError(IM_REQ_GETCONTACT, "", callError(-2));
    messenger->responseFailForReqParamForError(IM_REQ_GETQVGROUP, "", callError(-2));
    EXPECT_EQ(status(message), 0);
    EXPECT_EQ(resendList().count(), 1u);
    EXPECT_EQ(messenger->resendTimer(), nullptr);
    EXPECT_EQ(messenger->uploadTimer(), nullptr);
}

TEST_F(MessengerDispatchTest, AContactGroupAnswerIsStoredOnlyWhenItsStampIsNew) {
    // Storing 41 first makes an answer with the same stamp count as nothing new.
    BuddyBizHelper::setQVGroupStamp(41);
    ASSERT_EQ(BuddyBizHelper::getQVGroupStamp(), 41);
    CImRspGetQvGroup answer;
    answer.retcode = 0;
    answer.groupStamp = 41;
    // The group id 0x100000001 needs more than 32 bits, which checks that 64-bit ids are stored as
    // they are.
    answer.groups.push_back(SUserGroup{0x100000001LL, 0, "同事"});
    server->setHandler(IM_REQ_GETQVGROUP, [&](const TestIMPacket&) { return std::optional<std::string>(packed(answer)); });
    CImReqGetQvGroup request;
    request.groupStamp = 41;

    // Same stamp: nothing stored, nothing posted.
    net->asyncCallForParamForCallbackForTimeout(IM_REQ_GETQVGROUP, packed(request), messenger, 30);
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_GETQVGROUP));
    // No notice is expected here, so the test waits a fixed 0.3 s.
    runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(rows("QVGroup").empty());
    EXPECT_TRUE(groupNotes.empty());

    // A new stamp: the groups in order, the stamp, one notice.
    answer.groupStamp = 42;
    answer.groups.push_back(SUserGroup{0x7fffffff00000002LL, 0x100000001LL, "朋友 🙂"});
    net->asyncCallForParamForCallbackForTimeout(IM_REQ_GETQVGROUP, packed(request), messenger, 30);
    ASSERT_TRUE(runUntil([&] { return groupNotes.size() == 1; }));
    // The notice is posted without an object.
    EXPECT_TRUE(groupNotes[0].isNil());
    auto first = BuddyBizHelper::getQVGroup(0x100000001ULL);
    auto second = BuddyBizHelper::getQVGroup(0x7fffffff00000002ULL);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->valueForKey("name").stringValue(), "同事");
    EXPECT_EQ(second->valueForKey("name").stringValue(), "朋友 🙂");
    EXPECT_EQ(second->valueForKey("parent").longLongValue(), 0x100000001LL);
    EXPECT_EQ(BuddyBizHelper::getQVGroupStamp(), 42);
    // The stored groups and stamp are saved, leaving nothing pending.
    EXPECT_FALSE(context()->hasChanges());

    // A refusal (return code not 0) or an unreadable answer stores nothing.
    answer.retcode = 1;
    answer.groupStamp = 43;
    // These calls go straight to the answer handler without the server.
    messenger->responseSuccessForReqParamForRspData(IM_REQ_GETQVGROUP, packed(request), packed(answer));
    messenger->responseSuccessForReqParamForRspData(IM_REQ_GETQVGROUP, packed(request), "\x01");
    EXPECT_EQ(BuddyBizHelper::getQVGroupStamp(), 42);
    EXPECT_EQ(groupNotes.size(), 1u);
}

TEST_F(MessengerDispatchTest, ADeleteOfflineSuccessRemovesTheReceiptAndClearsThePreloadFlag) {
    // A receipt with Count and LastTime under the key, plus an unrelated key that must survive the
    // success.
    defaults()->setObjectForKey(Value::dictionary({{"Count", 3}, {"LastTime", 1370000000123LL}}), receiptKey());
    defaults()->setObjectForKey(Value("kept"), "otherKey");
    messenger->setIsPreloadingOfflineMsg(true);
    CImReqDelofflinemsg request;
    request.lastTime = 1370000000;
    request.msgCount = 3;
    net->asyncCallForParamForCallbackForTimeout(IM_REQ_DELOFFLINEMSG, packed(request), messenger, 5);
    ASSERT_TRUE(runUntil([&] { return !messenger->isPreloadingOfflineMsg(); }));
    EXPECT_TRUE(defaults()->objectForKey(receiptKey()).isNil());
    // Only the receipt key is removed from the defaults.
    EXPECT_EQ(defaults()->stringForKey("otherKey"), std::optional<std::string>("kept"));
}

TEST_F(MessengerDispatchTest, AFailedDeleteOfflineIsRepeatedOnceWithALongerTimeOutThenGivenUpClearingThePreload) {
    // The handler returns nullopt, so the server never answers and each call ends by time-out.
    server->setHandler(IM_REQ_DELOFFLINEMSG, [](const TestIMPacket&) { return std::optional<std::string>(); });
    messenger->setIsPreloadingOfflineMsg(true);
    CImReqDelofflinemsg request;
    request.lastTime = 1370000000;
    request.msgCount = 7;
    net->asyncCallForParamForCallbackForTimeout(IM_REQ_DELOFFLINEMSG, packed(request), messenger, 5);

    // Advances the clock in 0.5 s steps until the repeat reaches the server.
    ASSERT_TRUE(advanceUntil([&] { return server->packetsOf(IM_REQ_DELOFFLINEMSG).size() == 2; }, 0.5, 10));
    EXPECT_EQ(Messenger::delOfflineMsgFailCount(), 1);
    EXPECT_TRUE(messenger->isPreloadingOfflineMsg());
    auto packets = server->packetsOf(IM_REQ_DELOFFLINEMSG);
    // The repeat sends exactly the body of the first call.
    EXPECT_EQ(packets[1].body, packets[0].body);
    const double repeatedAt = packets[1].clockTime;
    // The repeat waits 15 s for its answer.
    advanceUntil([] { return false; }, 0.5, 13.5);
    EXPECT_EQ(Messenger::delOfflineMsgFailCount(), 1);
    ASSERT_TRUE(advanceUntil([&] { return Messenger::delOfflineMsgFailCount() == 0; }, 0.5, 5));
    EXPECT_GE(clock->now() - repeatedAt, 15.0);
    advanceUntil([] { return false; }, 1, 30);
    // No third attempt goes out in the next 30 s.
    EXPECT_EQ(server->packetsOf(IM_REQ_DELOFFLINEMSG).size(), 2u);
    // Given up: the batch stays on the server and a later preload may start.
    EXPECT_FALSE(messenger->isPreloadingOfflineMsg());
}

// Setting logIn to false before the base SetUp leaves the core logged out, so calls wait in its
// queue for a login.
class MessengerLoggedOutDispatchTest : public MessengerDispatchTest {
protected:
    void SetUp() override {
        logIn = false;
        MessengerDispatchTest::SetUp();
    }
};

TEST_F(MessengerLoggedOutDispatchTest, AFailedRoomInfoRequestIsSentAgainThreeTimesFiveSecondsApart) {
    ASSERT_FALSE(net->isLoggedIn());
    CMpcsReqGetroominfo request;
    request.roomId = "room-42";
    request.memberTimeFlag = 5;
    const std::string body = packed(request);
    // The first failure of a room-info call starts that room's count at 1 and schedules a re-send.
    messenger->responseFailForReqParamForError(MPCS_REQ_GETROOMINFO, body, callError(-4));
    EXPECT_EQ(messenger->roomInfoRetryCount("room-42"), 1);

    // Each re-send waits in the core's queue for a login until it fails; the next one
    // goes out 5 s after that failure.
    std::vector<double> sentAt, failedAt;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round == 0) {
            // For the first round only, 4.9 s pass with nothing queued, showing the re-send waits
            // the full 5 s.
            advance(4.9);
            EXPECT_EQ(net->offlineCallCount(), 0u);
        }
        // offlineCallCount counts calls waiting for a login, so a count of 1 means the re-send is
        // queued.
        ASSERT_TRUE(advanceUntil([&] { return net->offlineCallCount() == 1; }, 0.1, 6));
        sentAt.push_back(clock->now());
        // The failure (after the 30 s time-out) reaches the client on the main queue.
        const auto counted = [&] { return messenger->roomInfoRetryCount("room-42") == std::min(round + 2, 3); };
        if (round < 2) ASSERT_TRUE(advanceUntil(counted, 0.25, 40));
        failedAt.push_back(clock->now());
    }
    for (int round = 0; round < 2; ++round) {
        // Each re-send must follow the previous failure by about 5 s, with 4.7 to 5.5 allowing for
        // the clock steps.
        EXPECT_GE(sentAt[round + 1] - failedAt[round], 4.7);
        EXPECT_LE(sentAt[round + 1] - failedAt[round], 5.5);
    }
    // After the third re-send failed, nothing more goes out.
    advanceUntil([] { return false; }, 1, 40);
    bool sawAnotherCall = false;
    // Steps the clock one second at a time with a short run of the main loop after each, catching
    // any newly queued call.
    for (int step = 0; step < 30; ++step) {
        advance(1);
        runUntil([] { return false; }, 0.02);
        sawAnotherCall |= net->offlineCallCount() > 0;
    }
    EXPECT_FALSE(sawAnotherCall);
    EXPECT_EQ(messenger->roomInfoRetryCount("room-42"), 3);

    // A new notice of the room starts afresh; other rooms have their own count.
    EXPECT_EQ(messenger->roomInfoRetryCount("room-other"), 0);
    CMpcsNtfMessage notice;
    notice.roomId = "room-42";
    // A message notice for the room resets its count to 0.
    messenger->notifyForParam(MPCS_NTF_MESSAGE, packed(notice));
    EXPECT_EQ(messenger->roomInfoRetryCount("room-42"), 0);
}

}  // namespace
}  // namespace messenger_test
