// A network queue that, while suspended, holds back at most maxQueuedOperationCount
// requests and drops the oldest held one for each further request; the dropped
// requests never run and report nothing. Resuming adds the held requests to the
// running queue in the order they came.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "Platform/Network/NetworkQueue.h"

class DroppableNetworkQueue : public NetworkQueue {
    QD_CLASS(DroppableNetworkQueue, NetworkQueue)
public:
    static constexpr int32_t kDefaultMaxQueuedOperationCount = 5;

    DroppableNetworkQueue() = default;

    void addOperation(std::shared_ptr<HTTPRequest> request) override;
    void setSuspended(bool suspended) override;

    int32_t maxQueuedOperationCount() const { return maxQueued_; }
    // At least 1.
    void setMaxQueuedOperationCount(int32_t count);
    // How many held requests were dropped.
    int32_t droppedCount() const { return dropped_; }
    size_t heldCount() const { return held_.size(); }

private:
    int32_t maxQueued_ = kDefaultMaxQueuedOperationCount;
    std::deque<std::shared_ptr<HTTPRequest>> held_;
    int32_t dropped_ = 0;
};
