// The one shared instance of a manager for the current launch: made on first use
// and made again when ApplicationEnvironment::generation() changes (another home,
// or a simulated relaunch in tests), so that it reads what the new launch finds.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "Platform/Storage/ApplicationEnvironment.h"

template <class T>
std::shared_ptr<T> sharedPerLaunch() {
    static std::mutex lock;
    static std::shared_ptr<T> shared;
    static uint64_t generation = 0;
    std::lock_guard guard(lock);
    uint64_t g = ApplicationEnvironment::generation();
    if (!shared || generation != g) {
        shared = std::make_shared<T>();
        generation = g;
    }
    return shared;
}
