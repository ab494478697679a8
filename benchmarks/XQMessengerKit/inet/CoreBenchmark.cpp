// Request/response pairs through the whole messaging core (call layer, engine,
// dispatcher and response threads, main-queue delivery) to the loopback test
// server on one connection: one call at a time (round trip) and all at once
// (throughput). Each run sends 10,000 pairs of 100-byte bodies, encrypted both ways.
// The round trip is measured beside a bare TCP echo of the same bodies on loopback:
// the floor that the socket layer alone sets.
#include <benchmark/benchmark.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "PeerRatio.h"
#include "Tools/LoopbackServers/HTTPServer/LoopbackListener.h"

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LoopbackServers/IMServer/TestIMServer.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"

namespace {

// The number of pairs sent per iteration. The calls_per_s rates multiply it by the number of
// iterations.
constexpr int kPairs = 10000;

// Counts callback results. Each benchmark shares one counter across all its calls and waits on
// these counts from the main run loop.
struct Counter : AsyncCallbackBase {
    int answered = 0;
    int failed = 0;
    void responseSuccessForReqParamForRspData(uint32_t, const std::string&, const std::string&) override {
        ++answered;
    }
    void responseFailForReqParamForError(uint32_t, const std::string&, const std::shared_ptr<NSError>&) override {
        ++failed;
    }
};

// A logged-in core on its own engine, talking to a loopback server.
struct LoggedInCore {
    // Declared first, so the home outlives the server and the core during destruction.
    TemporaryHome home;
    TestIMServer server;
    // Each core has an engine of its own, not a shared one.
    std::shared_ptr<IosNet> net = std::make_shared<IosNet>(std::make_shared<INetImpl>());
    // runUntil drives this loop, and the login notification and the call answers arrive through
    // it.
    std::shared_ptr<NSRunLoop> main = NSRunLoop::mainRunLoop();
    bool ok = false;

    LoggedInCore() {
        // The observer is registered before login starts, so the success notification cannot
        // arrive unseen. It is removed before the constructor returns, so the lambda never
        // outlives the local loggedIn it writes.
        bool loggedIn = false;
        auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            kIOSNetNotificationLoginSuccess, Value(), [&](const auto&) { loggedIn = true; });
        net->setDevtype(5);
        net->setHealthcheckperiod(10);
        net->setCliVersion("1.1.1_IPHONE_QD");
        net->initNet(1);
        // The server list holds only the loopback server's address.
        net->startLoginWithLoginIdWithPwWithPwTypeWithLastSrvWithCheckcodeWithAuthCodeUrlWithUUID(
            "vovudura_buyer", std::string("token"), 3, std::vector<std::string>{server.address()}, std::nullopt,
            std::nullopt, std::string("bench-client"));
        // ok records whether loggedIn became true within runUntil's limit of 10. Both core
        // benchmarks skip with an error when ok is false.
        ok = main->runUntil([&] { return loggedIn; }, 10);
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    }
    ~LoggedInCore() { net->shutdown(); }
};

// The same 100-byte body of 'm' goes to the core and to the bare echo.
const std::string kBody(100, 'm');

