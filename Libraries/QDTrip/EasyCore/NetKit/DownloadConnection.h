// The download of one cluster into its "target" file, through the "cache" file from
// which an interrupted download resumes. A completed answer below 400 is a finished
// download; an answer of 400 or more, like a transport failure, is a failed one, and a
// failed download leaves no file at "target" (the "cache" file stays for the next try,
// except after a download larger than kMaxDownloadBytes, which leaves no file at all).
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDTrip/EasyCore/NetKit/NetConnection.h"
#include "Libraries/QDTrip/EasyCore/NetKit/NetResourceCluster.h"

class DownloadConnection : public NetConnection {
    QD_CLASS(DownloadConnection, NetConnection)
public:
    // The slot's files are small resources: anything larger is refused.
    static constexpr uint64_t kMaxDownloadBytes = uint64_t(16) << 20;

    DownloadConnection() = default;
    // initWithCluster:
    explicit DownloadConnection(std::shared_ptr<NetResourceCluster> cluster) : cluster_(std::move(cluster)) {}

    const std::shared_ptr<NetResourceCluster>& getCluster() const { return cluster_; }

    void start() override;

private:
    void finished(int status);
    void failed();

    std::shared_ptr<NetResourceCluster> cluster_;
};
