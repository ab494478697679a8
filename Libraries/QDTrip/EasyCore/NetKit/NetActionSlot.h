// The base of the HTTP module's exchange slots: actions wait in push order and run
// through the HTTP client, at most `concurrency` at a time. The action ends with
// "statuscode" and "responsedata" (success for a status of 1 to 399, failure
// otherwise) or with the client's "error" (failure). The queue and the connection
// table live on the module's worker; completions arrive on the main thread and are
// handed back to the worker.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>

#include "Libraries/QDTrip/EasyCore/EasyActionSlot.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetConnection.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetConnectionTable.h"

class NetActionSlot : public EasyActionSlot {
    QD_CLASS(NetActionSlot, EasyActionSlot)
public:
    NetActionSlot() = default;

    // Fails an action whose "url" is no URL; queues the others. Filters are not asked.
    void pushEasyAction(const std::shared_ptr<EasyAction>& action) override;
    // Takes the action out of the queue, or stops its exchange; nothing is delivered.
    void cancelEasyAction(const std::shared_ptr<EasyAction>& action) override;

    virtual std::shared_ptr<NetConnection> createConnectionWith(const std::shared_ptr<EasyAction>& action);
    // Starts queued actions while fewer than `concurrency` connections are open.
    void schedulerAction();

    // Main thread: the connection reported; its end is handed to the worker.
    void netConnectionFinish(const std::shared_ptr<NSNotification>& notification);
    void netConnectionFailed(const std::shared_ptr<NSNotification>& notification);
    // Worker.
    void onNetConnectionFinish(const std::shared_ptr<NetConnection>& connection);
    void onNetConnectionFailed(const std::shared_ptr<NetConnection>& connection);
    void processConnectionFinish(const std::shared_ptr<EasyAction>& action);
    void processConnectionFailed(const std::shared_ptr<EasyAction>& action);

    uint32_t concurrency() const { return concurrency_; }
    // Worker only (and tests that run there).
    size_t waitingCount() const { return waiting_.size(); }
    size_t connectionCount() const { return connections_.size(); }

protected:
    NetActionSlot(uint32_t actionID, uint32_t concurrency) : EasyActionSlot(actionID), concurrency_(concurrency) {}

private:
    void handOver(const std::shared_ptr<NSNotification>& notification, bool finished);
    void ended(const std::shared_ptr<NetConnection>& connection, bool finished);

    uint32_t concurrency_ = std::numeric_limits<uint32_t>::max();
    std::deque<std::shared_ptr<EasyAction>> waiting_;
    NetConnectionTable connections_;
};
