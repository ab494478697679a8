/*
 * Downloads files for EasyAction requests. pushEasyAction answers at once when the target file
 * exists; otherwise it groups actions by URL into clusters, held in clusters_ and queued in
 * waiting_. schedulerCluster opens queued clusters as connections, up to kConcurrency at a time.
 * Each connection's end comes back through handOver, which takes the connection out and either
 * ends its cluster or queues it again for a retry.
 */
#include "Libraries/QDTrip/EasyCore/NetKit/NetResourceSlot.h"

#include <algorithm>

#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/NetKit/FileKit.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/NSNotification.h"

QD_IMPLEMENT_CLASS(NetResourceSlot)

void NetResourceSlot::pushEasyAction(const std::shared_ptr<EasyAction>& action) {
    Value table = action->metaTable();
    auto kit = FileKit::getInstance();
    const std::string target = table["target"].stringValue();
    // A target already on disk counts as done unless the request has a "force" key (only its
    // presence is checked), and the file's modify time is refreshed instead of downloading.
    if (kit->isFileExist(target) && !table.dictionaryPtr()->contains("force")) {
        kit->updateFileModifyTime(target);
        action->finichCallback();
        return;
    }
    std::string url = table["url"].stringValue();
    // A URL that does not parse is tried once more, percent-escaped as UTF-8. If that also fails,
    // the action fails at once; otherwise the escaped form becomes the cluster key and is stored
    // under "url".
    if (!NSURL::URLWithString(url)) {
        std::string escaped = NSString::stringByAddingPercentEscapesUsingEncoding(url, NSUTF8StringEncoding);
        if (!NSURL::URLWithString(escaped)) {
            action->failedCallback();
            return;
        }
        url = escaped;
        table.setObjectForKey(url, "url");
    }
    // A second request for a URL that is queued or downloading joins that cluster, so one download
    // serves both; the cluster keeps the target, cache, method and head of the first request.
    if (auto it = clusters_.find(url); it != clusters_.end()) {
        it->second->addEasyAction(action);
        return;
    }
    auto cluster = std::make_shared<NetResourceCluster>();
    Value clusterTable = cluster->metaTable();
    clusterTable.setObjectForKey(url, "url");
    for (const char* key : {"target", "cache", "method", "head"})
        if (const Value* value = table.dictionaryPtr()->find(key)) clusterTable.setObjectForKey(*value, key);
    cluster->addEasyAction(action);
    clusters_[url] = cluster;
    waiting_.push_back(cluster);
    schedulerCluster();
}

void NetResourceSlot::cancelEasyAction(const std::shared_ptr<EasyAction>& action) {
    auto it = clusters_.find(action->metaTable()["url"].stringValue());
    if (it == clusters_.end()) return;
    auto cluster = it->second;
    cluster->delEasyAction(action);
    // Other actions still wait on this URL, so the download goes on.
    if (cluster->getActionCount() > 0) return;
    dropCluster(cluster);
    connections_.close(cluster->getEasyUUID(), this);
    schedulerCluster();
}

std::shared_ptr<DownloadConnection> NetResourceSlot::createConnectionWith(const std::shared_ptr<NetResourceCluster>& cluster) {
    return std::make_shared<DownloadConnection>(cluster);
}

void NetResourceSlot::schedulerCluster() {
    // The callbacks hold only a weak pointer, so a report that arrives after the slot is gone is
    // dropped.
    std::weak_ptr<NetResourceSlot> weak = self<NetResourceSlot>();
    while (connections_.size() < kConcurrency && !waiting_.empty()) {
        auto cluster = std::move(waiting_.front());
        waiting_.pop_front();
        connections_.open(
            cluster->getEasyUUID(), createConnectionWith(cluster), self(),
            [weak](const auto& n) { if (auto slot = weak.lock()) slot->onNetConnectionFinish(n); },
            [weak](const auto& n) { if (auto slot = weak.lock()) slot->onNetConnectionFailed(n); });
    }
}

void NetResourceSlot::onNetConnectionFinish(const std::shared_ptr<NSNotification>& notification) {
    handOver(notification, true);
}

void NetResourceSlot::onNetConnectionFailed(const std::shared_ptr<NSNotification>& notification) {
    handOver(notification, false);
}

void NetResourceSlot::handOver(const std::shared_ptr<NSNotification>& notification, bool finished) {
    NetConnectionTable::handOver(this, notification, [self = self<NetResourceSlot>(), finished](const auto& ended) {
        auto connection = std::static_pointer_cast<DownloadConnection>(ended);
        auto cluster = connection->getCluster();
        // A download that a cancel stopped ends nothing.
        if (!self->connections_.take(cluster->getEasyUUID(), connection, self.get())) return;
        if (finished) self->processConnectionFinish(connection);
        else self->processConnectionFailed(cluster);
    });
}

void NetResourceSlot::processConnectionFinish(const std::shared_ptr<DownloadConnection>& connection) {
    endCluster(connection->getCluster(), true);
    schedulerCluster();
}

void NetResourceSlot::processConnectionFailed(const std::shared_ptr<NetResourceCluster>& cluster) {
    Value table = cluster->metaTable();
    const Value* retry = table.dictionaryPtr()->find("retry");
    // The first failure stores 0 and requeues the cluster. Each later failure adds 1 while the
    // stored value is at most 5, so the eighth failure (retry 6) ends the cluster as failed.
    if (!retry || retry->integerValue() <= kMaxRetry) {
        table.setObjectForKey(retry ? retry->integerValue() + 1 : 0, "retry");
        // The cluster goes to the back of the queue and stays in clusters_, so new requests for
        // its URL still join it.
        waiting_.push_back(cluster);
    } else {
        endCluster(cluster, false);
    }
    schedulerCluster();
}

void NetResourceSlot::endCluster(const std::shared_ptr<NetResourceCluster>& cluster, bool finished) {
    auto actions = cluster->getActionArray();
    // The cluster is emptied and dropped before any callback runs, so a callback that asks for the
    // same URL starts a new cluster.
    cluster->clearActionArray();
    dropCluster(cluster);
    for (auto& action : actions) {
        if (finished) action->finichCallback();
        else action->failedCallback();
    }
}

void NetResourceSlot::dropCluster(const std::shared_ptr<NetResourceCluster>& cluster) {
    auto it = clusters_.find(cluster->metaTable()["url"].stringValue());
    // The URL entry is erased only when it is this cluster, so a different cluster under the same
    // URL stays; every queued copy of this one is removed.
    if (it != clusters_.end() && it->second == cluster) clusters_.erase(it);
    std::erase(waiting_, cluster);
}
