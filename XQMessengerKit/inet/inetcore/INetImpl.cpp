/*
 * Runs one poll thread that drives the registered TCP connection and hands results to callers
 * through recvQueue_: replies carry rspret 0, requests of a lost connection -2, and messages never
 * sent -3. PostMsg frames a message and gives it to the connection. With no connection registered,
 * it keeps the message in pendingSendQueue_ until FlushPendingSend reposts it or CheckTimeouts
 * fails it. engineMutex_ guards the registry, the pending queue and the closing descriptors; where
 * a connection's mutex is also taken here, it comes second. Start must come before RegisterFd and
 * PostMsg, which otherwise abort the process.
 */
#include "XQMessengerKit/inet/inetcore/INetImpl.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "Platform/RunLoop/Clock.h"
#include "XQMessengerKit/inet/commutils.h"
#include "XQMessengerKit/inet/inetcore/CMscHead.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/MutexLock.h"
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"

// Without an eventfd (a negative wakeFd_), wakePoll does nothing, and the loop only notices new
// registrations or posted data when poll times out after kPollTimeoutMs.
INetImpl::INetImpl() { wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

// Stop joins the loop thread first, so the thread no longer polls wakeFd_ when it is closed.
INetImpl::~INetImpl() {
    Stop();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Allocated once and never freed, so the engine is not destroyed at program exit; every caller
// gets the same shared_ptr.
const std::shared_ptr<INetImpl>& INetImpl::Instance() {
    static auto* engine = new std::shared_ptr<INetImpl>(std::make_shared<INetImpl>());
    return *engine;
}

// Only the first call starts the loop thread; every later call, even one after Stop, returns true
// at once because started_ is never reset.
bool INetImpl::Start() {
    if (started_.exchange(true)) return true;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Only the call that finds the engine running does the work. The loop is woken and joined before
// the queues are touched; then each pending message ends with -3, and every registered descriptor
// is closed at once instead of after the deferral.
void INetImpl::Stop() {
    if (!running_.exchange(false)) return;
    wakePoll();
    if (thread_.joinable()) thread_.join();
    MutexLock lock(engineMutex_);
    SProtoMsgPtr msg;
    while (pendingSendQueue_.Get(0, msg)) {
        msg->rspret = -3;
        recvQueue_.Put(std::move(msg));
    }
    for (auto& [fd, entry] : registry_) closingFds_.emplace(fd, 0);
    registry_.clear();
    sweepClosingFds(0, true);
}

void INetImpl::notRunning(const char* operation) {
    std::fprintf(stderr, "INetImpl: %s before the engine was started\n", operation);
    std::abort();
}

// The engine keeps a single connection: each previously registered descriptor is shut down and
// queued for closing, and its outstanding requests end through handleConnClosed. A negative fd, or
// one that cannot be made non-blocking, returns false and leaves the registry untouched.
bool INetImpl::RegisterFd(int fd) {
    if (!running_) notRunning("RegisterFd");
    if (fd < 0 || !setnonblocking(fd)) return false;
    std::vector<std::shared_ptr<ConnPollFD>> retired;
    {
        MutexLock lock(engineMutex_);
        for (auto& [oldFd, entry] : registry_) {
            // closeFd acts only on descriptors still in registry_, so it must run before the
            // clear.
            closeFd(oldFd);
            retired.push_back(entry);
        }
        registry_.clear();
        auto entry = std::make_shared<ConnPollFD>();
        entry->conn = std::make_shared<ProtoTcpConnect>(*this, fd);
        entry->fd = fd;
        entry->events = ConnPollFD::kAlways | ConnPollFD::kRead | ConnPollFD::kWrite;
        registry_[fd] = std::move(entry);
        // Requests still outstanding on a retired connection can no longer be
        // answered: they end with -2 like those of a lost connection.
        for (auto& entry : retired) entry->conn->handleConnClosed();
    }
    // Wakes the loop so the new descriptor joins the next poll instead of waiting out the
    // time-out.
    wakePoll();
    return true;
}

// An unknown descriptor changes nothing; a known one is shut down and removed, and its outstanding
// requests end.
void INetImpl::UnRegisterFd(int fd) {
    if (fd < 0) return;
    MutexLock lock(engineMutex_);
    // Runs before the erase for the same reason as in RegisterFd: closeFd ignores descriptors not
    // in registry_.
    closeFd(fd);
    auto it = registry_.find(fd);
    if (it == registry_.end()) return;
    auto entry = it->second;
    registry_.erase(it);
    entry->conn->handleConnClosed();
}

// A descriptor already closing keeps its first timestamp, so a repeated call does not delay its
// close; sweepClosingFds closes it once kDeferredCloseSeconds have passed.
void INetImpl::closeFd(int fd) {
    if (fd < 0) return;
    MutexLock lock(engineMutex_);
    if (closingFds_.count(fd)) return;
    if (!registry_.count(fd)) return;  // not ours: never closed by the sweep
    closingFds_[fd] = Clock::currentTime();
    // The peer sees the end at once; the descriptor number stays taken until the sweep.
    ::shutdown(fd, SHUT_RDWR);
}

// Error and hang-up interest is always kept; returns false when the engine is stopped or fd is not
// registered.
bool INetImpl::SetPollEvents(int fd, bool read, bool write) {
    if (!running_) return false;
    MutexLock lock(engineMutex_);
    auto it = registry_.find(fd);
    if (it == registry_.end()) return false;
    int16_t events = ConnPollFD::kAlways;
    if (read) events |= ConnPollFD::kRead;
    if (write) events |= ConnPollFD::kWrite;
    it->second->events = events;
    return true;
}

// With no connection, the message is copied whole, stamped with the current time and queued;
// otherwise it is framed and handed to the single registered connection.
void INetImpl::PostMsg(int cmdtype, uint32_t cmdid, uint32_t seqid, std::string_view ext, std::string_view body,
                       bool encrypt, bool compress, uint32_t timeout, uint16_t checksum) {
    if (!running_) notRunning("PostMsg");
    MutexLock lock(engineMutex_);
    if (registry_.empty()) {
        auto msg = std::make_shared<SProtoMsg>();
        msg->cmdtype = cmdtype;
        msg->cmdid = cmdid;
        msg->seqid = seqid;
        msg->ext = std::string(ext);
        msg->data = std::string(body);
        msg->encrypt = encrypt;
        msg->compress = compress;
        msg->timeout = timeout;
        msg->checksum = checksum;
        msg->rspret = 0;
        msg->sendtime = Clock::currentTime();
        pendingSendQueue_.Put(std::move(msg));
        return;
    }
    std::string packet = AssemblePacket(uint8_t(cmdtype), cmdid, seqid, ext, body, encrypt, compress, checksum);
    if (packet.empty()) {
        // Too large to be framed: the call ends as never sent.
        auto msg = std::make_shared<SProtoMsg>();
        msg->cmdtype = cmdtype;
        msg->cmdid = cmdid;
        msg->seqid = seqid;
        msg->rspret = -3;
        recvQueue_.Put(std::move(msg));
        return;
    }
    auto& entry = registry_.begin()->second;
    if (!entry->conn->SendData(cmdtype, seqid, timeout, packet)) return;
    // Sets write interest and wakes the loop, so the queued bytes go out on the next poll rather
    // than after the time-out.
    entry->events = ConnPollFD::kAlways | ConnPollFD::kRead | ConnPollFD::kWrite;
    wakePoll();
}

// Returns nullptr when nothing arrives within milliseconds; the entry WakeReceiver puts also comes
// back as nullptr.
SProtoMsgPtr INetImpl::GetRecvMsg(int64_t milliseconds) {
    SProtoMsgPtr msg;
    if (!recvQueue_.Get(milliseconds, msg)) return nullptr;
    return msg;
}

// PostMsg restamps sendtime, so a message that goes back to the queue here starts its timeout
// again from now.
void INetImpl::FlushPendingSend() {
    MutexLock lock(engineMutex_);
    // Each packet once: with no connection registered it goes straight back.
    pendingSendQueue_.Sweep([this](const SProtoMsgPtr& msg) {
        PostMsg(msg->cmdtype, msg->cmdid, msg->seqid, msg->ext, msg->data, msg->encrypt, msg->compress, msg->timeout,
                msg->checksum);
        return false;
    });
}

// Takes at most one complete message out of recvBuf and returns false when there is none.
bool INetImpl::ProcessMsgData(ProtoTcpConnect& conn) {
    MutexLock lock(conn.mutex);
    SProtoMsgPtr msg = ExtractMsgData(conn.recvBuf);
    if (!msg) return false;
    // A notify carries the server's own sequence numbers; only answers end a request.
    if (!IsNotifyPacket(msg->cmdtype, msg->cmdid)) conn.seqDeadlines.erase(msg->seqid);
    SaveRspMsg(std::move(msg));
    return true;
}

// rspret 0 marks a real reply, set apart from -2 (connection lost) and -3 (never sent).
void INetImpl::SaveRspMsg(SProtoMsgPtr msg) {
    msg->rspret = 0;
    recvQueue_.Put(std::move(msg));
}

// One synthetic response for a single outstanding seqid, with cmdid 0.
void INetImpl::NotifyConnLost(uint32_t seqid) {
    auto msg = std::make_shared<SProtoMsg>();
    msg->cmdtype = MSC_TYPE_RESPONSE;
    msg->rspret = -2;
    msg->seqid = seqid;
    msg->cmdid = 0;
    recvQueue_.Put(std::move(msg));
}

// One marker per lost connection, carrying its descriptor instead of a sequence number.
void INetImpl::PostConnLostMarker(int fd) {
    auto msg = std::make_shared<SProtoMsg>();
    msg->cmdtype = MSC_TYPE_CONNLOST;
    msg->rspret = -2;
    msg->connfd = fd;
    recvQueue_.Put(std::move(msg));
}

void INetImpl::WakeReceiver() { recvQueue_.Put(nullptr, true); }

size_t INetImpl::registeredCount() {
    MutexLock lock(engineMutex_);
    return registry_.size();
}

size_t INetImpl::closingCount() {
    MutexLock lock(engineMutex_);
    return closingFds_.size();
}

// Connections are copied out under engineMutex_ and counted after it is released, so their own
// counting never runs under the engine lock.
size_t INetImpl::outstandingCount() {
    std::vector<std::shared_ptr<ConnPollFD>> entries;
    {
        MutexLock lock(engineMutex_);
        for (auto& [fd, entry] : registry_) entries.push_back(entry);
    }
    size_t n = 0;
    for (auto& entry : entries) n += entry->conn->outstandingCount();
    return n;
}

// Returns nullopt when no registered connection has seqid pending, for example after
// ProcessMsgData removed it on the answer.
std::optional<double> INetImpl::outstandingDeadline(uint32_t seqid) {
    MutexLock lock(engineMutex_);
    for (auto& [fd, entry] : registry_) {
        MutexLock connLock(entry->conn->mutex);
        if (auto it = entry->conn->seqDeadlines.find(seqid); it != entry->conn->seqDeadlines.end()) return it->second;
    }
    return std::nullopt;
}

void INetImpl::dropWriteInterestIfIdle(const std::shared_ptr<ProtoTcpConnect>& conn) {
    // Under the engine mutex, as PostMsg queues bytes and sets the interest: a packet
    // posted meanwhile keeps the write interest.
    MutexLock lock(engineMutex_);
    auto it = registry_.find(conn->fd());
    // If the descriptor was re-registered for a new connection in the meantime, that connection's
    // interest is left as it is.
    if (it == registry_.end() || it->second->conn != conn) return;
    MutexLock connLock(conn->mutex);
    if (conn->sendBuf.size() == 0) it->second->events = ConnPollFD::kAlways | ConnPollFD::kRead;
}

// Each write adds 1 to the eventfd counter and makes it readable; the loop drains it whole, so
// several wakes before one poll cost a single pass.
void INetImpl::wakePoll() {
    if (wakeFd_ < 0) return;
    const uint64_t one = 1;
    ssize_t rc;
    do {
        rc = ::write(wakeFd_, &one, sizeof one);
    } while (rc < 0 && errno == EINTR);
}

// Called with engineMutex_ held. With all set, every entry closes; otherwise an entry marked at
// 100.0 closes on the first sweep whose now exceeds 100.0 + kDeferredCloseSeconds.
void INetImpl::sweepClosingFds(double now, bool all) {
    for (auto it = closingFds_.begin(); it != closingFds_.end();) {
        if (all || now - it->second > kDeferredCloseSeconds) {
            ::close(it->first);
            it = closingFds_.erase(it);
        } else {
            ++it;
        }
    }
}

// Pending messages are checked from the front, and the scan stops at the first unexpired one, so
// an expired message behind it waits. timeout is added in seconds: sendtime 10.0 with timeout 5
// stays queued while now is below 15.0 and ends with -3 from then on.
void INetImpl::CheckTimeouts() {
    const double now = Clock::currentTime();
    std::vector<std::shared_ptr<ConnPollFD>> entries;
    {
        MutexLock lock(engineMutex_);
        SProtoMsgPtr msg;
        while (pendingSendQueue_.Get(0, msg)) {
            if (now < msg->sendtime + msg->timeout) {
                pendingSendQueue_.PutFront(std::move(msg));
                break;
            }
            msg->rspret = -3;
            recvQueue_.Put(std::move(msg));
        }
        sweepClosingFds(now, false);
        for (auto& [fd, entry] : registry_) entries.push_back(entry);
    }
    // Runs outside engineMutex_, with each connection ending its own expired requests.
    for (auto& entry : entries) entry->conn->clearTimeoutSeq(now);
}

// fds has room for the wake descriptor plus kMaxPollFds connections. Time-outs are checked only
// from pass kFirstScanPass on, and the pass counter also advances after a failed poll.
void INetImpl::Run() {
    std::vector<pollfd> fds(kMaxPollFds + 1);
    std::vector<char> buffer(kReadBufferSize);
    uint64_t pass = 1;
    while (running_) {
        if (pass >= kFirstScanPass) CheckTimeouts();

        size_t count = 0;
        if (wakeFd_ >= 0) fds[count++] = pollfd{wakeFd_, POLLIN, 0};
        const size_t first = count;
        {
            MutexLock lock(engineMutex_);
            for (auto& [fd, entry] : registry_) {
                if (count - first >= kMaxPollFds) break;
                fds[count++] = pollfd{fd, entry->events, 0};
            }
        }

        int ready;
        do {
            ready = ::poll(fds.data(), nfds_t(count), kPollTimeoutMs);
        } while (ready < 0 && errno == EINTR && running_);
        if (ready < 0) {
            // A poll failure other than EINTR sleeps for one poll time-out so the loop does not
            // spin.
            if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(kPollTimeoutMs));
            ++pass;
            continue;
        }
        if (first > 0 && (fds[0].revents & POLLIN)) {
            uint64_t value;
            while (::read(wakeFd_, &value, sizeof value) > 0) {
            }
        }

        // revents are matched to connections under the lock, but the handlers run after it is
        // released; a descriptor unregistered since the poll is skipped.
        std::vector<std::pair<int16_t, std::shared_ptr<ProtoTcpConnect>>> work;
        {
            MutexLock lock(engineMutex_);
            for (size_t i = first; i < count; ++i) {
                int16_t events = fds[i].revents;
                if (!events) continue;
                auto it = registry_.find(fds[i].fd);
                if (it == registry_.end()) continue;
                // An error or hang-up alone is turned into read and write, so the read path meets
                // the failure and tears the connection down.
                if (!(events & (POLLIN | POLLOUT)) && (events & (POLLERR | POLLHUP))) events = POLLIN | POLLOUT;
                work.emplace_back(events, it->second->conn);
            }
        }
        for (auto& [events, conn] : work) {
            if ((events & POLLOUT) && !conn->handleWriteEvt()) dropWriteInterestIfIdle(conn);
            if (events & POLLIN) {
                if (!conn->handleReadEvt(buffer.data(), buffer.size())) {
                    conn->handleConnClosed();
                    // Ends the outstanding requests, unregisters the descriptor for a deferred
                    // close, then posts one marker so the receiver learns the connection is gone.
                    UnRegisterFd(conn->fd());
                    PostConnLostMarker(conn->fd());
                }
            }
        }
        ++pass;
    }
}
