/*
 * Maps dispatch-style queues onto the platform. The main queue posts blocks to the main run loop.
 * The global queue wraps a single named operation queue that every priority shares. dispatch_async
 * and dispatch_sync do nothing for a null queue or an empty block.
 */
#include "Platform/RunLoop/DispatchQueue.h"

#include "Platform/RunLoop/NSBlockOperation.h"
#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/PerformSelector.h"

namespace {

class MainDispatchQueue final : public DispatchQueue {
public:
    void async(std::function<void()> block) override { NSRunLoop::mainRunLoop()->post(std::move(block)); }
    // The true argument makes the caller wait for the block.
    void sync(std::function<void()> block) override { performOnMainThread(std::move(block), true); }
};

class OperationDispatchQueue final : public DispatchQueue {
public:
    explicit OperationDispatchQueue(std::shared_ptr<NSOperationQueue> queue) : queue_(std::move(queue)) {}
    void async(std::function<void()> block) override { queue_->addOperationWithBlock(std::move(block)); }
    // The block runs as a single block operation on the operation queue, and the calling thread
    // blocks until that operation finishes.
    void sync(std::function<void()> block) override {
        auto op = NSBlockOperation::blockOperationWithBlock(std::move(block));
        queue_->addOperation(op);
        op->waitUntilFinished();
    }
    std::shared_ptr<NSOperationQueue> queue_;
};

const std::shared_ptr<OperationDispatchQueue>& globalQueue() {
    // Lives until the process exits; its worker threads end whenever it runs dry, and at
    // exit it waits for what is still running and joins its threads.
    static const std::shared_ptr<OperationDispatchQueue> queue = [] {
        auto q = std::make_shared<NSOperationQueue>();
        q->setName("global");
        return std::make_shared<OperationDispatchQueue>(std::move(q));
    }();
    return queue;
}

}  // namespace

dispatch_queue_t dispatch_get_main_queue() {
    // Allocated once and never freed, so every call answers the same queue object.
    static auto* queue = new dispatch_queue_t(std::make_shared<MainDispatchQueue>());
    return *queue;
}

// Priority and flags are ignored.
dispatch_queue_t dispatch_get_global_queue(long, unsigned long) { return globalQueue(); }

std::shared_ptr<NSOperationQueue> dispatchGlobalOperationQueue() { return globalQueue()->queue_; }

void dispatch_async(const dispatch_queue_t& queue, std::function<void()> block) {
    if (queue && block) queue->async(std::move(block));
}

void dispatch_sync(const dispatch_queue_t& queue, std::function<void()> block) {
    if (queue && block) queue->sync(std::move(block));
}

void dispatch_once(dispatch_once_t* flag, const std::function<void()>& block) {
    // With std::call_once, a block that throws leaves the flag unset, so the next call runs it
    // again.
    if (flag && block) std::call_once(*flag, block);
}
