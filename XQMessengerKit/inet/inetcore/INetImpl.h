// The network engine of the messaging core: one thread that polls the registered
// TCP connection, writes queued packet bytes, reads and frames incoming packets
// and puts every packet on the receive queue. It answers each request that is
// lost with its connection, or not answered in time, with a made-up -2 response,
// and each packet that waited too long for a connection with -3, so that every
// call of the call layer ends.
//
// Sockets taken out of service are shut down at once (the peer sees the close)
// but their descriptors are closed only by the deferred-close sweep, more than
// 10 seconds later, so that a pass of the poll loop still working on one never
// meets a descriptor number that was given out again. The sweep runs with the
// time-out scan on every pass. Only descriptors the engine took into service
// are ever closed by it.
//
// Locks, outermost first: the call layer's core mutex, engineMutex, a
// connection's mutex, a queue's own mutex. Every time-out reads Clock::current().
//
// INetImpl::Instance() is the process's engine; tests make engines of their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "XQMessengerKit/inet/inetcore/ConnPollFD.h"
#include "XQMessengerKit/inet/inetcore/RecursiveMutex.h"
#include "XQMessengerKit/inet/inetcore/SProtoMsg.h"
#include "XQMessengerKit/inet/inetcore/SafeQueue.h"

class INetImpl {
public:
    static constexpr size_t kMaxPollFds = 8;
    static constexpr size_t kReadBufferSize = 128 * 1024;
    static constexpr int kPollTimeoutMs = 100;
    // A retired socket is closed once more than this many seconds have passed.
    static constexpr double kDeferredCloseSeconds = 10;
    // The time-out scan runs from this pass on.
    static constexpr uint64_t kFirstScanPass = 11;

    INetImpl();
    ~INetImpl();
    INetImpl(const INetImpl&) = delete;
    INetImpl& operator=(const INetImpl&) = delete;

    // The process's engine, made on first use and never destroyed.
    static const std::shared_ptr<INetImpl>& Instance();

    // Starts the engine thread once; later calls do nothing. True.
    bool Start();
    // Ends the engine thread (the exit path): packets still waiting for a
    // connection go to the receive queue with -3, and every socket the engine
    // holds is closed. Not used by the application, which keeps its engine.
    void Stop();
    bool isRunning() const { return running_.load(); }

    // Takes a connected socket into service, retiring every earlier registration
    // (their outstanding requests are answered with -2). The socket becomes
    // non-blocking; false (nothing registered) when that fails.
    bool RegisterFd(int fd);
    // Takes a socket out of service: its outstanding requests are answered with
    // -2 and it is closed by the sweep. Nothing for -1 or a socket the engine
    // does not hold.
    void UnRegisterFd(int fd);
    // Records a socket for the deferred close (only one the engine holds).
    void closeFd(int fd);
    // Sets the poll interest of a registered socket; false when not running or not registered.
    bool SetPollEvents(int fd, bool read, bool write);

    // Hands one packet to the transport: with no connection registered it waits
    // in the pending-send queue (failed with -3 once its time-out has passed),
    // otherwise it is assembled and queued on the lowest registered socket.
    void PostMsg(int cmdtype, uint32_t cmdid, uint32_t seqid, std::string_view ext, std::string_view body,
                 bool encrypt, bool compress, uint32_t timeout, uint16_t checksum);
    // Takes a packet off the receive queue, waiting up to the milliseconds; null when none came.
    SProtoMsgPtr GetRecvMsg(int64_t milliseconds);
    // Posts again every packet that waited for a connection, oldest first.
    void FlushPendingSend();

    // ----- used by the connections and the framing
    // Takes one complete packet off the connection's receive buffer and puts it on
    // the receive queue; false when more bytes are needed. Throws INetException on a
    // corrupt stream.
    bool ProcessMsgData(ProtoTcpConnect& conn);
    void SaveRspMsg(SProtoMsgPtr msg);
    // A made-up -2 response for a request that is lost.
    void NotifyConnLost(uint32_t seqid);
    // The marker of a lost connection (type 254, -2) naming the socket.
    void PostConnLostMarker(int fd);

    // ----- for the service threads and tests
    // Puts an empty item on the receive queue, so that a waiting GetRecvMsg returns.
    void WakeReceiver();
    size_t registeredCount();
    size_t closingCount();
    size_t pendingSendCount() const { return size_t(pendingSendQueue_.Size()); }
    // Outstanding requests of the registered connections.
    size_t outstandingCount();
    // The deadline (clock seconds) of an outstanding request on a registered connection.
    std::optional<double> outstandingDeadline(uint32_t seqid);

private:
    void Run();
    void CheckTimeouts();
    void sweepClosingFds(double now, bool all);
    void wakePoll();
    void dropWriteInterestIfIdle(const std::shared_ptr<ProtoTcpConnect>& conn);
    [[noreturn]] static void notRunning(const char* operation);

    std::map<int, std::shared_ptr<ConnPollFD>> registry_;
    SafeQueue<SProtoMsg> recvQueue_;
    SafeQueue<SProtoMsg> pendingSendQueue_;
    std::map<int, double> closingFds_;
    RecursiveMutex engineMutex_;
    std::atomic<bool> running_{false};
    std::atomic<bool> started_{false};
    std::thread thread_;
    int wakeFd_ = -1;  // eventfd that ends a poll early when there is something to send
};
