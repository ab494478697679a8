// Operation queues: operations start in the order they were added, at most
// maxConcurrentOperationCount at a time (1 makes a serial queue), each on a
// worker thread of the queue. Worker threads are started when work arrives and
// end when the queue runs dry; destroying a queue waits for its operations and
// joins its threads.
//
// mainQueue() runs its operations one at a time on the main run loop.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/RunLoop/NSOperation.h"
#include "Platform/Runtime/NSObject.h"

class NSThread;

class NSOperationQueue final : public NSObject {
    QD_CLASS(NSOperationQueue, NSObject)
public:
    // The platform's choice: as many as there are operations, up to a generous bound.
    static constexpr int NSOperationQueueDefaultMaxConcurrentOperationCount = -1;

    NSOperationQueue();
    ~NSOperationQueue() override;

    static std::shared_ptr<NSOperationQueue> mainQueue();
    // The queue running the calling operation, or nullptr.
    static std::shared_ptr<NSOperationQueue> currentQueue();

    // An operation joins one queue once; adding it again, or a finished one, is ignored.
    void addOperation(const std::shared_ptr<NSOperation>& operation);
    void addOperationWithBlock(std::function<void()> block);
    // Cancels every operation of the queue: queued ones never run main(), running ones
    // see isCancelled().
    void cancelAllOperations();
    // Blocks until every operation added so far has finished (not on one of the queue's
    // own operations).
    void waitUntilAllOperationsAreFinished();

    // Operations not yet finished, in the order they were added.
    std::vector<std::shared_ptr<NSOperation>> operations() const;
    size_t operationCount() const;
    int maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(int count);
    std::string name() const;
    void setName(std::string name);

private:
    struct Core;
    static void workerLoop(const std::shared_ptr<Core>& core);
    void startWorkersLocked(std::unique_lock<std::mutex>& lock);

    std::shared_ptr<Core> core_;
};
