// The call layer and the service threads of the messaging core over real
// loopback sockets: sequence ids, the three kinds of call, the offline call queue,
// cancelling, time-outs, lost connections and the delivery of notifies.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "IMCoreTestSupport.h"
#include "XQMessengerKit/inet/inetcore/CMscHead.h"
#include "XQMessengerKit/inet/inetcore/INetException.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

namespace {

// The ordinary call command used by every test below.
constexpr uint32_t kSend = IM_REQ_SENDIMMESSAGE;

// Runs a synchronous call on a thread of its own; outcome() waits (bounded) for
// the answer or the exception's text.
class SyncCaller {
public:
    // The thread captures the shared State, not this, so it can still write its result after the
    // caller has been destroyed and the thread detached.
    SyncCaller(std::shared_ptr<IosNet> net, uint32_t cmdid, std::string body, uint32_t timeout)
        : state_(std::make_shared<State>()) {
        thread_ = std::thread([state = state_, net, cmdid, body, timeout] {
            std::string result;
            try {
                // The result is a single string, "answer:" plus the unpadded reply or "failure:"
                // plus the exception text, so tests compare one value. Only INetException is
                // caught.
                result = "answer:" + unpadded(net->syncCallForParamForTimeout(cmdid, body, timeout));
            } catch (const INetException& e) {
                result = std::string("failure:") + e.what();
            }
            // result and done are set together under the mutex, so done() never reports true
            // before result is written.
            std::lock_guard lock(state->mutex);
            state->result = result;
            state->done = true;
        });
    }
    // A detached thread still holds a reference to State, so its late write goes to memory that is
    // still alive.
    ~SyncCaller() {
        // A call that never ended is left to the core's shutdown.
        if (done()) thread_.join();
        else thread_.detach();
    }
    bool done() const {
        std::lock_guard lock(state_->mutex);
        return state_->done;
    }
    std::string outcome() {
        // Runs the main loop while waiting, so anything the core posts to the main thread is
        // handled. After 10 s it returns "still waiting" instead of failing.
        if (!NSRunLoop::mainRunLoop()->runUntil([&] { return done(); }, 10)) return "still waiting";
        std::lock_guard lock(state_->mutex);
        return state_->result;
    }

private:
    struct State {
        std::mutex mutex;
        bool done = false;
        std::string result;
    };
    std::shared_ptr<State> state_;
    std::thread thread_;
};

using IosNetCallTest = IMCoreTest;

// The login uses seqid 1 for the version check and 2 for the login itself, so the first call gets
// 3. The notify call takes 4 without returning it, and the second call gets 5.
TEST_F(IosNetCallTest, SequenceIdsCountFromOneAndANotifyCallUsesOneUp) {
    logIn();
    const uint32_t first = net->asyncCallForParamForCallbackForTimeout(kSend, "one", recorder, 5);
    net->notifyCallForParam(IM_REQ_DELOFFLINEMSG, "fire");
    const uint32_t second = net->asyncCallForParamForCallbackForTimeout(kSend, "two", recorder, 5);
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(second, 5u);
    ASSERT_TRUE(runUntil([&] { return recorder->count("success") == 2; }));

    auto packets = server->packets();
    ASSERT_EQ(packets.size(), 5u);
    const uint32_t cmdids[] = {IM_REQ_CHECKVERSION, IM_REQ_LOGIN, kSend, IM_REQ_DELOFFLINEMSG, kSend};
    for (uint32_t i = 0; i < 5; ++i) {
        // Sequence ids are consecutive: none is skipped or reused across the three kinds of call.
        EXPECT_EQ(packets[i].seqid, i + 1);
        EXPECT_EQ(packets[i].cmdid, cmdids[i]);
        EXPECT_EQ(packets[i].msgtype, MSC_TYPE_REQUEST);
        EXPECT_EQ(packets[i].ext, "vovudura_buyer");
        EXPECT_TRUE(packets[i].opened);
    }
    // The version check goes out plain; everything after it is encrypted.
    EXPECT_FALSE(packets[0].encrypt);
    EXPECT_TRUE(packets[1].encrypt);
    EXPECT_TRUE(packets[2].encrypt);

    // The echoing server answers each call with its own body, on the main thread.
    EXPECT_EQ(recorder->events[0].request, "one");
    EXPECT_EQ(recorder->events[0].data, "one");
    EXPECT_EQ(recorder->events[1].data, "two");
    EXPECT_TRUE(recorder->events[0].onMainThread);
}

TEST_F(IosNetCallTest, ALongBodyGoesOutCompressedAndTheCallbackGetsTheBodyAsGiven) {
    logIn();
    std::string body(300, 'a');
    // The body cycles through 'a' to 'g', for example position 8 gives 'b'. The recorder compares
    // it after unpadded() strips the zero fill.
    for (size_t i = 0; i < body.size(); ++i) body[i] = char('a' + i % 7);
    net->asyncCallForParamForCallbackForTimeout(kSend, body, recorder, 5);
    ASSERT_TRUE(runUntil([&] { return recorder->count("success") == 1; }));
    auto sent = server->packetsOf(kSend);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].compress);
    EXPECT_EQ(unpadded(sent[0].body), body);
    EXPECT_EQ(recorder->events[0].request, body);
    EXPECT_EQ(recorder->events[0].data, body);
}

