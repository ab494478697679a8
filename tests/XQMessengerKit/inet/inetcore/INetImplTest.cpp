// The network engine over real loopback sockets, and the queue and wait
// primitives of the core, with a virtual clock.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Tools/LoopbackServers/HTTPServer/LoopbackListener.h"
#include "Tools/LoopbackServers/IMServer/TestIMServer.h"
#include "XQMessengerKit/inet/inetcore/CMscHead.h"
#include "XQMessengerKit/inet/inetcore/INetImpl.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"
#include "XQMessengerKit/inet/inetcore/SafeQueue.h"
#include "XQMessengerKit/inet/inetcore/WaitObject.h"

namespace {

// Exercises the network engine against a loopback IM server and checks the queue and wait
// primitives, with a virtual clock installed so every deadline moves only when a test advances it.
// Each engine test starts the engine over a silent server, connects and registers one socket,
// posts requests, then moves the clock or acts on the server side and reads the receive queue
// while pumping the main run loop. Requests that can no longer be answered come back as made-up
// responses: -2 for a dropped connection or a missed deadline, and -3 for a packet that never
// found a connection. A socket that dies is followed by a single connection-lost marker. The
// primitive tests run a blocking call on a worker thread while the main thread steps the clock.
// isOpen tells whether a descriptor still exists by whether fcntl can read its flags.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Fixture that owns one server and one engine per test; the engine holds at most one registered
// socket at a time, as the retirement test shows.
class EngineTest : public ::testing::Test {
protected:
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;
    TestIMServer server;
    INetImpl engine;

    void SetUp() override {
        // The clock is installed before the engine starts, so every deadline the engine computes
        // is taken from virtual time.
        clock = VirtualClock::install();
        main = NSRunLoop::mainRunLoop();
        // In this mode the server does not answer, so posted requests stay outstanding until the
        // clock, the connection or a test ends them; only the first test switches to Answer.
        server.setMode(TestIMServer::Mode::Silent);
        engine.Start();
    }
    void TearDown() override {
        // The engine is stopped while the virtual clock is still current; only then is the clock
        // cleared, so later tests start from the default clock.
        engine.Stop();
        Clock::setCurrent(nullptr);
    }

    // The next packet of the receive queue (bounded real-time wait).
    SProtoMsgPtr take(double seconds = 10) {
        SProtoMsgPtr msg;
        // GetRecvMsg(0) does not block, so the run loop is pumped until a packet appears; the
        // assignment inside the predicate keeps that packet, and the limit is real run-loop time,
        // not virtual time.
        main->runUntil([&] { return (msg = engine.GetRecvMsg(0)) != nullptr; }, seconds);
        return msg;
    }
    void post(uint32_t seqid, uint32_t timeout, const std::string& body = "x") {
        // Every request uses the same command id and login id, and carries the byte-sum checksum
        // of its body, so the server sees a well-formed packet.
        engine.PostMsg(MSC_TYPE_REQUEST, 0x01000021, seqid, "vovudura_buyer", body, false, false, timeout,
                       BodyChecksum(body));
    }
    int registered() {
        // EXPECT rather than ASSERT, so the descriptor is still returned and the calling test goes
        // on to report its own failures.
        int fd = connectToLoopback(server.port());
        EXPECT_GE(fd, 0);
        EXPECT_TRUE(engine.RegisterFd(fd));
        return fd;
    }
};

TEST_F(EngineTest, RequestsReachTheServerFramedWithTheLoginIdAndAnswersComeBackMatched) {
    server.setMode(TestIMServer::Mode::Answer);
    registered();
    post(7, 5, "hello");
    ASSERT_TRUE(server.waitForPackets(1));
    auto packet = server.packets()[0];
    EXPECT_EQ(packet.seqid, 7u);
    EXPECT_EQ(packet.ext, "vovudura_buyer");
    EXPECT_EQ(packet.body, "hello");

    // In Answer mode the server echoes the body back as a response with the same seqid and a
    // return code of 0.
    auto answer = take();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->cmdtype, MSC_TYPE_RESPONSE);
    EXPECT_EQ(answer->seqid, 7u);
    EXPECT_EQ(answer->rspret, 0);
    EXPECT_EQ(answer->data, "hello");
    // Answered: no longer outstanding, so no made-up -2 follows.
    EXPECT_EQ(engine.outstandingCount(), 0u);
}

