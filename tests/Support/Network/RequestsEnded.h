// Whether every HTTP request of the process has ended: none waiting in the shared network
// queue (startAsynchronous) or the URL request queue, none on the wire. A request queued
// behind others has not reached the engine yet, so the engine's count alone is not enough.
#pragma once

#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/NetworkQueue.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"

namespace test_support {

inline bool requestsEnded() {
    return NetworkQueue::sharedQueue()->requestsCount() == 0 && URLRequestQueue::mainQueue()->loadingCount() == 0 &&
           HTTPEngine::shared().activeTransferCount() == 0;
}

}  // namespace test_support
