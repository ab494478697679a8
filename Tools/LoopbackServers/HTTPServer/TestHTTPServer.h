// A scripted HTTP/1.1 server on 127.0.0.1 (target qd_test_http_server, include
// "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"). It depends on nothing of the
// project, so every area's tests can link it; the local marketplace serves on it too.
//
//   TestHTTPServer server;                                  // an ephemeral port on 127.0.0.1
//   TestHTTPServer fixed(TestHTTPServer::Port{8080});       // a given port
//   server.route("GET", "/items", [](const TestHTTPRequest& r) {
//       return TestHTTPResponse::json(R"({"q":")" + r.queryItem("q") + R"("})");
//   });
//   server.route("/slow", [&](auto&) { return TestHTTPResponse::text("late").waitFor(gate); });
//   std::string url = server.url("/items?q=1");             // "http://127.0.0.1:PORT/items?q=1"
//   ... server.requests() / lastRequest() / waitForRequestCount(n)
//
// Answers: status, headers, body; gzip-compressed (`.gzipped()`), chunked (`.chunked()`),
// the body sent again and again for ever (`.endless()`, chunked), the body let out bytes
// at a time as the test says (`.drippedBy(drip)`: the head at once, then the bytes
// TestDrip::release allows),
// redirects (`TestHTTPResponse::redirect`), held until a TestGate opens (`.waitFor(gate)`),
// the connection closed without an answer (`closeConnection()`), no answer at all
// (`stall()`), or the head and part of the body followed by silence (`.stallAfterBodyBytes(n)`)
// or by the end of the connection (`.stallAfterBodyBytes(n).closingConnection()`).
// Stalled connections end with releaseStalled() or when the server stops. A route
// without a handler answers 404. "Expect: 100-continue" is honoured; connections are
// kept alive unless the client or the answer says otherwise.
//
// HTTPS: `TestHTTPServer server(TestCertificate::selfSigned({"127.0.0.1"}));` serves TLS
// with a fresh self-signed certificate; a client that verifies certificates refuses it
// unless it trusts `certificate.certificatePEM()`.
//
// Handlers run on the server's connection threads; every request is recorded (before its
// handler runs) with method, target, path, query, headers and body. A handler that throws
// answers 500; a body size that is no number, or above 64 MiB, ends the connection, and
// so does a connection that opens with no request line (a TLS handshake to a plain server).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TestHTTPRequest {
    std::string method;
    std::string target;  // as on the request line: path and query
    std::string path;    // without the query, still escaped
    std::string query;   // without "?"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;    // de-chunked
    bool secure = false;

    // The first header of that name (case-insensitive), or "".
    std::string header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
    // Query and URL-encoded form fields, percent-decoded ("+" stays "+"); later pairs win.
    std::map<std::string, std::string> queryItems() const;
    std::string queryItem(const std::string& name) const;
    std::map<std::string, std::string> formItems() const;

    struct Part {
        std::string name;
        std::string fileName;  // empty for a plain field
        std::string contentType;
        std::string data;
        bool hasFileName = false;
    };
    // The parts of a multipart/form-data body (boundary from Content-Type); empty when it is not one.
    std::vector<Part> multipartParts() const;
};

// Opened by the test; answers that wait for it are sent then.
class TestGate {
public:
    void open();
    bool isOpen() const;
    // Waits until open (or the server stops: see TestHTTPServer::stop).
    void wait(const std::function<bool()>& abandon) const;

private:
    friend class TestHTTPServer;
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    bool open_ = false;
};

// Lets a dripped answer's body out: release(n) allows n more bytes of each answer
// dripping from it; sent() tells how many the server has written, summed over those
// answers (to a loopback client they have then arrived). Two answers have both had
// their first n bytes once sent() reaches 2n.
class TestDrip {
public:
    void release(size_t bytes);
    size_t sent() const;
    // Waits (real time, bounded) until the server has written n bytes in all.
    bool waitForSent(size_t n, double timeoutSeconds = 10) const;

private:
    friend class TestHTTPServer;
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    size_t released_ = 0;
    size_t sent_ = 0;
};

struct TestHTTPResponse {
    enum class Action { Respond, CloseConnection, Stall };

