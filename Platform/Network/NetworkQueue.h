// A queue of HTTP requests that runs at most maxConcurrentOperationCount of them at
// a time, in the order they were added. Requests report on the main run loop; the
// next waiting request starts when a running one has reported.
//
// A new queue holds its requests until go(); setSuspended(YES) holds back the start
// of further requests (running ones go on) until setSuspended(NO). Subclasses (the
// service client's droppable queue) override addOperation and setSuspended.
//
// Use a queue from the main thread.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/NSObject.h"

class NetworkQueue : public NSObject {
    QD_CLASS(NetworkQueue, NSObject)
public:
    static constexpr int kDefaultMaxConcurrentOperationCount = 4;

    NetworkQueue() = default;
    static std::shared_ptr<NetworkQueue> queue() { return std::make_shared<NetworkQueue>(); }
    // The process-wide queue of startAsynchronous(): started, never suspended, 4 at a
    // time, a failure does not cancel the other requests.
    static std::shared_ptr<NetworkQueue> sharedQueue();

    virtual void addOperation(std::shared_ptr<HTTPRequest> request);
    // Starts running the queue's requests.
    void go();
    bool isStarted() const;
    virtual void setSuspended(bool suspended);
    bool isSuspended() const;
    // Cancels every waiting and running request (each reports the cancelled failure).
    void cancelAllOperations();

    int maxConcurrentOperationCount() const;
    // At least 1.
    void setMaxConcurrentOperationCount(int count);
    // When a request fails (other than by cancel), cancel all the others (default YES).
    bool shouldCancelAllRequestsOnFailure() const;
    void setShouldCancelAllRequestsOnFailure(bool cancel);

    // Waiting plus running.
    size_t requestsCount() const;
    size_t runningCount() const;
    std::vector<std::shared_ptr<HTTPRequest>> operations() const;

    // A request of this queue has reported its end.
    void requestDidEnd(const std::shared_ptr<HTTPRequest>& request, bool failed);

private:
    void startWaiting();

    mutable std::recursive_mutex mutex_;
    std::deque<std::shared_ptr<HTTPRequest>> waiting_;
    std::vector<std::shared_ptr<HTTPRequest>> running_;
    int maxConcurrent_ = kDefaultMaxConcurrentOperationCount;
    bool started_ = false;
    bool suspended_ = false;
    bool cancelOnFailure_ = true;
    int cancellingAll_ = 0;
};