TEST_F(EngineTest, RequestTimeOutsAreLimitedToOneToHundredSeconds) {
    registered();
    const struct {
        uint32_t timeout;
        double expected;
    } cases[] = {{0, 1}, {1, 1}, {5, 5}, {100, 100}, {300, 100}};
    uint32_t seqid = 1;
    for (const auto& c : cases) {
        post(seqid, c.timeout);
        auto deadline = engine.outstandingDeadline(seqid);
        ASSERT_TRUE(deadline) << c.timeout;
        // The clock has not moved since the post, so the deadline minus now is exactly the clamped
        // timeout.
        EXPECT_DOUBLE_EQ(*deadline - clock->now(), c.expected) << c.timeout;
        ++seqid;
    }
}

TEST_F(EngineTest, AnOverdueRequestIsAnsweredWithMinusTwoAndTheOthersStay) {
    registered();
    post(1, 0);  // due after 1 s
    post(2, 3);
    // 1.5 s is past request 1's deadline at 1 s but short of request 2's deadline at 3 s.
    clock->advance(1.5);
    auto lost = take();
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->seqid, 1u);
    EXPECT_EQ(lost->rspret, -2);
    EXPECT_EQ(lost->cmdtype, MSC_TYPE_RESPONSE);
    // The scan that answered 1 left 2, which is not due yet.
    EXPECT_EQ(engine.outstandingCount(), 1u);
    EXPECT_TRUE(engine.outstandingDeadline(2));
}

TEST_F(EngineTest, APeerCloseEndsEveryOutstandingRequestAndPostsOneMarker) {
    const int fd = registered();
    post(1, 30);
    post(2, 30);
    ASSERT_TRUE(server.waitForPackets(2));
    server.closeConnections();

    // The two -2 answers may arrive in either order, so they are gathered into a set.
    std::set<uint32_t> lost;
    for (int i = 0; i < 2; ++i) {
        auto msg = take();
        ASSERT_TRUE(msg);
        EXPECT_EQ(msg->rspret, -2);
        EXPECT_EQ(msg->cmdtype, MSC_TYPE_RESPONSE);
        lost.insert(msg->seqid);
    }
    EXPECT_EQ(lost, (std::set<uint32_t>{1, 2}));
    // The marker comes only after every outstanding request has been ended, and nothing is queued
    // after it.
    auto marker = take();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->cmdtype, MSC_TYPE_CONNLOST);
    EXPECT_EQ(marker->rspret, -2);
    EXPECT_EQ(marker->connfd, fd);
    EXPECT_EQ(engine.GetRecvMsg(0), nullptr);
    EXPECT_EQ(engine.registeredCount(), 0u);
}

TEST_F(EngineTest, ACorruptStreamIsTreatedAsALostConnection) {
    registered();
    post(1, 30);
    ASSERT_TRUE(server.waitForPackets(1));
    // A header whose check byte is wrong.
    std::string bad(24, '\0');
    // 0x88 is the start tag. The byte at offset 7 stays zero, so the header check fails.
    bad[0] = char(0x88);
    bad[1] = 6;
    ASSERT_TRUE(server.pushRaw(bad));
    auto lost = take();
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->seqid, 1u);
    EXPECT_EQ(lost->rspret, -2);
    auto marker = take();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->cmdtype, MSC_TYPE_CONNLOST);
}

