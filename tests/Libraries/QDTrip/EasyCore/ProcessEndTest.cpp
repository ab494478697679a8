// The flight core's thread when the process ends while it is at work: it is stopped and joined
// before the static objects are destroyed, so the answer it is delivering still finds the main
// bundle (and every other process-wide object) alive.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "EasyCoreTestSupport.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Platform/Storage/NSBundle.h"

namespace {

std::atomic<bool> coreEndCallStarted{false};
std::atomic<bool> coreEndCallDone{false};

// A process-wide object made before the core's call runs; destroyed with the static objects.
struct CoreEndProbe {
    std::string text = "alive";
    ~CoreEndProbe() {
        if (!coreEndCallDone) {
            std::fputs("the flight core's thread was still at work while the static objects were destroyed\n", stderr);
            std::_Exit(3);
        }
    }
};

CoreEndProbe& coreEndProbe() {
    static CoreEndProbe probe;
    return probe;
}

}  // namespace

TEST(EasyCoreProcessEnd, TheCoreThreadAtWorkWhenTheProcessEndsIsStoppedBeforeTheStaticObjectsGo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            coreEndProbe();
            NSBundle::mainBundle();
            // An answer being read on the core thread as the process ends: it reads on until the
            // thread is stopped, then looks its tables up in the main bundle, as the airline
            // names do.
            EasyCore::getInstace()->coreThread()->post([] {
                coreEndCallStarted = true;
                while (!NSThread::currentThread()->isCancelled()) std::this_thread::yield();
                EXPECT_TRUE(NSBundle::mainBundle());
                EXPECT_EQ(coreEndProbe().text, "alive");
                coreEndCallDone = true;
            });
            while (!coreEndCallStarted) std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
