// The web engine behind the web view: a local page's first load (the first in the process
// starts the engine's processes), a later load in the same view, the time from a load to the
// first frame of a new view, and the resident memory of the engine's processes with three
// views open. Real time throughout (the engine keeps real time). The later load and the first
// frame are measured again on a bare WebKitWebView of the same web context (no UIWebView: no
// delegate, no cookie synchronisation, no frame copied into a layer), the ratio's peer.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wayland-server.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIWebEngine.h"
#include "Platform/UIKit/UIWebEngineView.h"
#include "Platform/UIKit/UIWebView.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"
#include "PeerRatio.h"

namespace {

// The time limit given to each runUntil wait below; when it passes before the awaited event, the
// benchmark records an error instead of waiting on.
constexpr double kBenchPageTime = 30;

// Counts ended loads rather than holding a flag, so one instance can serve several views and each
// waiter compares against a target taken before its own load.
class BenchLoads : public NSObject, public UIWebViewDelegate {
public:
    // Grows by one for a finished load and for a failed one alike, so a count alone says a load
    // ended, not that it succeeded.
    size_t ended = 0;
    void webViewDidFinishLoad(UIWebView*) override { ++ended; }
    void webViewDidFailLoadWithError(UIWebView*, const std::shared_ptr<NSError>&) override { ++ended; }
};

TestHTTPServer& benchServer() {
    static TestHTTPServer server;
    static bool routed = false;
    // Routes are added only on the first call; every later call returns the same static server.
    if (!routed) {
        routed = true;
        server.route("/page", [](const TestHTTPRequest&) {
            std::string rows;
            // Rebuilt on each request: 50 rows of two cells, row 3 reading 第3行 and ¥3.00, served
            // below as UTF-8 HTML.
            for (int i = 0; i < 50; ++i) rows += "<tr><td>第" + std::to_string(i) + "行</td><td class=p>¥" + std::to_string(i) + ".00</td></tr>";
            return TestHTTPResponse::text("<!DOCTYPE html><html><head><meta charset=utf-8><style>table{border-collapse:collapse}"
                                          "td{border:1px solid #ccc;padding:4px}.p{color:#e60}</style></head><body><table>" +
                                              rows + "</table><script>document.title='ok'</script></body></html>",
                                          200, "text/html; charset=utf-8");
        });
    }
    return server;
}

// The target is taken before loadRequest so only this load's ending can reach it, e.g. ended 4
// gives target 5; a failed load also reaches it, and false means the time limit passed.
bool benchLoad(UIWebView& web, BenchLoads& loads) {
    size_t target = loads.ended + 1;
    web.loadRequest(UIWebViewRequest(benchServer().url("/page")));
    return NSRunLoop::mainRunLoop()->runUntil([&] { return loads.ended >= target; }, kBenchPageTime);
}

// A new view and delegate each iteration, so every measured load is a view's first.
void BM_FirstLoadOfANewView(benchmark::State& state) {
    for (auto _ : state) {
        auto loads = std::make_shared<BenchLoads>();
        auto web = std::make_shared<UIWebView>(CGRectMake(0, 0, 768, 1024));
        web->setDelegate(loads);
        if (!benchLoad(*web, *loads)) state.SkipWithError("the page did not load");
    }
}

// One load before the timed loop, its result ignored, so each timed load reuses a view that has
// already loaded the page.
void BM_LaterLoadInTheSameView(benchmark::State& state) {
    auto loads = std::make_shared<BenchLoads>();
    auto web = std::make_shared<UIWebView>(CGRectMake(0, 0, 768, 1024));
    web->setDelegate(loads);
    benchLoad(*web, *loads);
    for (auto _ : state)
        if (!benchLoad(*web, *loads)) state.SkipWithError("the page did not load");
}

// No delegate here: the wait is for the engine view's first frame, not for the load's end, and the
// view is dropped at the end of each iteration.
void BM_TimeToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto web = std::make_shared<UIWebView>(CGRectMake(0, 0, 768, 1024));
        web->loadRequest(UIWebViewRequest(benchServer().url("/page")));
        if (!NSRunLoop::mainRunLoop()->runUntil([&] { return web->engineView()->frameCount() > 0; }, kBenchPageTime))
            state.SkipWithError("no frame came");
    }
}