// One call in flight at a time: each call waits for its own answer before the next is sent.
void BM_CoreRoundTrip(benchmark::State& state) {
    LoggedInCore core;
    if (!core.ok) {
        state.SkipWithError("no login");
        return;
    }
    auto counter = std::make_shared<Counter>();
    std::vector<double> rtts;
    rtts.reserve(kPairs);
    for (auto _ : state) {
        // Reset each iteration, because the wait condition answered == i + 1 counts this
        // iteration's answers only.
        counter->answered = 0;
        rtts.clear();
        for (int i = 0; i < kPairs; ++i) {
            // Each sample runs from just before the send until the run loop sees the answer, in
            // microseconds.
            const auto start = std::chrono::steady_clock::now();
            core.net->asyncCallForParamForCallbackForTimeout(IM_REQ_SENDIMMESSAGE, kBody, counter, 5);
            core.main->runUntil([&] { return counter->answered == i + 1; }, 10);
            rtts.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    // The samples are sorted for percentiles. With one iteration there are 10,000 samples: the
    // median is index 5000 and p99 is index 9900.
    std::sort(rtts.begin(), rtts.end());
    state.counters["median_rtt_us"] = rtts.empty() ? 0 : rtts[rtts.size() / 2];
    state.counters["p99_rtt_us"] = rtts.empty() ? 0 : rtts[rtts.size() * 99 / 100];
    // kIsRate divides by the measured time. Under UseRealTime this gives calls per wall-clock
    // second.
    state.counters["calls_per_s"] =
        benchmark::Counter(double(kPairs) * double(state.iterations()), benchmark::Counter::kIsRate);
    // failed is never reset, so it totals all iterations.
    state.counters["failed"] = counter->failed;
}

// All 10,000 calls are queued before the run loop turns. Each uses a 60 timeout, so a queued call
// outlasts the backlog ahead of it.
void BM_CoreThroughput(benchmark::State& state) {
    LoggedInCore core;
    if (!core.ok) {
        state.SkipWithError("no login");
        return;
    }
    auto counter = std::make_shared<Counter>();
    for (auto _ : state) {
        counter->answered = 0;
        for (int i = 0; i < kPairs; ++i)
            core.net->asyncCallForParamForCallbackForTimeout(IM_REQ_SENDIMMESSAGE, kBody, counter, 60);
        // The wait ends once every call has either answered or failed, or at the limit of 60.
        core.main->runUntil([&] { return counter->answered + counter->failed >= kPairs; }, 60);
    }
    state.counters["calls_per_s"] =
        benchmark::Counter(double(kPairs) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["failed"] = counter->failed;
}

// A thread that sends back what it reads on one loopback connection, and the client end.
struct TcpEcho {
    // Left at -1 when the connect fails. BM_TcpEchoRoundTrip checks this.
    int client = -1;
    std::thread thread;

    TcpEcho() {
        uint16_t port = 0;
        // port starts at 0, and the connect below uses it, so listenOnLoopback fills it in.
        int listener = listenOnLoopback(1, port, "echo");
        thread = std::thread([listener] {
            // Only one connection is accepted; the listener is closed right after.
            int peer = ::accept(listener, nullptr, nullptr);
            ::close(listener);
            if (peer < 0) return;
            int one = 1;
            ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            char buffer[4096];
            // Everything read is written back, continuing after partial writes. The loop ends when
            // read returns 0 or fails, as it does after the client's shutdown.
            for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;)
                for (ssize_t sent = 0; sent < n;) {
                    ssize_t w = ::write(peer, buffer + sent, size_t(n - sent));
                    if (w <= 0) break;
                    sent += w;
                }
            ::close(peer);
        });
        // The listener already listens, so the connect can complete before the thread reaches
        // accept.
        client = connectToLoopback(port);
        int one = 1;
        if (client >= 0) ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~TcpEcho() {
        // Shutting the socket down ends the echo thread's read loop, so join can return.
        if (client >= 0) ::shutdown(client, SHUT_RDWR), ::close(client);
        thread.join();
    }
    // Sends the bytes and reads as many back.
    bool roundTrip(const std::string& bytes) {
        // A short write counts as a failure.
        if (::write(client, bytes.data(), bytes.size()) != ssize_t(bytes.size())) return false;
        char buffer[4096];
        for (size_t got = 0; got < bytes.size();) {
            // Reads are capped at the bytes still due, so the loop stops at exactly the size that
            // was sent.
            ssize_t n = ::read(client, buffer, std::min(sizeof buffer, bytes.size() - got));
            if (n <= 0) return false;
            got += size_t(n);
        }
        return true;
    }
};

// The floor: the same 10,000 bodies through sockets alone, with no framing, encryption or threads
// of the core.
void BM_TcpEchoRoundTrip(benchmark::State& state) {
    TcpEcho echo;
    if (echo.client < 0) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i)
            if (!echo.roundTrip(kBody)) {
                state.SkipWithError("echo failed");
                return;
            }
    state.counters["calls_per_s"] =
        benchmark::Counter(double(kPairs) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Real time, because the core's work runs on other threads. One iteration already holds 10,000
// pairs.
BENCHMARK(BM_CoreRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreThroughput)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TcpEchoRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The core's round trip may take at most twice as long as the bare echo.
QD_PEER_RATIO("10,000 messaging round trips (100 B)", "BM_CoreRoundTrip", "bare TCP echo", "BM_TcpEchoRoundTrip", 2.0);

}  // namespace