TEST_F(IosNetCallTest, CallsMadeWhileLoggedOutWaitTwentyOneAtMostAndGoOutInOrderAfterLogin) {
    net->initNet(1);
    std::vector<uint32_t> ids;
    // Twenty-two calls are made while logged out: the first 21 are queued and the last one,
    // "call21", is refused.
    for (int i = 0; i < 22; ++i)
        ids.push_back(net->asyncCallForParamForCallbackForTimeout(kSend, "call" + std::to_string(i), recorder, 60));
    // The 22nd fails at once with -1, on the main queue.
    ASSERT_TRUE(runUntil([&] { return recorder->events.size() == 1; }));
    EXPECT_EQ(recorder->events[0].kind, "fail");
    EXPECT_EQ(recorder->events[0].code, -1);
    EXPECT_EQ(recorder->events[0].domain, "");
    EXPECT_EQ(recorder->events[0].request, "call21");
    EXPECT_TRUE(recorder->events[0].onMainThread);
    EXPECT_EQ(net->offlineCallCount(), 21u);

    // A queued call withdrawn before the login never calls back; the others keep their order.
    net->cancelAsyncCall(ids[4]);
    // The queue drops from 21 to 20 when one queued call is withdrawn.
    EXPECT_EQ(net->offlineCallCount(), 20u);
    // A notify call made while logged out sends nothing.
    net->notifyCallForParam(IM_REQ_DELOFFLINEMSG, "dropped");

    startLogin(std::vector<std::string>{server->address()});
    // 21 queued calls minus the withdrawn one make 20 answers, compared below in the order the
    // calls were made.
    ASSERT_TRUE(runUntil([&] { return recorder->count("success") == 20; }));
    std::vector<std::string> answered;
    for (const auto& e : recorder->events)
        if (e.kind == "success") answered.push_back(e.data);
    std::vector<std::string> expected;
    for (int i = 0; i < 21; ++i)
        if (i != 4) expected.push_back("call" + std::to_string(i));
    EXPECT_EQ(answered, expected);
    EXPECT_EQ(net->offlineCallCount(), 0u);
    EXPECT_TRUE(server->packetsOf(IM_REQ_DELOFFLINEMSG).empty());
    // Made again after the login: new sequence ids after those of the login.
    auto sent = server->packetsOf(kSend);
    ASSERT_EQ(sent.size(), 20u);
    // ids[21] belongs to the refused call. Sent seqids lie above it, so queued calls take new ids
    // when they go out.
    EXPECT_GT(sent[0].seqid, ids[21]);
}

TEST_F(IosNetCallTest, ACallWaitingTooLongForALoginFailsWithMinusFour) {
    net->initNet(1);
    net->asyncCallForParamForCallbackForTimeout(kSend, "late", recorder, 5);
    // The time-out thread looks every 2 s: the call ends at the first look after its 5 s.
    ASSERT_TRUE(advanceUntil([&] { return recorder->events.size() == 1; }, 0.5, 10));
    // More than 5 because of the call's own deadline, and at most 10 because that is
    // advanceUntil's limit.
    EXPECT_GT(clock->now(), 5.0);
    EXPECT_LE(clock->now(), 10.0);
    EXPECT_EQ(recorder->events[0].kind, "fail");
    EXPECT_EQ(recorder->events[0].code, -4);
    EXPECT_EQ(recorder->events[0].request, "late");
    EXPECT_EQ(net->offlineCallCount(), 0u);
}

