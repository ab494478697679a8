// Request/response pairs through the whole messaging core (call layer, engine,
// dispatcher and response threads, main-queue delivery) to the loopback test
// server on one connection: one call at a time (round trip) and all at once
// (throughput). Each run sends 10,000 pairs of 100-byte bodies, encrypted both ways.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LoopbackServers/IMServer/TestIMServer.h"
#include "XQMessengerKit/inet/IosNet.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"

namespace {

constexpr int kPairs = 10000;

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
    TemporaryHome home;
    TestIMServer server;
    std::shared_ptr<IosNet> net = std::make_shared<IosNet>(std::make_shared<INetImpl>());
    std::shared_ptr<NSRunLoop> main = NSRunLoop::mainRunLoop();
    bool ok = false;

    LoggedInCore() {
        bool loggedIn = false;
        auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            kIOSNetNotificationLoginSuccess, Value(), [&](const auto&) { loggedIn = true; });
        net->setDevtype(5);
        net->setHealthcheckperiod(10);
        net->setCliVersion("1.1.1_IPHONE_QD");
        net->initNet(1);
        net->startLoginWithLoginIdWithPwWithPwTypeWithLastSrvWithCheckcodeWithAuthCodeUrlWithUUID(
            "vovudura_buyer", std::string("token"), 3, std::vector<std::string>{server.address()}, std::nullopt,
            std::nullopt, std::string("bench-client"));
        ok = main->runUntil([&] { return loggedIn; }, 10);
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    }
    ~LoggedInCore() { net->shutdown(); }
};

const std::string kBody(100, 'm');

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
        counter->answered = 0;
        rtts.clear();
        for (int i = 0; i < kPairs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            core.net->asyncCallForParamForCallbackForTimeout(IM_REQ_SENDIMMESSAGE, kBody, counter, 5);
            core.main->runUntil([&] { return counter->answered == i + 1; }, 10);
            rtts.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(rtts.begin(), rtts.end());
    state.counters["median_rtt_us"] = rtts.empty() ? 0 : rtts[rtts.size() / 2];
    state.counters["p99_rtt_us"] = rtts.empty() ? 0 : rtts[rtts.size() * 99 / 100];
    state.counters["calls_per_s"] =
        benchmark::Counter(double(kPairs) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["failed"] = counter->failed;
}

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
        core.main->runUntil([&] { return counter->answered + counter->failed >= kPairs; }, 60);
    }
    state.counters["calls_per_s"] =
        benchmark::Counter(double(kPairs) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["failed"] = counter->failed;
}

BENCHMARK(BM_CoreRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CoreThroughput)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
