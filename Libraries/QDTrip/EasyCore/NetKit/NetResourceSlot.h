// Slot 10002 of the HTTP module: downloads a URL into the file at "target". An existing
// target (without "force") answers at once; simultaneous requests for one URL share one
// download (a cluster) and end together; at most 8 downloads run at once; a failed
// download is tried again, up to 8 tries in all, before every action of its cluster fails.
// Tables and queue live on the module's worker.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "Libraries/QDTrip/EasyCore/EasyActionSlot.h"
#include "Libraries/QDTrip/EasyCore/NetKit/DownloadConnection.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetConnectionTable.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetResourceCluster.h"

class NetResourceSlot : public EasyActionSlot {
    QD_CLASS(NetResourceSlot, EasyActionSlot)
public:
    static constexpr uint32_t kActionID = 10002;
    static constexpr uint32_t kConcurrency = 8;
    // Failures counted in "retry" beyond which the cluster fails (the first failure counts 0).
    static constexpr int64_t kMaxRetry = 5;

    NetResourceSlot() : EasyActionSlot(kActionID) {}

    void pushEasyAction(const std::shared_ptr<EasyAction>& action) override;
    // Takes the action out of its cluster; the last one out stops the download.
    void cancelEasyAction(const std::shared_ptr<EasyAction>& action) override;

    std::shared_ptr<DownloadConnection> createConnectionWith(const std::shared_ptr<NetResourceCluster>& cluster);
    void schedulerCluster();
    // Main thread: the download reported; its end is handed to the worker.
    void onNetConnectionFinish(const std::shared_ptr<NSNotification>& notification);
    void onNetConnectionFailed(const std::shared_ptr<NSNotification>& notification);
    // Worker.
    void processConnectionFinish(const std::shared_ptr<DownloadConnection>& connection);
    // The retry routine, for a cluster whose connection has been taken out.
    void processConnectionFailed(const std::shared_ptr<NetResourceCluster>& cluster);

    uint32_t concurrency() const { return kConcurrency; }
    // Worker only (and tests that run there).
    size_t clusterCount() const { return clusters_.size(); }
    size_t waitingCount() const { return waiting_.size(); }
    size_t connectionCount() const { return connections_.size(); }

private:
    void handOver(const std::shared_ptr<NSNotification>& notification, bool finished);
    // Ends every action of the cluster (in the order they joined) and forgets the cluster.
    void endCluster(const std::shared_ptr<NetResourceCluster>& cluster, bool finished);
    // Takes the cluster out of the cluster table and the waiting queue.
    void dropCluster(const std::shared_ptr<NetResourceCluster>& cluster);

    std::map<std::string, std::shared_ptr<NetResourceCluster>> clusters_;
    std::deque<std::shared_ptr<NetResourceCluster>> waiting_;
    NetConnectionTable connections_;
};
