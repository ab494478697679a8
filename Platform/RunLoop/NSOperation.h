// A unit of work for an NSOperationQueue (or to start by hand). Subclasses put
// the work in main() and look at isCancelled() while they run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/Runtime/NSObject.h"

class NSOperation : public NSObject {
    QD_CLASS(NSOperation, NSObject)
public:
    NSOperation() = default;

    // The work. The default does nothing.
    virtual void main() {}
    // Runs the operation on the calling thread, once: main() unless it was cancelled
    // before, then it is finished and its completion block runs.
    void start();
    // Marks the operation cancelled: a queued one never runs main(); a running one sees
    // isCancelled() and should stop early.
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }
    bool isExecuting() const { return state_.load() == State::Executing; }
    bool isFinished() const { return state_.load() == State::Finished; }

    // Runs on the operation's thread once it has finished (also when cancelled).
    void setCompletionBlock(std::function<void()> block);
    // Blocks until the operation has finished.
    void waitUntilFinished();

private:
    friend class NSOperationQueue;
    enum class State { Ready, Executing, Finished };
    std::atomic<State> state_{State::Ready};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> enqueued_{false};
    std::mutex mutex_;
    std::condition_variable finished_;
    std::function<void()> completion_;
};
