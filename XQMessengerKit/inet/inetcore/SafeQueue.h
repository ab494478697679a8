// A blocking FIFO of shared pointers, the queue of the messaging core (receive,
// pending-send, response, notify and offline-call queues). Timed waits read the
// run loop's clock.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "Platform/RunLoop/Clock.h"
#include "XQMessengerKit/inet/inetcore/ConditionLock.h"

template <class T>
class SafeQueue {
public:
    using Item = std::shared_ptr<T>;
    static constexpr uint64_t kCapacity = 10'000'000;

    // Appends the item and wakes one waiter. Unless forced, an item arriving when
    // the queue holds kCapacity items is dropped and false is answered.
    bool Put(Item item, bool force = false) {
        {
            MutexLock lock(mutex_);
            if (!force && count_ >= capacity_) return false;
            items_.push_back(std::move(item));
            ++count_;
        }
        // Signalled once the lock is free, so the woken taker does not block on it at once.
        condition_.Signal();
        return true;
    }

    // Puts the item at the front, whatever the count, and wakes one waiter.
    void PutFront(Item item) {
        {
            MutexLock lock(mutex_);
            items_.push_front(std::move(item));
            ++count_;
        }
        condition_.Signal();
    }

    // Waits without limit for an item and takes the front one.
    bool Get(Item& item) {
        MutexLock lock(mutex_);
        while (items_.empty()) condition_.Wait(lock, 0);
        take(item);
        return true;
    }

    // Waits until an item is there or the milliseconds have passed; false when the
    // queue was still empty at the deadline (at once for milliseconds <= 0).
    bool Get(int64_t milliseconds, Item& item) {
        MutexLock lock(mutex_);
        if (items_.empty()) {
            if (milliseconds <= 0) return false;
            const double deadline = Clock::currentTime() + double(milliseconds) / 1000.0;
            while (items_.empty()) {
                if (!condition_.WaitUntil(lock, deadline) && items_.empty()) return false;
            }
        }
        take(item);
        return true;
    }

    // Takes each item queued at the call once, front first, and puts it back at the end
    // when keep(item) answers true. The queue is not locked while keep runs, so keep may
    // put items on this queue; those are not visited.
    template <class Keep>
    void Sweep(Keep&& keep) {
        for (uint64_t n = Size(); n > 0; --n) {
            Item item;
            if (!Get(0, item)) break;
            if (keep(item)) Put(std::move(item), true);
        }
    }

    uint64_t Size() const {
        MutexLock lock(mutex_);
        return count_;
    }

private:
    void take(Item& item) {
        item = std::move(items_.front());
        items_.pop_front();
        --count_;
    }

    std::deque<Item> items_;
    mutable std::mutex mutex_;
    ConditionLock condition_;
    uint64_t count_ = 0;
    uint64_t capacity_ = kCapacity;
};
