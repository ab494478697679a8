/*
 * Runs a loopback messaging server: an accept thread polls the listening socket and starts one
 * serving thread per connection, which rebuilds frames from the byte stream, records each as a
 * TestIMPacket and answers it in handle(). Settings, recorded packets and the connection list sit
 * under mutex_, and changed_ is notified when packets, connections or login answers change, so the
 * wait methods can wake. Each Connection has its own key, write lock and live/finished flags, so
 * pushes from the test's thread and answers from its serving thread each write a whole packet
 * under one lock. The destructor calls stop(), which joins the accept thread before the connection
 * threads.
 */
#include "Tools/LoopbackServers/IMServer/TestIMServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "Platform/RunLoop/Clock.h"
#include "Tools/LoopbackServers/HTTPServer/LoopbackListener.h"
#include "XQMessengerKit/inet/inetcore/CMscHead.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/inet/inetcore/PacketCodec.h"
#include "XQMessengerKit/inet/inetcore/memfile.h"

namespace {
// Poll timeout used by the accept loop and by every connection loop; it bounds how long a thread
// takes to notice stopping_ or a cleared live flag.
constexpr int kPollSliceMs = 20;
const char* kAllotPath = "/imlogingw/tcp60login";
}  // namespace

// Shared by the accept loop, the serving thread and pushes from the test's thread; a shared_ptr
// keeps it valid for a push that found it even after reapFinished() drops it from the list.
struct TestIMServer::Connection {
    size_t id = 0;
    int fd = -1;
    // Serializes writes and guards fd and live against the close in serve(): senders check both
    // under this lock, so a write never reaches a descriptor that serve() has closed.
    std::mutex writeMutex;
    // The key the client uses now (requests in, answers out). The connection's thread
    // changes it; pushes from the test's thread read it.
    std::string currentKey() const {
        std::lock_guard lock(keyMutex);
        return key;
    }
    void setKey(std::string next) {
        std::lock_guard lock(keyMutex);
        key = std::move(next);
    }
    mutable std::mutex keyMutex;
    std::string key;
    // Cleared by serve() on exit, by CloseOnCheckVersion and by closeConnections(); serve() checks
    // it after each frame and each poll slice.
    std::atomic<bool> live{true};
    // Set under mutex_ only after the descriptor is closed, so wait predicates and reapFinished()
    // see a connection as gone only once its thread is about to return.
    std::atomic<bool> finished{false};
    std::thread thread;
};

TestIMServer::TestIMServer() : TestIMServer(Ports{}) {}

