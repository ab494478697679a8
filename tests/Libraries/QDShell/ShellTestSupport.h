// Set-up of the shell tests: the service-client fixture (fresh home, virtual clock, pinned
// deployment values, a loopback server) with that server playing the site's main web host
// and mobile home host, fixed device facts, a request queue with a URL cache of its own,
// and a record of the cart-changed notification.
#pragma once

#include "Libraries/QDSDK/Classes/QDSDKTestSupport.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Support/RunLoop/NotificationRecording.h"
#include "Support/TableFramework/ModelEventRecorder.h"

#include <mutex>

namespace shell_test {

inline constexpr const char* kSiteDomain = "quenda.test";
// The device's hardware address, and the SHA-1 of its text.
inline constexpr const char* kHardwareAddress = "AA:BB:CC:DD:EE:FF";

// A document the loopback server serves at a path with status 200 (the shell reads what
// comes with any 2xx status), changed by the test between loads, and held back while hold()'s
// gate is closed.
class ServedDocument {
public:
    explicit ServedDocument(std::string body) : body_(std::move(body)) {}

    void serveAt(TestHTTPServer& server, const std::string& path) {
        server.route(path, [this](const TestHTTPRequest&) {
            std::lock_guard lock(mutex_);
            auto response = TestHTTPResponse::text(body_, 200, "text/html; charset=utf-8");
            if (gate_) response.waitFor(gate_);
            return response;
        });
    }
    void set(std::string body) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }
    std::shared_ptr<TestGate> hold() {
        std::lock_guard lock(mutex_);
        return gate_ = std::make_shared<TestGate>();
    }
    void release() {
        std::lock_guard lock(mutex_);
        if (gate_) gate_->open();
        gate_.reset();
    }

private:
    std::mutex mutex_;
    std::string body_;
    std::shared_ptr<TestGate> gate_;
};

class ShellTest : public qdsdk_test::LoopbackServiceTest, public NotificationRecording {
protected:
    std::shared_ptr<URLCache> cache;
    std::shared_ptr<URLRequestQueue> queue;
    std::shared_ptr<NSObject> cartObserver;

    void SetUp() override {
        LoopbackServiceTest::SetUp();
        Configuration::setOverride("hosts.mainWebBaseURL", Value(server.origin()));
        Configuration::setOverride("hosts.mobileHomeBaseURL", Value(server.origin()));
        Configuration::setOverride("hosts.siteDomain", Value(kSiteDomain));
        Configuration::setOverride("device.hardwareAddress", Value(kHardwareAddress));
        cache = std::make_shared<URLCache>("ShellTestURLCache");
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(cache);
        URLRequestQueue::setMainQueue(queue);
        cartObserver = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            QDPrefsHelper::kCartH5EnabledChangedNotification, Value(),
            [this](const std::shared_ptr<NSNotification>& n) { notes.emplace_back(n->name(), n->object()); });
    }

    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(cartObserver);
        queue->cancelAllRequests();
        LoopbackServiceTest::TearDown();
        URLRequestQueue::setMainQueue(nullptr);
        server.stop();  // no handler may run once the fixture's documents are gone
    }

    // Starts a load and runs the loop until the recorder hears its end (finish or failure).
    bool loadToTheEnd(const ModelEventRecorder& recorder, const std::function<void()>& start) {
        size_t mark = recorder.log.size();
        start();
        return runUntil([&] { return recorder.ended(mark); });
    }

    size_t cartNotes() const { return noteCount(QDPrefsHelper::kCartH5EnabledChangedNotification); }
};

}  // namespace shell_test
