// A beacon that fails is sent again by the process's SystemHelper kBeaconRetryDelay later,
// on the main run loop, until it gets through. Every test's virtual clock starts at the same
// moment, so a retry one test leaves behind fires in a later one, when that test moves its
// clock, and reaches that test's server as a beacon it never sent. Fixtures whose tests
// send beacons end them when they tear down.
#pragma once

#include "Libraries/QDShell/SystemHelper.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/RunLoop/NSRunLoop.h"

namespace beacon_test {

// Lets the requests still running end (a failure schedules its retry), then cancels every
// retry pending. The bound is real time for a request that never ends, not a timing.
inline void endBeaconRetries() {
    auto main = NSRunLoop::mainRunLoop();
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
    main->cancelPerformRequests(SystemHelper::sharedSystemHelper().get());
}

}  // namespace beacon_test
