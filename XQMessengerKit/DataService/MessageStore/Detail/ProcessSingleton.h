// The one object of a class for the process, made on first use under a lock.
// Tests may drop it so that the next use makes a fresh one.
#pragma once

#include <memory>
#include <mutex>

template <class T>
class ProcessSingleton {
public:
    std::shared_ptr<T> get() {
        std::lock_guard lock(mutex_);
        if (!object_) object_ = std::make_shared<T>();
        return object_;
    }
    void reset() {
        std::shared_ptr<T> dropped;  // released outside the lock
        std::lock_guard lock(mutex_);
        dropped.swap(object_);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<T> object_;
};
