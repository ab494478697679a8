// Waiting for what the client does with an answer. Header only
// (include "Support/RunLoop/WaitUntil.h").
//
// Answers from loopback servers reach the main run loop in real time, and under load
// later than on a quiet machine; so a test that checks what the client made of an
// answer waits for exactly that, never for "the server saw the request" followed by a
// fixed move of the virtual clock:
//
//   ASSERT_TRUE(test_support::waitUntil("the HUD reads 添加收藏成功", [&] { return hudText() == "添加收藏成功"; }));
//
// waitUntil runs the main run loop until the condition holds, bounded in real time
// (kWaitRealSeconds), and fails with the name of what it waited for. With a virtual clock
// installed it may also move virtual time on, in small steps and no faster than real
// time passes, up to a budget (`virtualSeconds`, none by default): for outcomes that
// come after the answer through timers or animations. Beyond the budget, and while
// `holdsVirtualTime` answers true, it only runs the loop, so request time-outs on the
// virtual clock never fire because the machine is slow.
//
// An `Awaited` pairs the description with the condition, for helpers that take the
// outcome to wait for as an argument (`answered(method, n, hudReads("..."))`).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"

namespace test_support {

// How long (real seconds) a wait for an outcome lasts before it fails: long enough for a
// machine running twice as many jobs as it has cores; a wait that succeeds ends at once.
inline constexpr double kWaitRealSeconds = 40;

// What a test waits for: its description (the failure names it) and its condition.
struct Awaited {
    std::string what;
    std::function<bool()> holds;
};

struct WaitBudget {
    // Virtual time the wait may move on, in all.
    double virtualSeconds = 0;
    // Real time before it fails.
    double realSeconds = kWaitRealSeconds;
    // The steps virtual time moves in; each step waits as long in real time first.
    double step = 0.05;
    // While this answers true virtual time stands still and only the loop runs (say, while
    // an answer is on its way, so that a slow machine never makes a request time out on
    // the virtual clock); none: virtual time always moves.
    std::function<bool()> holdsVirtualTime;
};

// Runs the main run loop (on the main thread) until the condition holds; see above.
inline ::testing::AssertionResult waitUntil(const std::string& what, const std::function<bool()>& holds,
                                            WaitBudget budget = {}) {
    using std::chrono::steady_clock;
    const auto started = steady_clock::now();
    const auto deadline =
        started + std::chrono::duration_cast<steady_clock::duration>(std::chrono::duration<double>(budget.realSeconds));
    auto main = NSRunLoop::mainRunLoop();
    auto clock = std::dynamic_pointer_cast<VirtualClock>(Clock::current());
    double moved = 0;
    for (;;) {
        const double left = std::chrono::duration<double>(deadline - steady_clock::now()).count();
        const bool mayMove = clock && moved < budget.virtualSeconds;
        const bool held = mayMove && budget.holdsVirtualTime && budget.holdsVirtualTime();
        // Real time for the answers to arrive: a step's worth while virtual time may still move.
        if (main->runUntil(holds, std::max(0.0, mayMove ? std::min(budget.step, left) : left))) {
            return ::testing::AssertionSuccess();
        }
        if (steady_clock::now() >= deadline) break;
        if (mayMove && !held) {
            const double by = std::min(budget.step, budget.virtualSeconds - moved);
            clock->advance(by);
            moved += by;
            main->runUntilIdle();
        }
    }
    if (holds()) return ::testing::AssertionSuccess();
    char spent[96];
    std::snprintf(spent, sizeof spent, "%.1f s of real time%s", budget.realSeconds,
                  clock && budget.virtualSeconds > 0 ? " and up to " : "");
    std::string message = "waited " + std::string(spent);
    if (clock && budget.virtualSeconds > 0) {
        char virtualSpent[48];
        std::snprintf(virtualSpent, sizeof virtualSpent, "%.2f s of virtual time", budget.virtualSeconds);
        message += virtualSpent;
    }
    return ::testing::AssertionFailure() << message << " for " << what << ", in vain";
}

inline ::testing::AssertionResult waitUntil(const Awaited& awaited, WaitBudget budget = {}) {
    return waitUntil(awaited.what, awaited.holds, budget);
}

}  // namespace test_support
