// Requests per second against the loopback test server: many small requests in
// parallel through a network queue, and one large download into memory.
#include <benchmark/benchmark.h>

#include "Platform/Network/HTTPRequest.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace {

TestHTTPServer& server() {
    static TestHTTPServer s;
    static bool routed = [] {
        s.route("/small", [](auto&) { return TestHTTPResponse::json(R"({"ret":["SUCCESS::ok"],"data":{"n":1}})"); });
        static const std::string large(32u << 20, 'L');
        s.route("/large", [](auto&) { return TestHTTPResponse::bytes(large); });
        return true;
    }();
    (void)routed;
    return s;
}

void BM_SmallRequestsInParallel(benchmark::State& state) {
    const int perBatch = 256;
    auto main = NSRunLoop::mainRunLoop();
    auto url = NSURL::URLWithString(server().url("/small"));
    auto queue = NetworkQueue::queue();
    queue->setMaxConcurrentOperationCount(int(state.range(0)));
    queue->setShouldCancelAllRequestsOnFailure(false);
    queue->go();
    for (auto _ : state) {
        int done = 0, failed = 0;
        for (int i = 0; i < perBatch; ++i) {
            auto r = HTTPRequest::requestWithURL(url);
            r->setCompletionBlock([&] { ++done; });
            r->setFailedBlock([&] { ++failed; });
            queue->addOperation(r);
        }
        main->runUntil([&] { return done + failed == perBatch; }, 60);
        if (failed) state.SkipWithError("requests failed");
    }
    state.SetItemsProcessed(state.iterations() * perBatch);
    state.counters["concurrent"] = double(state.range(0));
}
BENCHMARK(BM_SmallRequestsInParallel)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargeDownload(benchmark::State& state) {
    auto main = NSRunLoop::mainRunLoop();
    auto url = NSURL::URLWithString(server().url("/large"));
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = HTTPRequest::requestWithURL(url);
        bool ended = false;
        r->setCompletionBlock([&] { ended = true; });
        r->setFailedBlock([&] { ended = true; });
        r->startAsynchronous();
        main->runUntil([&] { return ended; }, 60);
        if (r->error() || r->responseData().size() != (32u << 20)) state.SkipWithError("download failed");
        bytes += r->responseData().size();
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LargeDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
