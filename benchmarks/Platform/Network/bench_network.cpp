// Requests per second against the loopback test server: many small requests in
// parallel through a network queue, small requests one after another beside
// libcurl's easy interface doing the same (the layer our engine is built on), and
// one large download into memory.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "Platform/Network/HTTPRequest.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "PeerRatio.h"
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

constexpr int kOneByOne = 100;

// One request to the end (answered or failed), on the main run loop.
std::shared_ptr<HTTPRequest> fetch(const std::shared_ptr<NSURL>& url) {
    auto r = HTTPRequest::requestWithURL(url);
    bool ended = false;
    r->setCompletionBlock([&] { ended = true; });
    r->setFailedBlock([&] { ended = true; });
    r->startAsynchronous();
    NSRunLoop::mainRunLoop()->runUntil([&] { return ended; }, 60);
    return r;
}

// One request at a time through the request class, each answered before the next starts.
void BM_SmallRequestsOneByOne(benchmark::State& state) {
    auto url = NSURL::URLWithString(server().url("/small"));
    for (auto _ : state) {
        for (int i = 0; i < kOneByOne; ++i) {
            auto r = fetch(url);
            if (r->error() || r->responseStatusCode() != 200) state.SkipWithError("request failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kOneByOne);
}
BENCHMARK(BM_SmallRequestsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same GETs with one reused easy handle (so one kept-alive connection, as ours keeps).
void BM_SmallRequestsOneByOne_CurlEasy(benchmark::State& state) {
    std::string url = server().url("/small");
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
        static_cast<std::string*>(out)->append(data, size * n);
        return size * n;
    });
    for (auto _ : state) {
        for (int i = 0; i < kOneByOne; ++i) {
            body.clear();
            long status = 0;
            if (curl_easy_perform(easy) != CURLE_OK ||
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200)
                state.SkipWithError("request failed");
        }
    }
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations() * kOneByOne);
}
BENCHMARK(BM_SmallRequestsOneByOne_CurlEasy)->Unit(benchmark::kMillisecond)->UseRealTime();

QD_PEER_RATIO("100 small GETs one by one", "BM_SmallRequestsOneByOne", "libcurl easy", "BM_SmallRequestsOneByOne_CurlEasy");

void BM_LargeDownload(benchmark::State& state) {
    auto url = NSURL::URLWithString(server().url("/large"));
    size_t bytes = 0;
    for (auto _ : state) {
        auto r = fetch(url);
        if (r->error() || r->responseData().size() != (32u << 20)) state.SkipWithError("download failed");
        bytes += r->responseData().size();
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LargeDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
