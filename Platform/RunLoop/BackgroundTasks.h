// Background tasks of the application: work that asks for time to finish after
// the application has left the foreground. Each task has an expiry handler that
// must end it; the application object calls expire() when its background time
// is over, and every task still running then has its handler called on the
// main thread. Safe to use from any thread (tasks are often ended from a block
// on the global queue).
#pragma once

#include <cstdint>
#include <functional>

using UIBackgroundTaskIdentifier = uint64_t;
inline constexpr UIBackgroundTaskIdentifier UIBackgroundTaskInvalid = 0;

class BackgroundTasks {
public:
    static UIBackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    // Ends a task; an unknown or already ended identifier is ignored.
    static void endBackgroundTask(UIBackgroundTaskIdentifier identifier);
    // Calls the expiry handler of every running task, on the main thread (queued when
    // called elsewhere). A task whose handler does not end it is ended afterwards.
    static void expire();
    static size_t runningCount();
};