TEST_F(IosNetCallTest, ACallAnsweredButNotYetDeliveredCanStillBeWithdrawn) {
    logIn();
    const uint32_t seqid = net->asyncCallForParamForCallbackForTimeout(kSend, "withdrawn", recorder, 5);
    ASSERT_TRUE(server->waitForPackets(1, kSend));
    // The main loop is not run meanwhile: the answer waits there for delivery.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (net->pendingCallCount() != 0 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    ASSERT_EQ(net->pendingCallCount(), 0u);
    // Withdrawn after the answer arrived but before the main loop delivered it.
    net->cancelAsyncCall(seqid);
    net->asyncCallForParamForCallbackForTimeout(kSend, "kept", recorder, 5);
    ASSERT_TRUE(runUntil([&] { return recorder->events.size() == 1; }));
    // Drains anything else queued for the main thread, so a late "withdrawn" callback would show
    // up as a second event.
    main->runUntilIdle();
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].data, "kept");
}

TEST_F(IosNetCallTest, ASynchronousCallWithoutAnswerTimesOut) {
    logIn();
    // In Silent mode the server takes requests but never answers, so only the time-out can end the
    // call.
    server->setMode(TestIMServer::Mode::Silent);
    SyncCaller caller(net, kSend, "nobody answers", 5);
    ASSERT_TRUE(server->waitForPackets(1, kSend));
    // Moves the virtual clock to the call's 5 s deadline. The expected text below includes the
    // trailing space the core puts in it.
    advance(5);
    ASSERT_TRUE(runUntil([&] { return caller.done(); }));
    EXPECT_EQ(caller.outcome(), "failure:call timeouted ");
    EXPECT_EQ(net->pendingCallCount(), 0u);
}

TEST_F(IosNetCallTest, ASynchronousCallEndsWithItsOwnAnswerOrWithTheLostConnection) {
    logIn();
    {
        // Two calls with different commands are outstanding at once, and each ends with the reply
        // to its own body.
        SyncCaller one(net, kSend, "first", 5);
        SyncCaller two(net, IM_REQ_GETCONTACT, "second", 5);
        EXPECT_EQ(one.outcome(), "answer:first");
        EXPECT_EQ(two.outcome(), "answer:second");
    }
    server->setMode(TestIMServer::Mode::Silent);
    SyncCaller lost(net, kSend, "cut off", 5);
    // Two kSend packets: "first" from above and "cut off".
    ASSERT_TRUE(server->waitForPackets(2, kSend));
    server->closeConnections();
    EXPECT_EQ(lost.outcome(), "failure:connlost or connfailed rspret not 0");
}

TEST_F(IosNetCallTest, APeerCloseEndsOutstandingCallsWithMinusTwoAndStartsAReLogin) {
    logIn();
    // Silence keeps both calls outstanding. Answer mode is restored before the close so the
    // re-login that follows is answered.
    server->setMode(TestIMServer::Mode::Silent);
    net->asyncCallForParamForCallbackForTimeout(kSend, "a", recorder, 30);
    net->asyncCallForParamForCallbackForTimeout(kSend, "b", recorder, 30);
    ASSERT_TRUE(server->waitForPackets(2, kSend));
    server->setMode(TestIMServer::Mode::Answer);
    server->closeConnections();
    ASSERT_TRUE(runUntil([&] { return recorder->count("fail") == 2; }));
    for (const auto& e : recorder->events) EXPECT_EQ(e.code, -2);
    // The one lost-connection marker makes the login start again, once.
    ASSERT_TRUE(runUntil([&] { return noteCount(kIOSNetNotificationReLoginSuccess) == 1; }));
    // Two "logging in" notices, one for the first login and one for the re-login, matching two
    // connections to the server.
    EXPECT_EQ(noteCount(kIOSNetNotificationLoginIng), 2u);
    EXPECT_EQ(server->connectionCount(), 2u);
}