// The login defaults are filled in before the accept thread starts; from then on they change only
// under mutex_.
TestIMServer::TestIMServer(Ports ports) : http_(TestHTTPServer::Port{ports.allot}) {
    loginAnswer_.retcode = 0;
    loginAnswer_.serverTime = 1357000000;
    loginAnswer_.sessionKey = "loginkey-89abcdef";
    loginAnswer_.token = "im-token";
    loginAnswer_.newestVersion = "2.0.0";
    loginAnswer_.newestVersionUrl = "http://example.invalid/newest";
    loginAnswer_.newestVersionDesc = "newest";
    loginAnswer_.userId = "cnhkelpouser";
    loginAnswer_.nickname = "nick";

    port_ = ports.tcp;
    listenFd_ = listenOnLoopback(64, port_, "TestIMServer");

    // Each lookup records its arrival time and answers with the override if one is set, else this
    // server's own address, so a client following the allot URL reaches the TCP listener.
    http_.route("GET", kAllotPath, [this](const TestHTTPRequest&) {
        std::lock_guard lock(mutex_);
        allotTimes_.push_back(Clock::currentTime());
        return allotAnswer_ ? *allotAnswer_ : TestHTTPResponse::text(this->address());
    });
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

TestIMServer::~TestIMServer() { stop(); }

std::string TestIMServer::address() const { return "127.0.0.1:" + std::to_string(port_); }

std::string TestIMServer::allotURL(const std::string& loginId) const {
    return http_.url(std::string(kAllotPath) + "?loginId=" + loginId);
}

void TestIMServer::setAllotAnswer(TestHTTPResponse answer) {
    std::lock_guard lock(mutex_);
    allotAnswer_ = std::move(answer);
}

size_t TestIMServer::allotRequestCount() const {
    std::lock_guard lock(mutex_);
    return allotTimes_.size();
}

std::vector<double> TestIMServer::allotRequestTimes() const {
    std::lock_guard lock(mutex_);
    return allotTimes_;
}

void TestIMServer::setMode(Mode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

void TestIMServer::setCheckVersionAnswer(uint32_t retcode, std::string sessionKey) {
    std::lock_guard lock(mutex_);
    checkVersionRetcode_ = retcode;
    checkVersionKey_ = std::move(sessionKey);
}

void TestIMServer::setLoginAnswer(CImRspLogin answer) {
    std::lock_guard lock(mutex_);
    loginAnswer_ = std::move(answer);
}

CImRspLogin TestIMServer::loginAnswer() const {
    std::lock_guard lock(mutex_);
    return loginAnswer_;
}

// Only retcode and authCodeUrl change; every other field of the stored answer stays as it was.
void TestIMServer::refuseLogin(uint32_t retcode, std::string authCodeUrl) {
    std::lock_guard lock(mutex_);
    loginAnswer_.retcode = retcode;
    loginAnswer_.authCodeUrl = std::move(authCodeUrl);
}

void TestIMServer::setRawLoginAnswer(std::optional<std::string> body) {
    std::lock_guard lock(mutex_);
    rawLoginAnswer_ = std::move(body);
}

void TestIMServer::holdLoginAnswer(std::vector<std::pair<uint32_t, std::string>> notifies,
                                   std::shared_ptr<TestGate> gate) {
    std::lock_guard lock(mutex_);
    heldNotifies_ = std::move(notifies);
    loginGate_ = std::move(gate);
}

void TestIMServer::setLoginHandler(LoginHandler handler) {
    std::lock_guard lock(mutex_);
    loginHandler_ = std::move(handler);
}

void TestIMServer::setLoginAnsweredHandler(LoginAnsweredHandler handler) {
    std::lock_guard lock(mutex_);
    loginAnsweredHandler_ = std::move(handler);
}

void TestIMServer::setHandler(uint32_t cmdid, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[cmdid] = std::move(handler);
}

void TestIMServer::setAnswerHealthChecks(bool answer) {
    std::lock_guard lock(mutex_);
    answerHealthChecks_ = answer;
}

// ----- connections

void TestIMServer::acceptLoop() {
    while (!stopping_) {
        pollfd entry{listenFd_, POLLIN, 0};
        // A timeout or a poll error just loops, so stopping_ is rechecked at least once per slice.
        if (::poll(&entry, 1, kPollSliceMs) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        bool closeAtOnce;
        {
            std::lock_guard lock(mutex_);
            // Ids start at 1 and count every accepted connection, including those closed at once;
            // connectionCount() returns this counter, not the live count.
            connection->id = ++accepted_;
            closeAtOnce = mode_ == Mode::CloseOnAccept;
            connections_.push_back(connection);
        }
        // Finished threads are joined as new connections arrive, not only at stop().
        reapFinished();
        // CloseOnAccept still starts a serving thread: after the shutdown its recv returns, so
        // that thread closes the descriptor and marks the connection finished like any other.
        if (closeAtOnce) ::shutdown(fd, SHUT_RDWR);
        connection->thread = std::thread([this, connection] { serve(connection); });
        // Wakes waitForLiveConnections().
        changed_.notify_all();
    }
}

void TestIMServer::serve(std::shared_ptr<Connection> connection) {
    // Holds bytes across recv calls, since one recv may carry several frames or only part of one.
    memfile buffer;
    char chunk[64 * 1024];
    while (!stopping_ && connection->live) {
        pollfd entry{connection->fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, kPollSliceMs);
        // EINTR is retried; any other poll error ends the connection.
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t n = ::recv(connection->fd, chunk, sizeof chunk, 0);
        // Zero means the peer closed (also after a local shutdown), negative a receive error; both
        // end the connection.
        if (n <= 0) break;
        buffer.write(chunk, size_t(n));
        bool corrupt = false;
        // Extraction repeats until the decoder yields no complete frame.
        for (;;) {
            SProtoMsgPtr msg;
            try {
                msg = ExtractMsgData(buffer);
            } catch (...) {
                corrupt = true;
                break;
            }
            if (!msg) break;
            TestIMPacket packet;
            packet.connection = connection->id;
            packet.msgtype = msg->cmdtype;
            packet.cmdid = msg->cmdid;
            packet.seqid = msg->seqid;
            packet.ext = msg->ext;
            packet.encrypt = msg->encrypt;
            packet.compress = msg->compress;
            packet.checksum = msg->checksum;
            packet.clockTime = Clock::currentTime();
            packet.body = msg->data;
            // The body is opened with the key in force when the frame is taken out; since handle()
            // runs before the next extraction, a key switched by one answer applies to the very
            // next frame.
            packet.opened = OpenIncomingBody(packet.body, msg->encrypt, msg->compress, connection->currentKey());
            handle(connection, std::move(packet));
            // A frame that ended the connection stops any further frames already buffered from
            // being handled.
            if (!connection->live) break;
        }
        if (corrupt) break;
    }
    {
        // Clearing live and closing under the write lock means a concurrent send either completes
        // first or sees fd -1.
        std::lock_guard write(connection->writeMutex);
        connection->live = false;
        ::close(connection->fd);
        connection->fd = -1;
    }
    {
        std::lock_guard lock(mutex_);
        connection->finished = true;
    }
    changed_.notify_all();
}

void TestIMServer::handle(const std::shared_ptr<Connection>& connection, TestIMPacket packet) {
    Mode mode;
    Handler handler;
    bool answerHealthChecks;
    LoginHandler loginHandler;
    {
        std::lock_guard lock(mutex_);
        // Recording comes before the mode checks, so Silent and CloseOnCheckVersion still record
        // the packet.
        if (recordsPackets_) packets_.push_back(packet);
        mode = mode_;
        loginHandler = loginHandler_;
        answerHealthChecks = answerHealthChecks_;
        if (auto it = handlers_.find(packet.cmdid); it != handlers_.end()) handler = it->second;
    }
    changed_.notify_all();
    if (mode == Mode::Silent) return;
    if (mode == Mode::CloseOnCheckVersion && packet.cmdid == IM_REQ_CHECKVERSION) {
        // Clearing live makes serve() stop after this frame and close the socket; no answer is
        // sent.
        connection->live = false;
        return;
    }
    // A handler for the command overrides every built-in case, including version check and login;
    // a nullopt result sends nothing.
    if (handler) {
        if (auto answer = handler(packet)) send(connection, MSC_TYPE_RESPONSE, packet.cmdid, packet.seqid, *answer,
                                                connection->currentKey());
        return;
    }
    switch (packet.cmdid) {
    case IM_REQ_CHECKVERSION: {
        CImRspCheckversion answer;
        {
            std::lock_guard lock(mutex_);
            answer.retcode = checkVersionRetcode_;
            answer.sessionKey = checkVersionKey_;
        }
        std::string body;
        answer.packBody(body);
        // The client has no key yet: the answer goes out plain.
        send(connection, MSC_TYPE_RESPONSE, packet.cmdid, packet.seqid, body, "");
        // Only an accepted check switches the connection to the returned key; after a refusal the
        // previous key stays.
        if (answer.retcode == 0) connection->setKey(answer.sessionKey);
        break;
    }
    case IM_REQ_LOGIN: {
        CImRspLogin answer;
        std::optional<std::string> raw;
        std::vector<std::pair<uint32_t, std::string>> held;
        std::shared_ptr<TestGate> gate;
        {
            std::lock_guard lock(mutex_);
            // With a login handler the stored answer is not copied; the handler is called instead
            // once the lock is released.
            if (!loginHandler) answer = loginAnswer_;
            raw = rawLoginAnswer_;
            held = heldNotifies_;
            gate = loginGate_;
        }
        if (loginHandler) answer = loginHandler(packet);
        const std::string checkKey = connection->currentKey();
        // Example: retcode 0 and no raw body give answer.sessionKey; a refusal or a raw answer
        // keeps the check-version key, which also encrypts this login answer.
        const std::string nextKey = answer.retcode == 0 && !raw ? answer.sessionKey : checkKey;
        // Held notifies leave before the answer, already under the next key, with seqid 0.
        for (auto& [cmdid, body] : held) send(connection, MSC_TYPE_NOTIFY, cmdid, 0, body, nextKey);
        // The gate is given stopping_ as its predicate so that stop() can end a held login's wait.
        if (gate) gate->wait([this] { return stopping_.load(); });
        // The new key is in force before the answer leaves: a notify pushed as soon as the
        // client has read the answer must already use it.
        connection->setKey(nextKey);
        // The user counts as connected, and the answer as given, before the answer leaves: a
        // client that has read it (and the notifies before it) finds both settled.
        LoginAnsweredHandler answered;
        {
            std::lock_guard lock(mutex_);
            if (answer.retcode == 0 && !raw) {
                // Only accepted, non-raw logins map the ext login id to this connection; a later
                // login with the same id replaces the entry.
                loginConnections_[packet.ext] = connection->id;
                answered = loginAnsweredHandler_;
            }
            // Every login answer counts, refusals and raw answers included.
            ++loginAnswers_;
        }
        if (raw) {
            // The raw body goes out as given, with an empty key.
            send(connection, MSC_TYPE_RESPONSE, packet.cmdid, packet.seqid, *raw, "");
        } else {
            std::string body;
            answer.packBody(body);
            // Encrypted with the check key, not the key it hands out.
            send(connection, MSC_TYPE_RESPONSE, packet.cmdid, packet.seqid, body, checkKey);
        }
        changed_.notify_all();
        // Runs on this connection's thread after the answer was sent, so anything it pushes
        // arrives after the answer.
        if (answered) answered(packet);
        break;
    }
    case IM_REQ_HEALTHCHECK:
        // When enabled the answer has an empty body; otherwise nothing is sent.
        if (answerHealthChecks) send(connection, MSC_TYPE_RESPONSE, packet.cmdid, packet.seqid, "", connection->currentKey());
        break;
    case IM_REQ_LOGOUT:
        break;
    default:
        // Only requests are echoed; notifies or responses from the client get nothing back.
        if (packet.msgtype == MSC_TYPE_REQUEST)
            send(connection, MSC_TYPE_RESPONSE, packet.cmdid, packet.seqid, packet.body, connection->currentKey());
        break;
    }
}

bool TestIMServer::send(const std::shared_ptr<Connection>& connection, int msgtype, uint32_t cmdid, uint32_t seqid,
                        const std::string& body, const std::string& key) {
    // Encryption and compression follow from the key and body; framing happens before the lock so
    // only the write is serialized.
    OutgoingBody out = PrepareOutgoingBody(body, key);
    std::string packet =
        AssemblePacket(uint8_t(msgtype), cmdid, seqid, "", out.data, out.encrypt, out.compress, out.checksum);
    std::lock_guard write(connection->writeMutex);
    if (!connection->live || connection->fd < 0) return false;
    size_t sent = 0;
    while (sent < packet.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; the loop
        // resends the rest after a partial write.
        const ssize_t n = ::send(connection->fd, packet.data() + sent, packet.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

std::shared_ptr<TestIMServer::Connection> TestIMServer::newestLive() const {
    std::lock_guard lock(mutex_);
    // connections_ is in accept order, so scanning from the back gives the most recently accepted
    // connection still being served.
    for (auto it = connections_.rbegin(); it != connections_.rend(); ++it)
        if ((*it)->live && !(*it)->finished) return *it;
    return nullptr;
}

bool TestIMServer::pushNotify(uint32_t cmdid, const std::string& body, int msgtype, uint32_t seqid) {
    auto connection = newestLive();
    return connection && send(connection, msgtype, cmdid, seqid, body, connection->currentKey());
}

std::shared_ptr<TestIMServer::Connection> TestIMServer::liveConnection(size_t id) const {
    std::lock_guard lock(mutex_);
    for (const auto& c : connections_)
        if (c->id == id && c->live && !c->finished) return c;
    return nullptr;
}

bool TestIMServer::pushNotifyTo(size_t connection, uint32_t cmdid, const std::string& body, int msgtype) {
    auto target = liveConnection(connection);
    return target && send(target, msgtype, cmdid, 0, body, target->currentKey());
}

size_t TestIMServer::connectionOfLoginId(const std::string& loginId) const {
    size_t id;
    {
        std::lock_guard lock(mutex_);
        auto it = loginConnections_.find(loginId);
        if (it == loginConnections_.end()) return 0;
        id = it->second;
    }
    // The mapped connection may have closed since its login; it then reports 0, as an unknown id
    // does.
    return liveConnection(id) ? id : 0;
}

bool TestIMServer::pushRaw(const std::string& bytes) {
    auto connection = newestLive();
    if (!connection) return false;
    std::lock_guard write(connection->writeMutex);
    if (!connection->live || connection->fd < 0) return false;
    // A single send; true only when all bytes went out in that one call.
    return ::send(connection->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

void TestIMServer::closeConnections() {
    std::lock_guard lock(mutex_);
    for (auto& connection : connections_) {
        std::lock_guard write(connection->writeMutex);
        // shutdown rather than close: the serving thread's recv returns and that thread closes the
        // descriptor itself.
        if (connection->live && connection->fd >= 0) ::shutdown(connection->fd, SHUT_RDWR);
        connection->live = false;
    }
}

void TestIMServer::reapFinished() {
    std::list<std::shared_ptr<Connection>> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            if ((*it)->finished) {
                finished.push_back(*it);
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Joins happen outside mutex_ because a finishing thread takes mutex_ to set finished.
    for (auto& connection : finished)
        if (connection->thread.joinable()) connection->thread.join();
}

// ----- observation

std::vector<TestIMPacket> TestIMServer::packets() const {
    std::lock_guard lock(mutex_);
    return packets_;
}

std::vector<TestIMPacket> TestIMServer::packetsOf(uint32_t cmdid) const {
    std::lock_guard lock(mutex_);
    std::vector<TestIMPacket> out;
    for (const auto& p : packets_)
        if (cmdid == 0 || p.cmdid == cmdid) out.push_back(p);
    return out;
}

bool TestIMServer::waitForPackets(size_t n, uint32_t cmdid, double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    // Re-counts on each notify; false when the timeout passes with fewer than n matching packets.
    return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] {
        size_t count = 0;
        for (const auto& p : packets_)
            if (cmdid == 0 || p.cmdid == cmdid) ++count;
        return count >= n;
    });
}

void TestIMServer::setRecordsPackets(bool records) {
    std::lock_guard lock(mutex_);
    recordsPackets_ = records;
    // Turning recording off also discards what was recorded.
    if (!records) packets_.clear();
}

void TestIMServer::clearPackets() {
    std::lock_guard lock(mutex_);
    packets_.clear();
}

size_t TestIMServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

size_t TestIMServer::liveConnectionCount() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& c : connections_)
        if (!c->finished) ++n;
    return n;
}

bool TestIMServer::waitForLiveConnections(size_t n, double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] {
        size_t live = 0;
        for (const auto& c : connections_)
            if (!c->finished) ++live;
        // Exact equality: waiting for 0 after closeConnections() works, and more than n live
        // connections keep the wait going.
        return live == n;
    });
}

size_t TestIMServer::loginAnswerCount() const {
    std::lock_guard lock(mutex_);
    return loginAnswers_;
}

void TestIMServer::stop() {
    // The exchange makes a second call, such as the destructor's after an explicit stop(), return
    // at once.
    if (stopping_.exchange(true)) return;
    // Joining the accept thread first stops connections_ from growing while it is drained.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::list<std::shared_ptr<Connection>> all;
    {
        std::lock_guard lock(mutex_);
        all = connections_;
        connections_.clear();
    }
    // Joined outside mutex_, since each serving thread takes mutex_ as it finishes.
    for (auto& connection : all)
        if (connection->thread.joinable()) connection->thread.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    http_.stop();
}
