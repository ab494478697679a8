// Fixture of the table framework tests: a virtual clock, a fresh home with its own
// URL cache and request queue, a loopback server, and helpers to run the main loop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/CGImageDestination.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

// Records what a URL request told it.
class RequestRecorder : public URLRequestDelegate {
public:
    std::vector<std::string> calls;
    std::shared_ptr<NSError> error;
    // Lets a test act on the request at the moment it starts.
    std::function<void(const std::shared_ptr<URLRequest>&)> onStart;

    void requestDidStartLoad(const std::shared_ptr<URLRequest>& r) override {
        calls.push_back("start");
        if (onStart) onStart(r);
    }
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>&) override { calls.push_back("finish"); }
    void requestDidFailLoadWithError(const std::shared_ptr<URLRequest>&, const std::shared_ptr<NSError>& e) override {
        calls.push_back("fail");
        error = e;
    }
    void requestDidCancelLoad(const std::shared_ptr<URLRequest>&) override { calls.push_back("cancel"); }
    // True once any call other than "start" came last; false before any call.
    bool ended() const { return !calls.empty() && calls.back() != "start"; }
};

class TableFrameworkTest : public ::testing::Test {
protected:
    TemporaryHome home;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;
    TestHTTPServer server;
    std::shared_ptr<URLCache> cache;
    std::shared_ptr<URLRequestQueue> queue;

    void SetUp() override {
        // The virtual clock is installed and the main loop drained before the cache and queue are
        // made, so nothing left by an earlier test runs against them.
        clock = VirtualClock::install();
        main = NSRunLoop::mainRunLoop();
        main->runUntilIdle();
        cache = std::make_shared<URLCache>("TestURLCache");
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(cache);
        // Requests made through the main queue in a test use this queue and its cache.
        URLRequestQueue::setMainQueue(queue);
    }
    void TearDown() override {
        // The rewriter is static, so it is cleared first; otherwise it would carry into the next
        // test.
        RemoteImageView::setURLRewriter(nullptr);
        queue->cancelAllRequests();
        // Cancelling comes before this wait, so it waits for the engine's transfers to end, for at
        // most 10 seconds. The queue and clock are released only afterwards.
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        main->runUntilIdle();
        URLRequestQueue::setMainQueue(nullptr);
        Clock::setCurrent(nullptr);
    }

    std::string url(const std::string& pathAndQuery) { return server.url(pathAndQuery); }
    bool runUntil(const std::function<bool()>& condition, double seconds = 10) { return main->runUntil(condition, seconds); }
    // Moves virtual time and lets the HTTP engine catch up without running the main loop;
    // advanceUI runs the main loop instead.
    void advance(double seconds) {
        clock->advance(seconds);
        HTTPEngine::shared().sync();
    }

    // A folder of application resources for "bundle://" URLs.
    std::string makeResources() {
        auto dir = home.path() + "/Resources";
        std::filesystem::create_directories(dir);
        ApplicationEnvironment::setResourcesDirectory(dir);
        return dir;
    }
    static void writeFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A PNG of w x h opaque red pixels.
    static std::string pngBytes(int w, int h) {
        // The pixel count is formed as size_t, so w * h is not computed in int.
        auto image = CGImage::create(w, h, std::vector<uint32_t>(size_t(w) * h, 0xFFFF0000u), true);
        auto png = CGImageEncodePNG(*image);
        return std::string(png->begin(), png->end());
    }
};

// With the UI kit: fixed text metrics, a fresh application and a key window.
class TableFrameworkUITest : public TableFrameworkTest {
protected:
    std::shared_ptr<UIWindow> window;

    void SetUp() override {
        TableFrameworkTest::SetUp();
        // Text sizes in these tests come from the fixed measurer, so layout widths are exact
        // numbers.
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        window = std::make_shared<UIWindow>();
    }
    // Teardown runs in the reverse order of setup. The base teardown is last, so the clock and
    // queue still exist while the window's pending work drains.
    void TearDown() override {
        window->setHidden(true);
        window.reset();
        main->runUntilIdle();
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        TableFrameworkTest::TearDown();
    }
    // Moves virtual time and runs what fell due.
    void advanceUI(double seconds) {
        clock->advance(seconds);
        main->runUntilIdle();
    }
    // Shows a controller as the window's root.
    void show(const std::shared_ptr<UIViewController>& controller) {
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        main->runUntilIdle();
    }
};
