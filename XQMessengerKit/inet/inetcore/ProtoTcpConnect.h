// One TCP connection of the network engine: its receive and send buffers and the
// table of requests sent on it that have not been answered yet. The mutex guards
// the buffers and the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

#include "XQMessengerKit/inet/inetcore/RecursiveMutex.h"
#include "XQMessengerKit/inet/inetcore/memfile.h"

class INetImpl;

class ProtoTcpConnect {
public:
    // Shortest and longest time a request waits for its answer, in seconds.
    static constexpr uint32_t kMinRequestTimeout = 1;
    static constexpr uint32_t kMaxRequestTimeout = 100;

    ProtoTcpConnect(INetImpl& engine, int fd) : engine_(engine), fd_(fd) {}

    int fd() const { return fd_; }

    // Sends packet bytes: written at once when nothing is waiting before them, else
    // (and whatever the socket does not take) queued for the engine's next write. A
    // request (cmdtype 0) is recorded as outstanding until now + timeout, the time-out
    // limited to 1..100 seconds. True when bytes are left waiting.
    bool SendData(int cmdtype, uint32_t seqid, uint32_t timeout, std::string_view packet);
    // The connection is gone: every outstanding request is answered with -2.
    void handleConnClosed();
    // Every outstanding request whose deadline is earlier than now is answered with -2.
    void clearTimeoutSeq(double now);
    // Writes what is waiting once; false when nothing was waiting.
    bool handleWriteEvt();
    // Reads once and frames every complete packet; false when the connection is
    // lost (peer closed, read error, corrupt packet stream).
    bool handleReadEvt(char* buffer, size_t size);

    // Number of requests waiting for their answer.
    size_t outstandingCount();

    memfile recvBuf;
    memfile sendBuf;
    RecursiveMutex mutex;
    std::map<uint32_t, double> seqDeadlines;  // sequence id -> deadline (clock seconds)

private:
    INetImpl& engine_;
    int fd_;
};