TEST_F(EngineTest, ANotifyWithTheNumberOfAnOutstandingRequestDoesNotEndIt) {
    registered();
    post(4, 2);
    ASSERT_TRUE(server.waitForPackets(1));
    // A notify that carries seqid 4, the same number as the request still waiting for its answer.
    ASSERT_TRUE(server.pushNotify(IM_NTF_IMMESSAGE, "n", MSC_TYPE_NOTIFY, 4));
    auto notify = take();
    ASSERT_TRUE(notify);
    EXPECT_EQ(notify->cmdtype, MSC_TYPE_NOTIFY);
    EXPECT_TRUE(engine.outstandingDeadline(4));
    // 2.5 s passes the 2 s deadline, so the request that the notify left in place now times out.
    clock->advance(2.5);
    auto lost = take();
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->seqid, 4u);
    EXPECT_EQ(lost->rspret, -2);
}

TEST_F(EngineTest, RegisteringASecondSocketRetiresTheFirstAndEndsItsRequests) {
    const int first = registered();
    post(1, 30);
    ASSERT_TRUE(server.waitForPackets(1));
    const int second = registered();
    EXPECT_EQ(engine.registeredCount(), 1u);
    // The first socket is moved to the closing list rather than closed, so its descriptor number
    // cannot be handed out again while the engine still refers to it.
    EXPECT_EQ(engine.closingCount(), 1u);
    auto lost = take();
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->seqid, 1u);
    EXPECT_EQ(lost->rspret, -2);
    // The peer of the retired socket sees it end at once; the descriptor stays taken.
    EXPECT_TRUE(server.waitForLiveConnections(1));
    EXPECT_TRUE(isOpen(first));
    post(2, 30);
    ASSERT_TRUE(server.waitForPackets(2));
    // The server numbers its connections as it accepts them, so 2 shows the new request went out
    // on the second socket.
    EXPECT_EQ(server.packets()[1].connection, 2u);
    EXPECT_TRUE(isOpen(second));
}

TEST_F(EngineTest, RetiredSocketsAreClosedByTheSweepAfterTenSeconds) {
    const int fd = registered();
    engine.UnRegisterFd(fd);
    // Unregistering only retires the socket; it is closed later by the sweep.
    EXPECT_EQ(engine.closingCount(), 1u);
    // Nothing else is touched: not -1, not a descriptor the engine never held, not twice.
    engine.UnRegisterFd(-1);
    engine.UnRegisterFd(0);
    engine.UnRegisterFd(fd);
    EXPECT_EQ(engine.closingCount(), 1u);
    // Descriptor 0 was never registered, so the engine leaves it open.
    EXPECT_TRUE(isOpen(0));
    EXPECT_TRUE(isOpen(fd));

    // 10.5 s is past the ten-second grace period for retired sockets; runUntil then gives the
    // engine real time to run its sweep.
    clock->advance(10.5);
    EXPECT_TRUE(main->runUntil([&] { return engine.closingCount() == 0; }, 10));
    EXPECT_FALSE(isOpen(fd));
}

TEST_F(EngineTest, PacketsPostedWithoutAConnectionWaitAndAreFlushedOrFailWithMinusThree) {
    post(1, 2, "first");
    post(2, 30, "second");
    // With no registered socket, both posts are held in a pending-send list instead of failing.
    EXPECT_EQ(engine.pendingSendCount(), 2u);

    // 2.5 s expires only the first packet, whose timeout is 2 s; it is answered with -3, and the
    // 30 s packet stays held.
    clock->advance(2.5);
    auto expired = take();
    ASSERT_TRUE(expired);
    EXPECT_EQ(expired->seqid, 1u);
    EXPECT_EQ(expired->rspret, -3);
    EXPECT_EQ(engine.pendingSendCount(), 1u);

    engine.FlushPendingSend();  // no connection yet: it stays
    EXPECT_EQ(engine.pendingSendCount(), 1u);
    registered();
    // Once a socket is registered, the flush sends what is left, in this case just the second
    // packet.
    engine.FlushPendingSend();
    EXPECT_EQ(engine.pendingSendCount(), 0u);
    ASSERT_TRUE(server.waitForPackets(1));
    EXPECT_EQ(server.packets()[0].body, "second");
    EXPECT_EQ(server.packets()[0].seqid, 2u);
}

