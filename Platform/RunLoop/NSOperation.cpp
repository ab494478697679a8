/*
 * Runs an operation's lifecycle: start moves it from Ready to Executing, runs main unless
 * cancelled, marks it Finished under the mutex so waiters cannot miss the change, and calls the
 * completion block after the lock is released.
 */
#include "Platform/RunLoop/NSOperation.h"

QD_IMPLEMENT_CLASS(NSOperation)

void NSOperation::start() {
    State expected = State::Ready;
    // Only one caller wins the exchange; a repeated or concurrent start returns at once.
    if (!state_.compare_exchange_strong(expected, State::Executing)) return;
    // The operation stays alive until it has reported, whoever else lets go of it.
    auto keep = weak_from_this().lock();
    if (!isCancelled()) main();
    std::function<void()> completion;
    {
        std::lock_guard lock(mutex_);
        state_ = State::Finished;
        completion = std::move(completion_);
        finished_.notify_all();
    }
    if (completion) completion();
}

void NSOperation::cancel() { cancelled_ = true; }

void NSOperation::setCompletionBlock(std::function<void()> block) {
    std::lock_guard lock(mutex_);
    completion_ = std::move(block);
}

void NSOperation::waitUntilFinished() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return state_.load() == State::Finished; });
}