// A WebKitWebView on the same backend and web context as ours, and nothing else: each frame is
// handed back at once, loads are followed by the engine's own signal.
class BareEngineView {
public:
    // Builds the view on the same web context, settings and related view as the shared engine,
    // with this object as user data of the backend client and both signal handlers.
    explicit BareEngineView(int width, int height) {
        UIWebEngine& engine = UIWebEngine::shared();
        // Stored before anything can call exported, which reads exportable_ back through this.
        exportable_ = wpe_view_backend_exportable_fdo_create(&kClient, this, uint32_t(width), uint32_t(height));
        wpe_view_backend* backend = wpe_view_backend_exportable_fdo_get_view_backend(exportable_);
        // WebKit calls this capture-free lambda when the backend is released, and it destroys the
        // exportable, so the destructor never destroys it itself.
        WebKitWebViewBackend* viewBackend = webkit_web_view_backend_new(
            backend, [](gpointer data) { wpe_view_backend_exportable_fdo_destroy(static_cast<wpe_view_backend_exportable_fdo*>(data)); },
            exportable_);
        view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", viewBackend, "web-context", engine.context(),
                                             "settings", engine.settings(), "related-view", engine.relatedView(), nullptr));
        wpe_view_backend_add_activity_state(backend, wpe_view_activity_state_visible | wpe_view_activity_state_focused |
                                                         wpe_view_activity_state_in_window);
        // The leading + turns the lambda into a plain function pointer for G_CALLBACK; only the
        // finished event counts, the earlier load events are ignored.
        g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                             if (event == WEBKIT_LOAD_FINISHED) ++static_cast<BareEngineView*>(data)->loads;
                         }),
                         this);
        g_signal_connect(view_, "load-failed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) {
                             ++static_cast<BareEngineView*>(data)->failures;
                             // FALSE leaves the failure unhandled, so WebKit's own handling of it
                             // still runs.
                             return FALSE;
                         }),
                         this);
        engine.schedule();
    }
    // Handlers are disconnected before the reference is dropped, so no signal can reach this
    // object once it is gone.
    ~BareEngineView() {
        g_signal_handlers_disconnect_by_data(view_, this);
        g_object_unref(view_);
        UIWebEngine::shared().schedule();
    }
    // The signal handlers and the backend client hold this pointer, so a copy would leave them
    // pointing at the original.
    BareEngineView(const BareEngineView&) = delete;
    BareEngineView& operator=(const BareEngineView&) = delete;

    // Returns at once; the first-frame benchmark waits on frames instead of on the load.
    void start(const std::string& url) {
        webkit_web_view_load_uri(view_, url.c_str());
        UIWebEngine::shared().schedule();
    }
    // Loads the address and runs the main loop until the load has ended; answers whether it finished.
    bool load(const std::string& url) {
        const size_t target = loads + failures + 1;
        start(url);
        NSRunLoop::mainRunLoop()->runUntil([&] { return loads + failures >= target; }, kBenchPageTime);
        // Checked again because runUntil may have stopped at the time limit; failures is never
        // reset, so once one load has failed every later call answers false.
        return loads + failures >= target && failures == 0;
    }

    size_t loads = 0, failures = 0;
    uint64_t frames = 0;

private:
    // Counts the frame, then releases the buffer and reports the frame complete at once, with
    // nothing copied, so the engine is not left waiting on this view.
    static void exported(void* data, wpe_fdo_shm_exported_buffer* buffer) {
        auto* self = static_cast<BareEngineView*>(data);
        ++self->frames;
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(self->exportable_, buffer);
        wpe_view_backend_exportable_fdo_dispatch_frame_complete(self->exportable_);
    }
    // Only the third callback slot, exported, is filled; the others are null.
    static constexpr wpe_view_backend_exportable_fdo_client kClient = {nullptr, nullptr, exported, nullptr, nullptr};

    wpe_view_backend_exportable_fdo* exportable_ = nullptr;
    WebKitWebView* view_ = nullptr;
};

// As the same-view benchmark: one untimed load first, then only later loads are timed.
void BM_LaterLoadInABareEngineView(benchmark::State& state) {
    BareEngineView bare(768, 1024);
    bare.load(benchServer().url("/page"));
    for (auto _ : state)
        if (!bare.load(benchServer().url("/page"))) state.SkipWithError("the page did not load");
}

// A new bare view each iteration, dropped at its end, waiting on the frame counter rather than the
// load signal.
void BM_TimeToFirstFrameOfABareEngineView(benchmark::State& state) {
    for (auto _ : state) {
        BareEngineView bare(768, 1024);
        bare.start(benchServer().url("/page"));
        if (!NSRunLoop::mainRunLoop()->runUntil([&] { return bare.frames > 0; }, kBenchPageTime))
            state.SkipWithError("no frame came");
    }
}

// The resident memory (kB) of this process's children: the engine's web and network processes.
double benchChildrenResidentKB() {
    // Sums VmRSS over /proc entries whose PPid is this process; entries without a readable status
    // yield an empty ppid and are skipped, and only direct children count.
    double total = 0;
    const std::string me = std::to_string(getpid());
    for (auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream status(entry.path() / "status");
        std::string line, ppid;
        double rss = 0;
        while (std::getline(status, line)) {
            if (line.rfind("PPid:", 0) == 0) ppid = line.substr(line.find_first_not_of(" \t", 5));
            // VmRSS is given in kB, e.g. "VmRSS:   204800 kB" parses to 204800, since atof skips
            // the leading spaces and stops at the unit.
            if (line.rfind("VmRSS:", 0) == 0) rss = std::atof(line.substr(6).c_str());
        }
        if (ppid == me) total += rss;
    }
    return total;
}

// The views stay in the vector until the memory is read, so their pages are still loaded; the
// shared delegate's count lets each benchLoad wait for its own load.
void BM_EngineMemoryWithThreeViews(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::shared_ptr<UIWebView>> views;
        auto loads = std::make_shared<BenchLoads>();
        for (int i = 0; i < 3; ++i) {
            views.push_back(std::make_shared<UIWebView>(CGRectMake(0, 0, 768, 1024)));
            views.back()->setDelegate(loads);
            benchLoad(*views.back(), *loads);
        }
        // kB over 1024 gives MB, e.g. 307200 kB reads as 300.
        state.counters["engine_MB"] = benchChildrenResidentKB() / 1024;
    }
}

}  // namespace

// Registered first in this file with one iteration, so the load that starts the engine's processes
// is measured once.
BENCHMARK(BM_FirstLoadOfANewView)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LaterLoadInTheSameView)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimeToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LaterLoadInABareEngineView)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimeToFirstFrameOfABareEngineView)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each pair's ratio is printed by the reporter after all benchmarks have run.
QD_PEER_RATIO("a local page's later load in the same view", "BM_LaterLoadInTheSameView", "bare WebKitWebView",
              "BM_LaterLoadInABareEngineView");
QD_PEER_RATIO("a new view's load to its first frame", "BM_TimeToFirstFrame", "bare WebKitWebView",
              "BM_TimeToFirstFrameOfABareEngineView");
BENCHMARK(BM_EngineMemoryWithThreeViews)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