// Runs the body on a thread while the clock moves in quarter-second steps;
// answers how much clock time the body took.
double clockTimeOf(VirtualClock& clock, const std::function<void()>& body) {
    std::atomic<bool> done{false};
    double start = 0, end = 0;
    // The body runs on a worker thread because it blocks until the virtual clock moves, and only
    // the main thread moves the clock.
    std::thread worker([&] {
        start = clock.now();
        body();
        end = clock.now();
        done = true;
    });
    auto main = NSRunLoop::mainRunLoop();
    while (!done) {
        // The clock moves in quarter-second steps. After each step the main loop runs for up to
        // 0.2 s of real time, giving the worker a chance to wake, so a measured span may overshoot
        // the real timeout by a step or more.
        clock.advance(0.25);
        main->runUntil([&] { return done.load(); }, 0.2);
    }
    worker.join();
    return end - start;
}

TEST(SafeQueueTest, TimedGetFollowsTheClockAndPutWakesTheWaiter) {
    auto clock = VirtualClock::install();
    SafeQueue<int> queue;
    std::shared_ptr<int> item;
    // A timeout of 0 on an empty queue returns false at once.
    EXPECT_FALSE(queue.Get(0, item));

    bool got = true;
    // The timeout is in milliseconds: 1000 is one virtual second, so with quarter-second steps the
    // measured time falls between 1.0 and 2.0.
    const double took = clockTimeOf(*clock, [&] { got = queue.Get(1000, item); });
    EXPECT_FALSE(got);
    EXPECT_GE(took, 1.0);
    EXPECT_LT(took, 2.0);

    std::atomic<int> result{-1};
    std::thread taker([&] {
        std::shared_ptr<int> value;
        // The value 2 means the item arrived intact; 3 means the wait failed or brought the wrong
        // value.
        result = queue.Get(1000, value) && value && *value == 7 ? 2 : 3;
    });
    // Whether Put comes before or after the taker starts waiting, the item is there for it, so the
    // result does not depend on thread timing.
    queue.Put(std::make_shared<int>(7));
    taker.join();
    EXPECT_EQ(result.load(), 2);

    queue.Put(std::make_shared<int>(1));
    queue.Put(std::make_shared<int>(2));
    // PutFront jumps ahead of the two items already queued, so they come out as 0, 1, 2.
    queue.PutFront(std::make_shared<int>(0));
    EXPECT_EQ(queue.Size(), 3u);
    for (int expected : {0, 1, 2}) {
        // The overload without a timeout takes the next item; the queue holds three, so none of
        // these calls waits.
        ASSERT_TRUE(queue.Get(item));
        EXPECT_EQ(*item, expected);
    }
    Clock::setCurrent(nullptr);
}

TEST(WaitObjectTest, ASignalBeforeTheWaitEndsItAndTheTimeOutFollowsTheClock) {
    auto clock = VirtualClock::install();
    WaitObject early;
    early.Signal();
    // A signal given before the wait is kept, so the wait returns 0 without the clock moving.
    EXPECT_EQ(early.TimedWait(500), 0);

    WaitObject late;
    int result = -1;
    // 500 ms is half a virtual second; nothing signals this object, so the wait ends by timing
    // out.
    const double took = clockTimeOf(*clock, [&] { result = late.TimedWait(500); });
    EXPECT_EQ(result, WaitObject::kTimedOut);
    EXPECT_GE(took, 0.5);
    EXPECT_LT(took, 1.0);
    Clock::setCurrent(nullptr);
}

}  // namespace
