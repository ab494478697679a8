/*
 * Runs HTTPRequest operations first in, first out, with at most maxConcurrent_ running at once.
 * Requests sit in waiting_ until startWaiting moves them to running_. Nothing moves before go(),
 * while the queue is suspended, or while cancelAllOperations is working. requestDidEnd frees a
 * request's slot and pumps the queue again. One mutex guards all lists and settings, and it is
 * released before any request is started or cancelled.
 */
#include "Platform/Network/NetworkQueue.h"

#include <algorithm>

QD_REGISTER_CLASS(NetworkQueue, b) {
    b.property("maxConcurrentOperationCount", &NetworkQueue::maxConcurrentOperationCount,
               &NetworkQueue::setMaxConcurrentOperationCount);
    b.selector("go", &NetworkQueue::go);
    b.selector("cancelAllOperations", &NetworkQueue::cancelAllOperations);
}

std::shared_ptr<NetworkQueue> NetworkQueue::sharedQueue() {
    static const std::shared_ptr<NetworkQueue> shared = [] {
        auto queue = std::make_shared<NetworkQueue>();
        // The shared queue keeps running when one request fails, and is started at once.
        queue->setShouldCancelAllRequestsOnFailure(false);
        queue->go();
        return queue;
    }();
    return shared;
}

void NetworkQueue::addOperation(std::shared_ptr<HTTPRequest> request) {
    if (!request) return;
    {
        std::lock_guard lock(mutex_);
        request->setQueue(self<NetworkQueue>());
        request->markQueued();
        waiting_.push_back(std::move(request));
    }
    // Starts the request right away if the queue runs and a slot is free.
    startWaiting();
}

void NetworkQueue::go() {
    {
        std::lock_guard lock(mutex_);
        started_ = true;
    }
    startWaiting();
}

bool NetworkQueue::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

void NetworkQueue::setSuspended(bool suspended) {
    {
        std::lock_guard lock(mutex_);
        suspended_ = suspended;
    }
    if (!suspended) startWaiting();
}

bool NetworkQueue::isSuspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

void NetworkQueue::cancelAllOperations() {
    std::vector<std::shared_ptr<HTTPRequest>> all;
    {
        std::lock_guard lock(mutex_);
        // Snapshot taken so that cancel() is called with the mutex released.
        all.assign(waiting_.begin(), waiting_.end());
        all.insert(all.end(), running_.begin(), running_.end());
    }
    {
        std::lock_guard lock(mutex_);
        ++cancellingAll_;  // nothing waiting starts while the others are being cancelled
    }
    for (auto& request : all) request->cancel();
    {
        std::lock_guard lock(mutex_);
        --cancellingAll_;
    }
    startWaiting();
}

int NetworkQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(mutex_);
    return maxConcurrent_;
}

void NetworkQueue::setMaxConcurrentOperationCount(int count) {
    {
        std::lock_guard lock(mutex_);
        // Clamped so at least one slot exists: 0 or -3 becomes 1.
        maxConcurrent_ = std::max(count, 1);
    }
    startWaiting();
}

bool NetworkQueue::shouldCancelAllRequestsOnFailure() const {
    std::lock_guard lock(mutex_);
    return cancelOnFailure_;
}

void NetworkQueue::setShouldCancelAllRequestsOnFailure(bool cancel) {
    std::lock_guard lock(mutex_);
    cancelOnFailure_ = cancel;
}

size_t NetworkQueue::requestsCount() const {
    std::lock_guard lock(mutex_);
    return waiting_.size() + running_.size();
}

size_t NetworkQueue::runningCount() const {
    std::lock_guard lock(mutex_);
    return running_.size();
}

std::vector<std::shared_ptr<HTTPRequest>> NetworkQueue::operations() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<HTTPRequest>> all(running_.begin(), running_.end());
    all.insert(all.end(), waiting_.begin(), waiting_.end());
    return all;
}

void NetworkQueue::requestDidEnd(const std::shared_ptr<HTTPRequest>& request, bool failed) {
    bool cancelOthers;
    {
        std::lock_guard lock(mutex_);
        std::erase(running_, request);
        std::erase(waiting_, request);
        // Other requests are cancelled only after the lock is released, since cancelAllOperations
        // takes the mutex itself.
        cancelOthers = failed && cancelOnFailure_;
    }
    if (cancelOthers) cancelAllOperations();
    startWaiting();
}

void NetworkQueue::startWaiting() {
    // Fills free slots one request at a time until a stop condition holds.
    for (;;) {
        std::shared_ptr<HTTPRequest> next;
        {
            std::lock_guard lock(mutex_);
            if (!started_ || suspended_ || cancellingAll_ > 0 || waiting_.empty() || int(running_.size()) >= maxConcurrent_)
                return;
            next = waiting_.front();
            waiting_.pop_front();
            // Requests cancelled or finished while waiting are dropped without taking a slot, and
            // the loop tries the next one.
            if (next->isCancelled() || next->isFinished()) continue;
            running_.push_back(next);
        }
        // Started outside the lock; a request that fails to start gives its slot back.
        if (!next->startFromQueue()) {
            std::lock_guard lock(mutex_);
            std::erase(running_, next);
        }
    }
}
