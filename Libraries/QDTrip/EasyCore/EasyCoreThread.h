// A worker thread of the action framework: a thread whose run loop runs for the
// life of the process, kept busy by a repeating keep-alive timer. Pushes, cancels
// and completions are queued calls on its run loop and run in the order queued.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "Platform/RunLoop/NSThread.h"

class NSTimer;

class EasyCoreThread : public NSThread {
    QD_CLASS(EasyCoreThread, NSThread)
public:
    static constexpr double kKeepAliveInterval = 5.0;

    EasyCoreThread() = default;
    ~EasyCoreThread() override;

    // Schedules the repeating timer (onThreadUpdate) and runs the run loop.
    void main() override;
    // The keep-alive timer's call: nothing to do.
    virtual void onThreadUpdate(const std::shared_ptr<NSTimer>& timer);

    // Pushes queued on this worker and not yet handed to a module. It starts at 0 when
    // the object is made (not when the thread body starts, so that a push queued before
    // the body runs is not lost from the count).
    uint32_t actionCount() const { return actionCount_.load(); }
    void setActionCount(uint32_t count) { actionCount_.store(count); }
    void increaseActionCount() { actionCount_.fetch_add(1); }
    void decreaseActionCount() { actionCount_.fetch_sub(1); }

protected:
    // Seconds between two calls of onThreadUpdate.
    virtual double updateInterval() const { return kKeepAliveInterval; }

private:
    std::atomic<uint32_t> actionCount_{0};
    std::mutex timerMutex_;
    std::shared_ptr<NSTimer> timer_;
};
