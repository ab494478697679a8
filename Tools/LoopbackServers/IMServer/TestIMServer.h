// A messaging server on 127.0.0.1 (target qd_test_im_server, include
// "Tools/LoopbackServers/IMServer/TestIMServer.h") for tests and the local marketplace. It
// speaks the messaging protocol over real TCP sockets and answers the allot lookup over HTTP:
//
//   TestIMServer server;                          // ephemeral TCP port + allot HTTP server
//   TestIMServer fixed(TestIMServer::Ports{5222, 5280});  // given TCP and allot ports
//   net->setAllotSrv(server.allotURL());          // answers "127.0.0.1:PORT" unless told otherwise
//   server.setAllotAnswer(TestHTTPResponse::text("<!doctype html>"));
//   server.refuseLogin(32, "http://check/code");  // or setLoginAnswer(...)
//   server.pushNotify(IM_NTF_IMMESSAGE, body);    // to the newest connection
//   server.setMode(TestIMServer::Mode::Silent);   // records, answers nothing
//   server.closeConnections();                    // the peer goes away
//   server.packets(), waitForPackets(n, cmdid), liveConnectionCount()
//
// Per connection it keeps the keys as the client does: the version check is
// answered in plain text with the check-version key, the login answer is encrypted
// with that key and hands out the login key, which encrypts everything after it
// (notifies pushed before the login answer too). Other requests are echoed (the
// answer body is the request body), unless a handler for the command says
// otherwise; health checks get an empty answer; logouts none.
//
// Every received packet is recorded with its connection, header fields, opened
// body and the clock time (Clock::currentTime()) at which it arrived.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

struct TestIMPacket {
    size_t connection = 0;  // 1 for the first connection accepted, and so on
    int msgtype = 0;
    uint32_t cmdid = 0;
    uint32_t seqid = 0;
    std::string ext;        // extension text: the login id
    std::string body;       // decrypted and decompressed
    bool opened = true;     // false when the body could not be opened
    bool encrypt = false;
    bool compress = false;
    uint16_t checksum = 0;
    double clockTime = 0;
};

class TestIMServer {
public:
    enum class Mode {
        Answer,               // answers as described above
        CloseOnAccept,        // closes every connection as soon as it is accepted
        CloseOnCheckVersion,  // closes the connection when the version check arrives
        Silent,               // records every packet and answers nothing
    };
    // A custom answer: the response body, or nullopt for no answer.
    using Handler = std::function<std::optional<std::string>(const TestIMPacket&)>;

    struct Ports {
        uint16_t tcp = 0;    // 0: an unused one
        uint16_t allot = 0;  // 0: an unused one
    };
    // Decides the answer to one login (the packet's body is the CImReqLogin record).
    using LoginHandler = std::function<CImRspLogin(const TestIMPacket&)>;

    TestIMServer();
    explicit TestIMServer(Ports ports);
    ~TestIMServer();
    TestIMServer(const TestIMServer&) = delete;
    TestIMServer& operator=(const TestIMServer&) = delete;

    uint16_t port() const { return port_; }
    // "127.0.0.1:PORT", a server entry as the allot lookup hands them out.
    std::string address() const;

    // ----- allot lookup (HTTP on 127.0.0.1)
    TestHTTPServer& allotServer() { return http_; }
    // "http://127.0.0.1:HTTPPORT/imlogingw/tcp60login?loginId=" + loginId
    std::string allotURL(const std::string& loginId = "") const;
    // Answers every lookup from now on (default: address() as text).
    void setAllotAnswer(TestHTTPResponse answer);
    size_t allotRequestCount() const;
    // Clock times at which the lookups arrived.
    std::vector<double> allotRequestTimes() const;

