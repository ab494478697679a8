// Process-wide values of one launch: made on first use and made afresh when the
// application's home changes (another home, or a simulated relaunch in tests), so
// that each launch starts from what the disk holds. Safe from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "Platform/Storage/ApplicationEnvironment.h"

template <class T>
class QDLaunchValues {
public:
    // Runs f with the values under the lock; f must not call back into the same values.
    template <class F>
    auto with(F&& f) {
        std::lock_guard lock(mutex_);
        uint64_t g = ApplicationEnvironment::generation();
        if (!values_ || generation_ != g) {
            values_.emplace();
            generation_ = g;
        }
        return f(*values_);
    }

private:
    std::mutex mutex_;
    std::optional<T> values_;
    uint64_t generation_ = 0;
};
