#include "XQMessengerKit/inet/inetcore/ProtoTcpConnect.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "Platform/RunLoop/Clock.h"
#include "XQMessengerKit/inet/commutils.h"
#include "XQMessengerKit/inet/inetcore/CMscHead.h"
#include "XQMessengerKit/inet/inetcore/INetImpl.h"
#include "XQMessengerKit/inet/inetcore/MutexLock.h"

bool ProtoTcpConnect::SendData(int cmdtype, uint32_t seqid, uint32_t timeout, std::string_view packet) {
    MutexLock lock(mutex);
    if (cmdtype == MSC_TYPE_REQUEST) {
        const uint32_t limited = std::clamp(timeout, kMinRequestTimeout, kMaxRequestTimeout);
        seqDeadlines[seqid] = Clock::currentTime() + limited;
    }
    // Written by the caller when the socket takes it: the engine's thread is woken only
    // for what is left. A failed write leaves the bytes for the engine; the read side
    // reports the loss.
    if (sendBuf.size() == 0) {
        const ssize_t written = WriteNoIntr(fd_, packet.data(), packet.size());
        if (written > 0) packet.remove_prefix(size_t(written));
    }
    if (packet.empty()) return false;
    sendBuf.write(packet);
    return true;
}

void ProtoTcpConnect::handleConnClosed() {
    MutexLock lock(mutex);
    for (const auto& [seqid, deadline] : seqDeadlines) engine_.NotifyConnLost(seqid);
    seqDeadlines.clear();
}

void ProtoTcpConnect::clearTimeoutSeq(double now) {
    MutexLock lock(mutex);
    for (auto it = seqDeadlines.begin(); it != seqDeadlines.end();) {
        if (it->second < now) {
            engine_.NotifyConnLost(it->first);
            it = seqDeadlines.erase(it);
        } else {
            ++it;
        }
    }
}

bool ProtoTcpConnect::handleWriteEvt() {
    MutexLock lock(mutex);
    size_t n = 0;
    const char* bytes = sendBuf.data(n);
    if (n == 0) return false;
    const ssize_t written = WriteNoIntr(fd_, bytes, n);
    // A failed write leaves the bytes for the next pass; the read side reports the loss.
    if (written > 0) sendBuf.writedSize(size_t(written));
    return true;
}

bool ProtoTcpConnect::handleReadEvt(char* buffer, size_t size) {
    ssize_t n;
    do {
        n = ::recv(fd_, buffer, size, 0);
    } while (n < 0 && errno == EINTR);
    if (n == 0) return false;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    MutexLock lock(mutex);
    recvBuf.write(buffer, size_t(n));
    try {
        while (engine_.ProcessMsgData(*this)) {
        }
    } catch (...) {
        return false;
    }
    return true;
}

size_t ProtoTcpConnect::outstandingCount() {
    MutexLock lock(mutex);
    return seqDeadlines.size();
}
