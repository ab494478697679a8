/*
 * Runs queued actions through connections kept in a table keyed by each action's id.
 * pushEasyAction queues an action and schedulerAction opens connections up to the concurrency
 * limit. A connection's notification arrives on the main thread and is handed to the worker.
 * There, ended removes the entry, fires the action's callback and schedules again. A cancel
 * removes the entry first, so any later report from that connection does nothing.
 */
#include "Libraries/QDTrip/EasyCore/NetKit/NetActionSlot.h"

#include <algorithm>

#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/NSNotification.h"

QD_IMPLEMENT_CLASS(NetActionSlot)

void NetActionSlot::pushEasyAction(const std::shared_ptr<EasyAction>& action) {
    // A missing or unparsable url fails at once, on the calling thread, and never takes a place in
    // the queue.
    if (!NSURL::URLWithString(action->metaTable()["url"].stringValue())) {
        action->failedCallback();
        return;
    }
    waiting_.push_back(action);
    schedulerAction();
}

void NetActionSlot::cancelEasyAction(const std::shared_ptr<EasyAction>& action) {
    std::erase(waiting_, action);
    // Reschedules only when an open connection was closed, because removing a waiting action frees
    // no connection place.
    if (connections_.close(action->getEasyUUID(), this)) schedulerAction();
}

std::shared_ptr<NetConnection> NetActionSlot::createConnectionWith(const std::shared_ptr<EasyAction>& action) {
    return std::make_shared<NetConnection>(action);
}

void NetActionSlot::schedulerAction() {
    // The callbacks hold the slot weakly, so a notification that arrives after the slot is gone
    // does nothing.
    std::weak_ptr<NetActionSlot> weak = self<NetActionSlot>();
    while (connections_.size() < concurrency_ && !waiting_.empty()) {
        auto action = std::move(waiting_.front());
        waiting_.pop_front();
        // open starts the connection right away, so the size checked on the next pass already
        // counts it.
        connections_.open(
            action->getEasyUUID(), createConnectionWith(action), self(),
            [weak](const auto& n) { if (auto slot = weak.lock()) slot->netConnectionFinish(n); },
            [weak](const auto& n) { if (auto slot = weak.lock()) slot->netConnectionFailed(n); });
    }
}

void NetActionSlot::netConnectionFinish(const std::shared_ptr<NSNotification>& notification) { handOver(notification, true); }
void NetActionSlot::netConnectionFailed(const std::shared_ptr<NSNotification>& notification) { handOver(notification, false); }

void NetActionSlot::handOver(const std::shared_ptr<NSNotification>& notification, bool finished) {
    NetConnectionTable::handOver(this, notification, [self = self<NetActionSlot>(), finished](const auto& connection) {
        if (finished) self->onNetConnectionFinish(connection);
        else self->onNetConnectionFailed(connection);
    });
}

void NetActionSlot::onNetConnectionFinish(const std::shared_ptr<NetConnection>& connection) { ended(connection, true); }
void NetActionSlot::onNetConnectionFailed(const std::shared_ptr<NetConnection>& connection) { ended(connection, false); }

void NetActionSlot::ended(const std::shared_ptr<NetConnection>& connection, bool finished) {
    auto action = connection->getAction();
    // A connection that a cancel took out already ends nothing.
    if (!connections_.take(action->getEasyUUID(), connection, this)) return;
    if (finished) processConnectionFinish(action);
    else processConnectionFailed(action);
}

void NetActionSlot::processConnectionFinish(const std::shared_ptr<EasyAction>& action) {
    // The callback runs before rescheduling, so the next queued action starts only after this
    // one's result is delivered.
    action->finichCallback();
    schedulerAction();
}

void NetActionSlot::processConnectionFailed(const std::shared_ptr<EasyAction>& action) {
    action->failedCallback();
    schedulerAction();
}