TEST_F(IosNetCallTest, NotifiesBeforeTheLoginWaitAndArriveInOrderWithTheLoginKey) {
    auto gate = std::make_shared<TestGate>();
    // The login answer waits on the gate with three notifies queued behind it.
    server->holdLoginAnswer({{IM_NTF_IMMESSAGE, "first"}, {IM_NTF_STATUS, "second"}, {IM_NTF_IMMESSAGE, "third"}},
                            gate);
    std::vector<size_t> loginAnswersSeen;
    // Records how many login answers the server had sent at each notify. The expected all-ones
    // result shows that no notify arrived before the login answer.
    recorder->onNotify = [&](const CoreRecorder::Event&) { loginAnswersSeen.push_back(server->loginAnswerCount()); };
    net->initNet(1);
    startLogin(std::vector<std::string>{server->address()});
    ASSERT_TRUE(server->waitForPackets(1, IM_REQ_LOGIN));
    main->runUntilIdle();
    EXPECT_EQ(recorder->count("notify"), 0u);
    gate->open();
    ASSERT_TRUE(runUntil([&] { return recorder->count("notify") == 3; }));
    std::vector<std::string> bodies;
    for (const auto& e : recorder->events) bodies.push_back(e.data);
    EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(recorder->events[1].cmdid, IM_NTF_STATUS);
    EXPECT_TRUE(recorder->events[0].onMainThread);
    EXPECT_EQ(loginAnswersSeen, (std::vector<size_t>{1, 1, 1}));
}

TEST_F(IosNetCallTest, ACommandWithTheNotifyBitIsANotifyWhateverItsTypeSays) {
    logIn();
    // Pushed with the response type: the command's notify bit alone makes it a notify.
    ASSERT_TRUE(server->pushNotify(IM_NTF_OPERATIONTIP, "tip", MSC_TYPE_RESPONSE, 77));
    ASSERT_TRUE(server->pushNotify(IM_NTF_IMMESSAGE, std::string(400, 'm')));
    ASSERT_TRUE(runUntil([&] { return recorder->count("notify") == 2; }));
    EXPECT_EQ(recorder->events[0].cmdid, IM_NTF_OPERATIONTIP);
    EXPECT_EQ(recorder->events[0].data, "tip");
    // Compressed and encrypted by the server, opened by the notify thread.
    EXPECT_EQ(recorder->events[1].data, std::string(400, 'm'));
}

TEST_F(IosNetCallTest, AForcedDisconnectOfThisClientIsDroppedAndOfAnotherDeliveredWithTheLossIgnored) {
    logIn();
    // Builds a forced-disconnect body for clientId. "client-uuid-1" matches the UUID passed by
    // startLogin, so that one names this client.
    auto notice = [](const std::string& clientId) {
        CImNtfForcedisconnect n;
        n.fdValue1 = 1;
        n.clientId = clientId;
        std::string body;
        n.packBody(body);
        return body;
    };
    ASSERT_TRUE(server->pushNotify(IM_NTF_FORCEDISCONNECT, notice("client-uuid-1")));
    ASSERT_TRUE(server->pushNotify(IM_NTF_STATUS, "after own"));
    // Only the status notify arrives, so the forced disconnect aimed at this client was dropped.
    ASSERT_TRUE(runUntil([&] { return recorder->count("notify") == 1; }));
    EXPECT_EQ(recorder->events[0].cmdid, IM_NTF_STATUS);

    ASSERT_TRUE(server->pushNotify(IM_NTF_FORCEDISCONNECT, notice("another-client")));
    ASSERT_TRUE(runUntil([&] { return recorder->count("notify") == 2; }));
    EXPECT_EQ(recorder->events[1].cmdid, IM_NTF_FORCEDISCONNECT);

    // The marker of the loss that follows is ignored: only the silence rule notices it,
    // after 30 s, and the login starts again then.
    server->closeConnections();
    // Steps of 1 s, up to 40 s, give the 30 s silence rule time to act.
    ASSERT_TRUE(advanceUntil([&] { return noteCount(kIOSNetNotificationReLoginSuccess) == 1; }, 1, 40));
    auto again = server->packetsOf(IM_REQ_CHECKVERSION);
    ASSERT_EQ(again.size(), 2u);
    // The second version check marks the re-login. Its clock time past 30 shows the re-login came
    // from the silence rule and not from the close.
    EXPECT_GT(again[1].clockTime, 30.0);
}

}  // namespace
