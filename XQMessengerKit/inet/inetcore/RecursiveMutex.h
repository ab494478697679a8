// A mutex that the thread holding it may lock again (the core mutex, the engine
// mutex and each connection's mutex). Usable with MutexLock and std::lock_guard.
#pragma once

#include <mutex>

class RecursiveMutex {
public:
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};
