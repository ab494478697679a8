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

namespace shell_test {

inline constexpr const char* kSiteDomain = "quenda.test";
// The device's hardware address, and the SHA-1 of its text.
inline constexpr const char* kHardwareAddress = "AA:BB:CC:DD:EE:FF";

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
    }

    size_t cartNotes() const { return noteCount(QDPrefsHelper::kCartH5EnabledChangedNotification); }
};

}  // namespace shell_test
