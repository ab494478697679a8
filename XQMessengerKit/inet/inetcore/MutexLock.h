// A scoped lock on a mutex of the messaging core (std::mutex or RecursiveMutex):
// locked for the life of the object.
#pragma once

#include <mutex>

template <class Mutex>
class MutexLock {
public:
    explicit MutexLock(Mutex& mutex) : lock_(mutex) {}
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    std::unique_lock<Mutex>& native() { return lock_; }

private:
    std::unique_lock<Mutex> lock_;
};
