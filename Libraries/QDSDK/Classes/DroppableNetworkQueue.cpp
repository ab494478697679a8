/*
 * While suspended, requests wait in held_ and the oldest is dropped once maxQueued_ are waiting;
 * resuming passes them to the base queue in arrival order before the base itself resumes.
 */
#include "DroppableNetworkQueue.h"

#include <algorithm>

QD_REGISTER_CLASS(DroppableNetworkQueue, b) {
    b.property("maxQueuedOperationCount", &DroppableNetworkQueue::maxQueuedOperationCount,
               &DroppableNetworkQueue::setMaxQueuedOperationCount);
}

void DroppableNetworkQueue::setMaxQueuedOperationCount(int32_t count) { maxQueued_ = std::max<int32_t>(count, 1); }

void DroppableNetworkQueue::addOperation(std::shared_ptr<HTTPRequest> request) {
    if (!request) return;
    if (!isSuspended()) {
        NetworkQueue::addOperation(std::move(request));
        return;
    }
    // A loop, not a test: a lowered limit can leave more held than allowed, e.g. 5 held with limit
    // 2 drops 4, leaving 1 plus the new one.
    while (held_.size() >= size_t(maxQueued_)) {
        held_.pop_front();
        ++dropped_;
    }
    held_.push_back(std::move(request));
}

void DroppableNetworkQueue::setSuspended(bool suspended) {
    if (!suspended) {
        // held_ is emptied before any request is handed on.
        auto held = std::move(held_);
        held_.clear();
        for (auto& request : held) NetworkQueue::addOperation(std::move(request));
    }
    NetworkQueue::setSuspended(suspended);
}
