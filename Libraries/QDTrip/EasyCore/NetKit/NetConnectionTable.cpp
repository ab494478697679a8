/*
 * Keeps a slot's map from id to open connection and pairs each entry with two notification
 * observers. open adds the entry and both observers, then starts the connection. take and close
 * remove the entry and both observers and cancel the connection. handOver drops the observers on
 * the main thread before moving the result to the module's worker.
 */
#include "Libraries/QDTrip/EasyCore/NetKit/NetConnectionTable.h"

#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetModule.h"
#include "Platform/RunLoop/NSNotificationCenter.h"

void NetConnectionTable::open(const Key& key, const std::shared_ptr<NetConnection>& connection,
                              const std::shared_ptr<NSObject>& observer, Callback onFinish, Callback onFailed) {
    // Assigning replaces whatever entry was already under the key.
    connections_[key] = connection;
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(observer, NetConnection::kFinishNotification, Value(connection), std::move(onFinish));
    center->addObserver(observer, NetConnection::kFailedNotification, Value(connection), std::move(onFailed));
    // The observers are in place before start, so the connection's first report already has
    // someone listening.
    connection->start();
}

void NetConnectionTable::stopObserving(const NSObject* observer, const std::shared_ptr<NetConnection>& connection) {
    auto center = NSNotificationCenter::defaultCenter();
    center->removeObserverNameObject(observer, NetConnection::kFinishNotification, Value(connection));
    center->removeObserverNameObject(observer, NetConnection::kFailedNotification, Value(connection));
}

void NetConnectionTable::handOver(const NSObject* observer, const std::shared_ptr<NSNotification>& notification,
                                  std::function<void(const std::shared_ptr<NetConnection>&)> then) {
    auto connection = notification->object().objectAs<NetConnection>();
    // A notification whose object is not a connection is ignored.
    if (!connection) return;
    stopObserving(observer, connection);
    EasyCore::getInstace()->getWorkerThread(NetModule::kModuleID)->post(
        [connection, then = std::move(then)] { then(connection); });
}

bool NetConnectionTable::take(const Key& key, const std::shared_ptr<NetConnection>& connection, const NSObject* observer) {
    auto it = connections_.find(key);
    // Matching by identity as well as key keeps a late report from an old connection from removing
    // a newer one opened under the same key.
    if (it == connections_.end() || it->second != connection) return false;
    connections_.erase(it);
    stopObserving(observer, connection);
    // Cancelling after a finished exchange still clears the request the connection holds on the
    // main thread.
    connection->cancel();
    return true;
}

bool NetConnectionTable::close(const Key& key, const NSObject* observer) {
    auto it = connections_.find(key);
    if (it == connections_.end()) return false;
    auto connection = std::move(it->second);
    connections_.erase(it);
    stopObserving(observer, connection);
    connection->cancel();
    return true;
}
