/*
 * Keeps the running background tasks in a locked map from identifier to expiry handler.
 * Identifiers count up from 1, so 0 never names a task. expire copies the handlers under the lock,
 * then calls each on the main thread outside it and ends its task.
 */
#include "Platform/RunLoop/BackgroundTasks.h"

#include <map>
#include <mutex>
#include <vector>

#include "Platform/RunLoop/PerformSelector.h"

namespace {
struct Registry {
    std::mutex mutex;
    UIBackgroundTaskIdentifier next = 1;
    std::map<UIBackgroundTaskIdentifier, std::function<void()>> running;
};
Registry& registry() {
    // Never destroyed, so the registry can still be used while static objects are torn down at
    // exit.
    static auto* r = new Registry;
    return *r;
}
}  // namespace

UIBackgroundTaskIdentifier BackgroundTasks::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    UIBackgroundTaskIdentifier id = r.next++;
    r.running.emplace(id, std::move(handler));
    return id;
}

void BackgroundTasks::endBackgroundTask(UIBackgroundTaskIdentifier identifier) {
    // Declared before the lock guard, so the handler is destroyed after the mutex is unlocked.
    std::function<void()> handler;  // released outside the lock
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.running.find(identifier);
    if (it == r.running.end()) return;
    handler = std::move(it->second);
    r.running.erase(it);
}

void BackgroundTasks::expire() {
    performOnMainThread(
        [] {
            std::vector<std::pair<UIBackgroundTaskIdentifier, std::function<void()>>> due;
            {
                auto& r = registry();
                std::lock_guard lock(r.mutex);
                // Handlers are copied rather than moved, so a task stays registered until it is
                // ended.
                for (auto& [id, handler] : r.running) due.emplace_back(id, handler);
            }
            for (auto& [id, handler] : due) {
                if (handler) handler();
                // A task its handler already ended is no longer in the map, so this second end
                // does nothing.
                endBackgroundTask(id);
            }
        },
        false);
}

size_t BackgroundTasks::runningCount() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.running.size();
}
