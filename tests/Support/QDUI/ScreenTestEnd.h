// How screen tests that show the app's screens in a key window and load through their own
// request queue end: the window lets its screens go, the queue's requests are cancelled and
// the transfers still under way (answers of the loopback servers included) run out, then
// the main queue, the app's look, the application and the text measurer are reset.
#pragma once

#include "Platform/Network/HTTPEngine.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/QDUI/AppScreenLook.h"

inline void endScreenTest(UIWindow& window, URLRequestQueue& queue) {
    window.setRootViewController(nullptr);
    window.setHidden(true);
    queue.cancelAllRequests();
    auto main = NSRunLoop::mainRunLoop();
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
    main->runUntilIdle();
    URLRequestQueue::setMainQueue(nullptr);
    removeAppScreenLook();
    UIApplication::sharedApplication()->resetForTesting();
    TextMeasurer::setShared(nullptr);
}
