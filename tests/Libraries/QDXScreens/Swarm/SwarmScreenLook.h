// The UI half of the group-buying screen tests, on the loopback server of
// SwarmServerTest: a key window in landscape without status bar, the fixed-metric
// measurer, the framework's hooks and style sheet (AppScreenLook), and a URL request
// queue of its own for the pictures, which the loopback server serves under
// "/img0N/tps/...". Header only: the module's tests and the list screen's share it.
#pragma once

#include <memory>
#include <string>

#include "Platform/Network/URLCache.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/QDUI/AppScreenLook.h"
#include "SwarmTestSupport.h"

namespace swarm_test {

class SwarmScreenLook : public SwarmServerTest {
protected:
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<URLCache> cache;
    std::shared_ptr<URLRequestQueue> queue;

    void SetUp() override {
        SwarmServerTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        installAppScreenLook();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        cache = std::make_shared<URLCache>("SwarmScreenTestURLCache");
        queue = std::make_shared<URLRequestQueue>();
        queue->setCache(cache);
        URLRequestQueue::setMainQueue(queue);
        Configuration::setOverride("serviceClient.pictureURLPattern", Value(server.origin() + "/img0%@"));
        main->runUntilIdle();
    }

    void TearDown() override {
        window->setRootViewController(nullptr);
        queue->cancelAllRequests();
        settle();
        URLRequestQueue::setMainQueue(nullptr);
        window->setHidden(true);
        window.reset();
        removeAppScreenLook();
        UIApplication::sharedApplication()->resetForTesting();
        main->runUntilIdle();
        TextMeasurer::setShared(nullptr);
        SwarmServerTest::TearDown();
    }

    // Moves virtual time in steps (animations, delayed work).
    void pass(double seconds) {
        for (double step = 0; step < seconds; step += 0.1) advance(0.1);
    }
};

}  // namespace swarm_test
