// Peers that misbehave on purpose: an allot server that answers a byte at a time, a
// core stopped in the middle of a lookup, and a flood of large compressed notifies
// while the main thread asks the core for its state.
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "IMCoreTestSupport.h"
#include "XQMessengerKit/inet/inetcore/CPackData.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"

namespace {

using HostilePeerTest = IMCoreTest;

// One byte every two seconds keeps the "no progress" time-out from ever expiring; the
// lookup gives up three seconds after it began all the same.
TEST_F(HostilePeerTest, AnAllotServerThatDripsIsGivenUpAtItsDeadline) {
    // The fallback lookup is refused at once, so the attempt ends with the first lookup.
    Configuration::setOverride("hosts.messagingLookup", Value("127.0.0.1"));
    Configuration::setOverride("messaging.allotPort", Value(int64_t(refusedPort())));
    auto drip = std::make_shared<TestDrip>();
    server->setAllotAnswer(TestHTTPResponse::text(server->address() + std::string(100, ' ')).drippedBy(drip));
    net->initNet(1);
    startLogin(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return server->allotRequestCount() == 1; }));
    for (size_t sent = 1; sent <= 2; ++sent) {
        drip->release(1);
        ASSERT_TRUE(drip->waitForSent(sent));
        HTTPEngine::shared().sync();
        if (sent == 1) advance(2.0);
    }
    EXPECT_FALSE(net->nextLoginAttemptTime().has_value()) << "still looking up at two seconds";
    advance(1.0);
    // Given up at 3.0 s: a quick failed attempt backs off 3 s from there.
    ASSERT_TRUE(runUntil([&] { return net->nextLoginAttemptTime().has_value(); }));
    EXPECT_DOUBLE_EQ(*net->nextLoginAttemptTime(), 6.0);
    EXPECT_EQ(noteCount(kIOSNetNotificationLoginIng), 1u);
}

// Stopping the core while the allot server holds its answer returns at once, without
// the server letting go and without moving the clock, and no "logging in" notice
// follows.
TEST_F(HostilePeerTest, ShutdownCancelsALookupUnderWayAtOnce) {
    server->setAllotAnswer(TestHTTPResponse::stall());
    net->initNet(1);
    startLogin(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return server->allotRequestCount() == 1 && noteCount(kIOSNetNotificationLoginIng) == 1; }));
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        net->shutdown();
        done = true;
    });
    const bool returned = runUntil([&] { return done.load(); }, 5);
    if (!returned) server->allotServer().releaseStalled();  // let the test end
    stopper.join();
    EXPECT_TRUE(returned) << "shutdown waited for the allot server";
    main->runUntilIdle();
    EXPECT_EQ(noteCount(kIOSNetNotificationLoginIng), 1u);
    EXPECT_FALSE(net->isLoginThreadExist());
}

// Notifies whose bodies inflate to the full per-body cap are opened by the notify
// thread without the core's lock: calls into the core do not wait for them. The first
// body is held open until the calls have answered.
TEST_F(HostilePeerTest, TheMainThreadIsNotHeldUpByAFloodOfLargeCompressedNotifies) {
    logIn();
    constexpr size_t kNotifies = 8;
    const std::string body(kMaxUncompressedLength, 'n');
    OutgoingBody out = PrepareOutgoingBody(body, server->loginAnswer().sessionKey);
    ASSERT_TRUE(out.compress && out.encrypt);
    const std::string packet = AssemblePacket(MSC_TYPE_NOTIFY, IM_NTF_IMMESSAGE, 0, "", out.data, out.encrypt,
                                              out.compress, out.checksum);
    ASSERT_FALSE(packet.empty());

    std::promise<void> opening;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> first{true};
    SetIncomingBodyOpeningObserver([&] {
        if (!first.exchange(false)) return;
        opening.set_value();
        released.wait();
    });
    std::thread flood([&] {
        for (size_t i = 0; i < kNotifies; ++i) server->pushRaw(packet);
    });
    const bool held = opening.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    bool answered = false;
    if (held) {
        auto calls = std::async(std::launch::async, [&] {
            (void)net->pendingCallCount();
            (void)net->isLoggedIn();
            (void)net->nextLoginAttemptTime();
        });
        answered = calls.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        release.set_value();
        calls.wait();
    } else {
        release.set_value();
    }
    flood.join();
    EXPECT_TRUE(held) << "no body was opened";
    EXPECT_TRUE(answered) << "a call into the core waited for a body being opened";

    size_t delivered = 0;
    EXPECT_TRUE(runUntil([&] {
        delivered += recorder->count("notify");
        for (const auto& e : recorder->events) EXPECT_EQ(e.data.size(), body.size());
        recorder->events.clear();
        return delivered == kNotifies;
    }, 120));
    EXPECT_EQ(delivered, kNotifies);
    SetIncomingBodyOpeningObserver(nullptr);
}

}  // namespace
