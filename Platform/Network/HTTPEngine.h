// The one HTTP engine of the platform: libcurl's multi interface driven by one I/O
// thread. Every request class of this area (HTTPRequest, FormDataRequest,
// NSURLConnection) hands its exchange to it as an HTTPTransferSpec and hears back
// through an HTTPTransferHandler, called on the I/O thread; the request classes
// then deliver to their run loop.
//
// What the engine does for every transfer:
// - TLS peers are verified against the system's CA store (peer and host name);
//   only http and https are spoken, also on redirects.
// - Redirects (301, 302, 303, 307, 308) are followed here, hop by hop, up to
//   kMaxRedirects: the caller's headers go again with every hop, cookies are taken
//   from each answer and chosen afresh for each hop; 303 (and 301/302 after a POST)
//   continue as GET without a body. A transfer that takes a redirect as an error
//   (redirectIsError) fails on the first redirect answer instead.
// - Cookies: the shared NSHTTPCookieStorage gives the "Cookie" header and takes
//   every "Set-Cookie" (unless the transfer says not to).
// - Compressed answers (gzip, deflate) are asked for and inflated when wanted.
// - "No progress for N seconds": a transfer that neither sends nor receives a byte
//   for its time-out fails as timed out; every transfer also has an overall deadline
//   (its own, or a few times its time-out) and fails as timed out when it has not ended
//   that many seconds after it was started, however steadily bytes arrive. The engine reads Clock::current(), so a virtual clock in
//   tests decides when that happens.
// - Size caps, counted after inflating: an answer kept in memory or handed out piece by
//   piece may be at most maxBodyLength bytes, a download to a file at most maxFileLength
//   bytes (the whole file, a resumed part included); passing a cap fails the transfer
//   (bodyTooLarge) and a download file that passed it is removed. A head larger than
//   kMaxHeadLength fails too. A body of unknown length is gathered in pieces, so an
//   endless one never holds much more than the cap.
// - Download files are created private to the user (0600).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Runtime/Value.h"

// What went wrong with a transfer, as the request classes tell it.
enum class HTTPTransferError {
    None,
    ConnectionFailure,  // no connection, refused, TLS failure, connection lost
    TimedOut,           // no progress for the time-out
    Other,              // everything else (too many redirects, answer too large, file errors)
};

// The head of an answer: the status line and the header fields.
struct HTTPResponseHead {
    int statusCode = 0;
    std::string statusLine;  // "HTTP/1.1 200 OK", without the line end
    // Fields in the order received; a name that comes again gets its values joined
    // with ", " (Set-Cookie values with "\n").
    Dictionary headers;
    std::vector<std::string> setCookies;
    std::string url;  // the URL this answer came from (after redirects)

    // A header value by name, compared without regard to case; empty when absent.
    std::string header(std::string_view name) const;
    // The charset of the Content-Type in lower case ("utf-8"), empty when none.
    std::string charset() const;
};

struct HTTPTransferSpec {
    static constexpr size_t kDefaultMaxBodyLength = size_t(64) << 20;
    static constexpr uint64_t kDefaultMaxFileLength = uint64_t(256) << 20;

    std::string url;
    std::string method = "GET";
    // Sent as given, in this order, on every hop.
    std::vector<std::pair<std::string, std::string>> headers;
    std::shared_ptr<const Bytes> body;  // the request body (POST, PUT); none for GET
    double timeoutSeconds = 10.0;       // no progress for this long fails; 0 or less: never
    // Not ended this long after start() fails; 0 or less: the default, a few times the
    // time-out ("network.deadlineTimeOutMultiple", 4 unless configured).
    double deadlineSeconds = 0;
    bool acceptCompressed = true;       // ask for gzip/deflate and inflate the answer
    bool followRedirects = true;
    // A redirect answer fails the transfer (an API call that must not be sent twice).
    bool redirectIsError = false;
    bool useCookies = true;
    size_t maxBodyLength = kDefaultMaxBodyLength;  // kept in memory or handed out piece by piece
    uint64_t maxFileLength = kDefaultMaxFileLength;  // a download to a file
    // Keep the body in memory and hand it over at the end (HTTPRequest); when false it
    // only goes to transferDidReceiveData (NSURLConnection).
    bool collectBody = true;
    // Download to a file: a 2xx answer's body goes to this file instead of memory.
    // With resumeOffset > 0 a "Range: bytes=N-" is asked for; a 206 answer is appended,
    // a 200 answer replaces the file.
    std::string downloadPath;
    uint64_t resumeOffset = 0;
};

struct HTTPTransferResult {
    HTTPTransferError error = HTTPTransferError::None;
    std::string message;  // what went wrong, for the error's description
    HTTPResponseHead head;  // of the last answer (status 0 when none came)
    Bytes body;
    int redirectCount = 0;
    uint64_t bytesWrittenToFile = 0;
    bool certificateUntrusted = false;  // the TLS peer did not verify
    bool secureConnectionFailed = false;  // another TLS failure
    bool bodyTooLarge = false;  // the answer passed maxBodyLength or maxFileLength
};

// Called on the engine's I/O thread. Handlers must not block.
class HTTPTransferHandler {
public:
    virtual ~HTTPTransferHandler() = default;
    // The final answer's head (not called for redirects or 1xx answers).
    virtual void transferDidReceiveResponse(const HTTPResponseHead& head) {}
    // A piece of the final answer's body (not called for bytes that go to a file).
    virtual void transferDidReceiveData(const uint8_t* data, size_t length) {}
    // The end: success, failure or time-out; never after cancel().
    virtual void transferDidComplete(HTTPTransferResult result) = 0;
};

class HTTPEngine {
public:
    static constexpr int kMaxRedirects = 10;
    // The status line and header fields of one answer together.
    static constexpr size_t kMaxHeadLength = size_t(256) << 10;

    // The process-wide engine; its thread starts on first use.
    static HTTPEngine& shared();

    // Starts a transfer; answers its id. The handler is held until the transfer ends or
    // is cancelled.
    uint64_t start(HTTPTransferSpec xfer, std::shared_ptr<HTTPTransferHandler> handler);
    // Stops a transfer; its handler hears nothing more once this returns... except a
    // call already running on the I/O thread, which the caller must tolerate (the
    // request classes check their own cancelled flag).
    void cancel(uint64_t id);
    // Waits until the I/O thread has gone once round its loop (taken new work, read the
    // clock and checked time-outs). For tests after moving a virtual clock.
    void sync();
    // Number of transfers the engine is running.
    size_t activeTransferCount() const;

    // Certificates (PEM) trusted in addition to the system's CA store: for test servers
    // on loopback and private deployments. Verification stays on.
    void addTrustedCertificatePEM(const std::string& pem);
    void removeAdditionalTrustedCertificates();

    // Connections to this host name go to 127.0.0.1 on the port asked for (never through
    // a proxy): tests play invented hosts with loopback servers. Nothing else can be
    // reached this way. A name holding ":", ",", "/", brackets or blanks is ignored.
    void mapHostToLoopback(const std::string& host);
    void removeLoopbackHostMappings();

    HTTPEngine(const HTTPEngine&) = delete;
    HTTPEngine& operator=(const HTTPEngine&) = delete;

private:
    HTTPEngine();
    ~HTTPEngine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
