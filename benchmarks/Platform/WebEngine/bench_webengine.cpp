// The web engine behind the web view: a local page's first load (the first in the process
// starts the engine's processes), a later load in the same view, the time from a load to the
// first frame of a new view, and the resident memory of the engine's processes with three
// views open. Real time throughout (the engine keeps real time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIWebEngineView.h"
#include "Platform/UIKit/UIWebView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace {

constexpr double kBenchPageTime = 30;
// Every web view of this program draws with the engine.
const bool kBenchUsesEngine = (UIWebView::setUsesWebEngine(true), true);

class BenchLoads : public NSObject, public UIWebViewDelegate {
public:
    size_t ended = 0;
    void webViewDidFinishLoad(UIWebView*) override { ++ended; }
    void webViewDidFailLoadWithError(UIWebView*, const std::shared_ptr<NSError>&) override { ++ended; }
};

TestHTTPServer& benchServer() {
    static TestHTTPServer server;
    static bool routed = false;
    if (!routed) {
        routed = true;
        server.route("/page", [](const TestHTTPRequest&) {
            std::string rows;
            for (int i = 0; i < 50; ++i) rows += "<tr><td>第" + std::to_string(i) + "行</td><td class=p>¥" + std::to_string(i) + ".00</td></tr>";
            return TestHTTPResponse::text("<!DOCTYPE html><html><head><meta charset=utf-8><style>table{border-collapse:collapse}"
                                          "td{border:1px solid #ccc;padding:4px}.p{color:#e60}</style></head><body><table>" +
                                              rows + "</table><script>document.title='ok'</script></body></html>",
                                          200, "text/html; charset=utf-8");
        });
    }
    return server;
}

bool benchLoad(UIWebView& web, BenchLoads& loads) {
    size_t target = loads.ended + 1;
    web.loadRequest(UIWebViewRequest(benchServer().url("/page")));
    return NSRunLoop::mainRunLoop()->runUntil([&] { return loads.ended >= target; }, kBenchPageTime);
}

void BM_FirstLoadOfANewView(benchmark::State& state) {
    for (auto _ : state) {
        auto loads = std::make_shared<BenchLoads>();
        auto web = std::make_shared<UIWebView>(CGRectMake(0, 0, 768, 1024));
        web->setDelegate(loads);
        if (!benchLoad(*web, *loads)) state.SkipWithError("the page did not load");
    }
}

void BM_LaterLoadInTheSameView(benchmark::State& state) {
    auto loads = std::make_shared<BenchLoads>();
    auto web = std::make_shared<UIWebView>(CGRectMake(0, 0, 768, 1024));
    web->setDelegate(loads);
    benchLoad(*web, *loads);
    for (auto _ : state)
        if (!benchLoad(*web, *loads)) state.SkipWithError("the page did not load");
}

void BM_TimeToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto web = std::make_shared<UIWebView>(CGRectMake(0, 0, 768, 1024));
        web->loadRequest(UIWebViewRequest(benchServer().url("/page")));
        if (!NSRunLoop::mainRunLoop()->runUntil([&] { return web->engineView()->frameCount() > 0; }, kBenchPageTime))
            state.SkipWithError("no frame came");
    }
}

// The resident memory (kB) of this process's children: the engine's web and network processes.
double benchChildrenResidentKB() {
    double total = 0;
    const std::string me = std::to_string(getpid());
    for (auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream status(entry.path() / "status");
        std::string line, ppid;
        double rss = 0;
        while (std::getline(status, line)) {
            if (line.rfind("PPid:", 0) == 0) ppid = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("VmRSS:", 0) == 0) rss = std::atof(line.substr(6).c_str());
        }
        if (ppid == me) total += rss;
    }
    return total;
}

void BM_EngineMemoryWithThreeViews(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::shared_ptr<UIWebView>> views;
        auto loads = std::make_shared<BenchLoads>();
        for (int i = 0; i < 3; ++i) {
            views.push_back(std::make_shared<UIWebView>(CGRectMake(0, 0, 768, 1024)));
            views.back()->setDelegate(loads);
            benchLoad(*views.back(), *loads);
        }
        state.counters["engine_MB"] = benchChildrenResidentKB() / 1024;
    }
}

}  // namespace

BENCHMARK(BM_FirstLoadOfANewView)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LaterLoadInTheSameView)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimeToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineMemoryWithThreeViews)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

