// The open connections of an HTTP slot, keyed by the 16-byte id of what each serves
// (an action, a download cluster), together with the watching of each connection's two
// notifications. Used on the module's worker only; the notification callbacks run on
// the main thread, where the connections report.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "Libraries/QDTrip/EasyCore/EasyCoreObject.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetConnection.h"

class NSNotification;

class NetConnectionTable {
public:
    using Key = EasyCoreObject::EasyUUID;
    using Callback = std::function<void(const std::shared_ptr<NSNotification>&)>;

    size_t size() const { return connections_.size(); }
    bool empty() const { return connections_.empty(); }

    // Enters the connection, has `observer` watch its finish and failure (the callbacks
    // run on the main thread) and starts it.
    void open(const Key& key, const std::shared_ptr<NetConnection>& connection, const std::shared_ptr<NSObject>& observer,
              Callback onFinish, Callback onFailed);
    // Stops `observer` watching the connection (any thread).
    static void stopObserving(const NSObject* observer, const std::shared_ptr<NetConnection>& connection);
    // On the main thread, for a watched connection's notification: stops `observer`
    // watching it and queues `then` with it on the HTTP module's worker.
    static void handOver(const NSObject* observer, const std::shared_ptr<NSNotification>& notification,
                         std::function<void(const std::shared_ptr<NetConnection>&)> then);
    // When `connection` is still the one open under `key`: stops watching it, removes and
    // cancels it, and answers YES. NO when it was taken out before (a cancel came first).
    bool take(const Key& key, const std::shared_ptr<NetConnection>& connection, const NSObject* observer);
    // Takes out whatever connection is open under `key` (stops watching, cancels);
    // answers whether there was one.
    bool close(const Key& key, const NSObject* observer);

private:
    std::map<Key, std::shared_ptr<NetConnection>> connections_;
};