    int status = 200;
    std::string reason;  // default: the usual text of the status
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool gzip = false;
    bool useChunked = false;
    bool closeAfter = false;
    Action action = Action::Respond;
    size_t stallAfter = size_t(-1);
    bool repeatForever = false;
    std::shared_ptr<TestGate> gate;
    std::shared_ptr<TestDrip> drip;

    static TestHTTPResponse text(std::string body, int status = 200,
                                 std::string contentType = "text/plain; charset=utf-8");
    static TestHTTPResponse json(std::string body, int status = 200);
    static TestHTTPResponse bytes(std::string body, std::string contentType = "application/octet-stream");
    static TestHTTPResponse redirect(std::string location, int status = 302);
    // Closes the connection without sending anything.
    static TestHTTPResponse closeConnection();
    // Never answers (until releaseStalled() or stop()).
    static TestHTTPResponse stall();
    // Serves a byte range of `data` when the request asks for "Range: bytes=N-" (206), else all of it.
    static TestHTTPResponse ranged(const TestHTTPRequest& request, const std::string& data);

    TestHTTPResponse& withHeader(std::string name, std::string value);
    TestHTTPResponse& gzipped();
    TestHTTPResponse& chunked();
    TestHTTPResponse& closingConnection();
    TestHTTPResponse& waitFor(std::shared_ptr<TestGate> gate);
    // Sends the head and the first n bytes of the body, then nothing more; together with
    // closingConnection() the connection is closed right after those bytes instead.
    TestHTTPResponse& stallAfterBodyBytes(size_t n);
    // Sends the body (gzipped when asked, once) over and over, chunked, until the client
    // goes away or the server stops.
    TestHTTPResponse& endless();
    TestHTTPResponse& drippedBy(std::shared_ptr<TestDrip> drip);
};

class TestCertificate {
public:
    // A new RSA key and a self-signed certificate for these names (IP addresses or DNS names).
    static TestCertificate selfSigned(const std::vector<std::string>& names = {"127.0.0.1", "localhost"});
    // One made earlier, from its two PEM texts (kept by a server that restarts on the same names).
    static TestCertificate fromPEM(std::string certificatePEM, std::string privateKeyPEM);
    const std::string& certificatePEM() const { return certificate_; }
    const std::string& privateKeyPEM() const { return key_; }

private:
    std::string certificate_;
    std::string key_;
};

class TestHTTPServer {
public:
    using Handler = std::function<TestHTTPResponse(const TestHTTPRequest&)>;

    struct Port {
        uint16_t number = 0;  // 0: an unused one
    };

    TestHTTPServer();
    explicit TestHTTPServer(Port port);
    explicit TestHTTPServer(const TestCertificate& certificate);
    TestHTTPServer(const TestCertificate& certificate, Port port);
    ~TestHTTPServer();
    TestHTTPServer(const TestHTTPServer&) = delete;
    TestHTTPServer& operator=(const TestHTTPServer&) = delete;

    uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT" (https for a TLS server).
    std::string origin() const;
    // origin() + pathAndQuery ("/a?b=1").
    std::string url(const std::string& pathAndQuery) const;

    // Routes by exact path (without the query); the method-less form takes every method.
    void route(const std::string& path, Handler handler);
    void route(const std::string& method, const std::string& path, Handler handler);
    void setFallback(Handler handler);

    std::vector<TestHTTPRequest> requests() const;
    size_t requestCount() const;
    TestHTTPRequest lastRequest() const;
    void clearRequests();
    // Whether requests are recorded (default YES); a long-running server turns it off.
    void setRecordsRequests(bool records);
    // Waits (real time, bounded) until n requests have arrived; answers whether they did.
    bool waitForRequestCount(size_t n, double timeoutSeconds = 10) const;
    // Number of connections accepted so far.
    size_t connectionCount() const;

    // Ends every stalled answer by closing its connection.
    void releaseStalled();
    // Stops accepting, closes every connection and joins the threads (the destructor does it).
    void stop();

private:
    struct Impl;
    void start(const TestCertificate* certificate, uint16_t port);
    std::unique_ptr<Impl> impl_;
    uint16_t port_ = 0;
};