    // ----- behaviour
    void setMode(Mode mode);
    void setCheckVersionAnswer(uint32_t retcode, std::string sessionKey);
    // The login answer when the login is accepted (retcode 0); its session key
    // becomes the connection's key.
    void setLoginAnswer(CImRspLogin answer);
    CImRspLogin loginAnswer() const;
    // Refuses every login with the code and the check-code URL.
    void refuseLogin(uint32_t retcode, std::string authCodeUrl);
    // Sends this body, unchanged and unencrypted, as the login answer.
    void setRawLoginAnswer(std::optional<std::string> body);
    // Before answering a login: pushes these notifies, then waits for the gate.
    void holdLoginAnswer(std::vector<std::pair<uint32_t, std::string>> notifies, std::shared_ptr<TestGate> gate);
    // Answers every login from now on through the handler (instead of loginAnswer()).
    void setLoginHandler(LoginHandler handler);
    // Told of every accepted login once its answer has left, on the connection's thread (what
    // it pushes to the connection arrives after the answer).
    using LoginAnsweredHandler = std::function<void(const TestIMPacket& login)>;
    void setLoginAnsweredHandler(LoginAnsweredHandler handler);
    void setHandler(uint32_t cmdid, Handler handler);
    void setAnswerHealthChecks(bool answer);

    // ----- actions
    // Sends a notify (or any packet) to the newest live connection, encrypted with its
    // current key (compressed above 256 bytes). False when no connection is live.
    bool pushNotify(uint32_t cmdid, const std::string& body, int msgtype = 2, uint32_t seqid = 0);
    // The same to one connection (TestIMPacket::connection); false when it is not live.
    bool pushNotifyTo(size_t connection, uint32_t cmdid, const std::string& body, int msgtype = 2);
    // The live connection that logged in last with this login id (the packet's ext), or 0.
    size_t connectionOfLoginId(const std::string& loginId) const;
    // Sends raw bytes to the newest live connection.
    bool pushRaw(const std::string& bytes);
    // Shuts every live connection down; the client sees the peer close.
    void closeConnections();

    // ----- observation
    std::vector<TestIMPacket> packets() const;
    // Packets of one command (every command for 0).
    std::vector<TestIMPacket> packetsOf(uint32_t cmdid) const;
    // Waits (real time, bounded) until n packets of the command (0: any) have arrived.
    bool waitForPackets(size_t n, uint32_t cmdid = 0, double timeoutSeconds = 10) const;
    void clearPackets();
    // Whether packets are recorded (default YES); a long-running server turns it off.
    void setRecordsPackets(bool records);
    size_t connectionCount() const;
    size_t liveConnectionCount() const;
    bool waitForLiveConnections(size_t n, double timeoutSeconds = 10) const;
    // Login answers given (accepted or refused), counted before each leaves.
    size_t loginAnswerCount() const;

    void stop();

private:
    struct Connection;
    void acceptLoop();
    void serve(std::shared_ptr<Connection> connection);
    void handle(const std::shared_ptr<Connection>& connection, TestIMPacket packet);
    bool send(const std::shared_ptr<Connection>& connection, int msgtype, uint32_t cmdid, uint32_t seqid,
              const std::string& body, const std::string& key);
    std::shared_ptr<Connection> newestLive() const;
    void reapFinished();

    std::shared_ptr<Connection> liveConnection(size_t id) const;

    TestHTTPServer http_;
    uint16_t port_ = 0;
    int listenFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Mode mode_ = Mode::Answer;
    uint32_t checkVersionRetcode_ = 0;
    std::string checkVersionKey_ = "cvkey-0123456789";
    CImRspLogin loginAnswer_;
    std::optional<std::string> rawLoginAnswer_;
    std::vector<std::pair<uint32_t, std::string>> heldNotifies_;
    std::shared_ptr<TestGate> loginGate_;
    std::map<uint32_t, Handler> handlers_;
    bool answerHealthChecks_ = true;
    std::optional<TestHTTPResponse> allotAnswer_;
    std::vector<double> allotTimes_;

    LoginHandler loginHandler_;
    LoginAnsweredHandler loginAnsweredHandler_;
    bool recordsPackets_ = true;
    std::map<std::string, size_t> loginConnections_;

    std::vector<TestIMPacket> packets_;
    std::list<std::shared_ptr<Connection>> connections_;
    size_t accepted_ = 0;
    size_t loginAnswers_ = 0;
};
