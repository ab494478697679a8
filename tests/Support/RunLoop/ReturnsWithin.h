// Whether a call returns without waiting for the network. Header only
// (include "Support/RunLoop/ReturnsWithin.h").
//
// A call that should only start something (a download, a request) must come back at once;
// one that waits would wait for a stalled server for good. returnsWithin runs the call on
// this thread while a watcher lets the server go (`unblock`: open a gate, release stalled
// answers) should the call still run after `realSeconds`, so the test fails instead of
// hanging:
//
//   EXPECT_TRUE(test_support::returnsWithin(1, [&] { player->play(url); }, [&] { server.releaseStalled(); }));
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace test_support {

inline bool returnsWithin(double realSeconds, const std::function<void()>& call, const std::function<void()>& unblock) {
    std::mutex mutex;
    std::condition_variable returnedSignal;
    bool returned = false;
    bool unblocked = false;
    std::thread watcher([&] {
        std::unique_lock lock(mutex);
        if (returnedSignal.wait_for(lock, std::chrono::duration<double>(realSeconds), [&] { return returned; })) return;
        unblocked = true;
        lock.unlock();
        unblock();
    });
    const auto started = std::chrono::steady_clock::now();
    call();
    const auto took = std::chrono::steady_clock::now() - started;
    {
        std::lock_guard lock(mutex);
        returned = true;
    }
    returnedSignal.notify_one();
    watcher.join();
    return !unblocked && took < std::chrono::duration<double>(realSeconds);
}

}  // namespace test_support
