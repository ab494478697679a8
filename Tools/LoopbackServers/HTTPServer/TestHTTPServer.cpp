/*
 * A loopback HTTP/1.1 server for tests. One accept thread polls the listening socket and a wake
 * pipe, and each accepted connection runs on its own thread. That thread reads requests, records
 * them, picks a handler by (method, path), then by ("", path), then the fallback, and writes the
 * answer. Responses can ask for gzip, chunking, a gate to wait on, a stall until releaseStalled or
 * stop, a cut after some body bytes, an endless repeat, or a drip released in steps. Routes,
 * recorded requests and the release generation sit under Impl::mutex, with changed waking waiters.
 * With a certificate, each connection does an OpenSSL handshake first. stop wakes the accept
 * thread through the pipe, shuts down open connections and joins every thread.
 */
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <atomic>
#include <cctype>
#include <csignal>
#include <chrono>
#include <cstring>
#include <list>
#include <optional>
#include <stdexcept>
#include <thread>

#include "Tools/LoopbackServers/HTTPServer/LoopbackListener.h"

namespace {

// ASCII case-insensitive comparison, since header names and some values match regardless of case.
bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); });
}

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

// Only %XX with two hex digits is decoded; a '%' without them is kept as written, and '+' stays
// '+'. Example: "a%41%4" gives "aA%4".
std::string percentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit((unsigned char)s[i + 1]) && std::isxdigit((unsigned char)s[i + 2])) {
            out += char(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Pieces between '&' are decoded on both sides of the first '='. Empty pieces are skipped, a piece
// without '=' maps to "", and for a repeated key the last one wins. Example: "a=1&&b&a=2" gives
// a=2, b="".
std::map<std::string, std::string> parsePairs(std::string_view text) {
    std::map<std::string, std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            size_t eq = piece.find('=');
            if (eq == std::string_view::npos) items[percentDecode(piece)] = "";
            else items[percentDecode(piece.substr(0, eq))] = percentDecode(piece.substr(eq + 1));
        }
        start = end + 1;
    }
    return items;
}

// 64 MiB, the largest request body read for either framing.
constexpr size_t kMaxBodyBytes = size_t(64) << 20;

// A whole text of digits in the base (surrounding blanks and chunk extensions aside), or nothing.
std::optional<size_t> parseSize(std::string_view text, int base) {
    // Text after ';' is dropped, so "1a;name=v " in base 16 reads as 26.
    if (auto semicolon = text.find(';'); semicolon != std::string_view::npos) text = text.substr(0, semicolon);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    size_t value = 0;
    // from_chars on an unsigned type takes no sign and no "0x" prefix, so such text fails. The
    // empty check comes after the call, and the result is used only when the whole trimmed text
    // was consumed.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Used only when a response sets no reason of its own; codes not listed get "Status".
std::string reasonFor(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

std::string gzipCompress(const std::string& data) {
    z_stream z{};
    // windowBits 15 + 16 makes zlib write a gzip header and trailer instead of the zlib wrapper.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    std::string out;
    // deflateBound plus a margin leaves room for the whole output, so one Z_FINISH call finishes
    // the stream; the string is then cut to total_out.
    out.resize(deflateBound(&z, uLong(data.size())) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

// ------------------------------------------------------------------ request

std::string TestHTTPRequest::header(std::string_view name) const {
    // First matching header, case-insensitive. A missing header and an empty one both give "", and
    // hasHeader tells them apart.
    for (const auto& [k, v] : headers)
        if (iequals(k, name)) return v;
    return {};
}

bool TestHTTPRequest::hasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return iequals(h.first, name); });
}

std::map<std::string, std::string> TestHTTPRequest::queryItems() const { return parsePairs(query); }

// Parses the whole query on each call.
std::string TestHTTPRequest::queryItem(const std::string& name) const {
    auto items = queryItems();
    auto it = items.find(name);
    return it == items.end() ? std::string() : it->second;
}

std::map<std::string, std::string> TestHTTPRequest::formItems() const { return parsePairs(body); }

// Needs a Content-Type starting with multipart/form-data (any case) and a boundary= parameter,
// otherwise there are no parts. Each delimiter followed by "--" ends the body; one followed by
// CRLF starts a part whose head runs to the blank line and whose data runs to the CRLF before the
// next delimiter. At the first step that does not fit, it stops and returns the parts read so far.
std::vector<TestHTTPRequest::Part> TestHTTPRequest::multipartParts() const {
    std::vector<Part> parts;
    std::string type = header("Content-Type");
    auto at = lower(type).find("boundary=");
    if (lower(type).rfind("multipart/form-data", 0) != 0 || at == std::string::npos) return parts;
    // lower() keeps the length, so the offset found in the lowered copy also holds in the
    // original, and the boundary keeps its case. 9 is the length of "boundary=".
    std::string boundary = type.substr(at + 9);
    boundary = boundary.substr(0, boundary.find(';'));
    std::string delimiter = "--" + boundary;
    size_t pos = body.find(delimiter);
    while (pos != std::string::npos) {
        pos += delimiter.size();
        if (body.compare(pos, 2, "--") == 0) break;
        if (body.compare(pos, 2, "\r\n") != 0) break;
        pos += 2;
        size_t headEnd = body.find("\r\n\r\n", pos);
        if (headEnd == std::string::npos) break;
        size_t next = body.find("\r\n" + delimiter, headEnd + 4);
        if (next == std::string::npos) break;
        Part part;
        std::string head = body.substr(pos, headEnd - pos);
        size_t lineStart = 0;
        while (lineStart <= head.size()) {
            size_t lineEnd = head.find("\r\n", lineStart);
            if (lineEnd == std::string::npos) lineEnd = head.size();
            std::string line = head.substr(lineStart, lineEnd - lineStart);
            auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                if (iequals(name, "Content-Type")) part.contentType = value;
                if (iequals(name, "Content-Disposition")) {
                    auto field = [&](const std::string& key) -> std::optional<std::string> {
                        // Looks for `; key="` with a space after the semicolon and a quoted value.
                        // The offset 4 skips "; ", '=' and the opening quote. Searching for `;
                        // name="` does not match inside `; filename="`, because "file" stands
                        // between the semicolon and "name".
                        auto p = value.find("; " + key + "=\"");
                        if (p == std::string::npos) return std::nullopt;
                        p += key.size() + 4;
                        auto q = value.find('"', p);
                        return value.substr(p, q == std::string::npos ? std::string::npos : q - p);
                    };
                    if (auto n = field("name")) part.name = *n;
                    if (auto f = field("filename")) {
                        part.fileName = *f;
                        part.hasFileName = true;
                    }
                }
            }
            // Each header line ends with CRLF; the loop ends once lineStart passes the end of
            // head.
            lineStart = lineEnd + 2;
        }
        // For head ending at h and the next CRLF plus delimiter at n, the data is body[h + 4, n).
        // pos then points at that delimiter for the next round.
        part.data = body.substr(headEnd + 4, next - headEnd - 4);
        parts.push_back(std::move(part));
        pos = next + 2;
    }
    return parts;
}

// ------------------------------------------------------------------ gate, response

void TestGate::open() {
    {
        // The flag is set under the lock, and waiters are woken after it is released.
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    cv_.notify_all();
}

bool TestGate::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void TestGate::wait(const std::function<bool()>& abandon) const {
    std::unique_lock lock(mutex_);
    while (!open_ && !abandon()) cv_.wait_for(lock, std::chrono::milliseconds(20));
}

void TestDrip::release(size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        // A running total of the bytes allowed, compared with body offsets by each dripping answer
        // in serve.
        released_ += bytes;
    }
    cv_.notify_all();
}

size_t TestDrip::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

bool TestDrip::waitForSent(size_t n, double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    // True if sent_ reaches n within the timeout; sent_ grows as answers write released bytes.
    return cv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return sent_ >= n; });
}

TestHTTPResponse TestHTTPResponse::text(std::string body, int status, std::string contentType) {
    TestHTTPResponse r;
    r.status = status;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

TestHTTPResponse TestHTTPResponse::json(std::string body, int status) {
    return text(std::move(body), status, "application/json; charset=utf-8");
}

TestHTTPResponse TestHTTPResponse::bytes(std::string body, std::string contentType) {
    return text(std::move(body), 200, std::move(contentType));
}

TestHTTPResponse TestHTTPResponse::redirect(std::string location, int status) {
    TestHTTPResponse r;
    r.status = status;
    r.headers.emplace_back("Location", std::move(location));
    r.body = "moved";
    return r;
}

TestHTTPResponse TestHTTPResponse::closeConnection() {
    TestHTTPResponse r;
    r.action = Action::CloseConnection;
    return r;
}

TestHTTPResponse TestHTTPResponse::stall() {
    TestHTTPResponse r;
    r.action = Action::Stall;
    return r;
}

TestHTTPResponse TestHTTPResponse::ranged(const TestHTTPRequest& request, const std::string& data) {
    std::string range = request.header("Range");
    if (range.rfind("bytes=", 0) == 0) {
        size_t from = std::stoull(range.substr(6));
        if (from >= data.size()) {
            auto r = text("", 416);
            r.withHeader("Content-Range", "bytes */" + std::to_string(data.size()));
            return r;
        }
        auto r = bytes(data.substr(from));
        r.status = 206;
        r.withHeader("Content-Range",
                     "bytes " + std::to_string(from) + "-" + std::to_string(data.size() - 1) + "/" + std::to_string(data.size()));
        return r;
    }
    return bytes(data);
}

TestHTTPResponse& TestHTTPResponse::withHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}
TestHTTPResponse& TestHTTPResponse::gzipped() {
    gzip = true;
    return *this;
}
TestHTTPResponse& TestHTTPResponse::chunked() {
    useChunked = true;
    return *this;
}
TestHTTPResponse& TestHTTPResponse::closingConnection() {
    closeAfter = true;
    return *this;
}
TestHTTPResponse& TestHTTPResponse::waitFor(std::shared_ptr<TestGate> g) {
    gate = std::move(g);
    return *this;
}
TestHTTPResponse& TestHTTPResponse::stallAfterBodyBytes(size_t n) {
    stallAfter = n;
    return *this;
}
TestHTTPResponse& TestHTTPResponse::endless() {
    repeatForever = true;
    // An endless answer has no length it could state, so it also turns on chunking.
    useChunked = true;
    return *this;
}
TestHTTPResponse& TestHTTPResponse::drippedBy(std::shared_ptr<TestDrip> d) {
    drip = std::move(d);
    return *this;
}

// ------------------------------------------------------------------ certificate

TestCertificate TestCertificate::selfSigned(const std::vector<std::string>& names) {
    // A new 2048-bit RSA key each call. The serial is steady-clock ticks masked to 31 bits so it
    // stays positive. The certificate is valid from an hour ago for 20 years, and it is its own
    // issuer.
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (!key) throw std::runtime_error("RSA key generation failed");
    X509* cert = X509_new();
    // The version field counts from 0, so 2 makes a version 3 certificate, which can carry
    // extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), long(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365 * 20);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("loopback test server"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    std::string san;
    for (const auto& n : names) {
        if (!san.empty()) san += ",";
        bool ip = !n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return std::isdigit((unsigned char)c) || c == '.'; });
        san += (ip ? "IP:" : "DNS:") + n;
    }
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair<int, std::string>{NID_subject_alt_name, san}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
        // An extension that cannot be built from its text is left out, and the certificate is
        // signed without it.
        if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str())) {
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
    }
    X509_sign(cert, key, EVP_sha256());
    // Writes into a memory BIO and copies the bytes out before the BIO is freed.
    auto toPEM = [](auto write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        long length = BIO_get_mem_data(bio, &data);
        std::string out(data, size_t(length));
        BIO_free(bio);
        return out;
    };
    TestCertificate result;
    result.certificate_ = toPEM([&](BIO* b) { PEM_write_bio_X509(b, cert); });
    result.key_ = toPEM([&](BIO* b) { PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr); });
    X509_free(cert);
    EVP_PKEY_free(key);
    return result;
}

// Nothing is parsed here; a bad PEM shows up only when a server is started with it.
TestCertificate TestCertificate::fromPEM(std::string certificatePEM, std::string privateKeyPEM) {
    TestCertificate result;
    result.certificate_ = std::move(certificatePEM);
    result.key_ = std::move(privateKeyPEM);
    return result;
}

// ------------------------------------------------------------------ server

struct TestHTTPServer::Impl {
    int listenFd = -1;
    // A byte written to wakePipe[1] makes the accept thread's poll return, so stop can end it
    // while it waits.
    int wakePipe[2] = {-1, -1};
    SSL_CTX* ssl = nullptr;
    std::thread acceptThread;
    std::atomic<bool> stopping{false};

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // "" as the method matches any method and is tried after the exact one.
    std::map<std::pair<std::string, std::string>, Handler> routes;  // (method or "", path)
    Handler fallback;
    std::vector<TestHTTPRequest> recorded;
    bool recording = true;
    // Counts every connection accepted, not only those still open.
    size_t connections = 0;
    // Stalled answers wait for this number to change; releaseStalled increases it.
    uint64_t releaseGeneration = 0;
    struct Connection {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> done{false};
    };
    // The Connection objects are held by pointer, so each one keeps its address while its thread
    // holds a raw pointer to it.
    std::list<std::unique_ptr<Connection>> open;

    void acceptLoop();
    void serve(Connection& c);
};

namespace {

// A connection's byte stream, plain or TLS.
class Stream {
public:
    Stream(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
    ~Stream() {
        if (ssl_) SSL_free(ssl_);
    }
    // -1 for end of stream as well as for an error. A plain recv interrupted by a signal is tried
    // again.
    long read(char* buffer, size_t size) {
        if (ssl_) {
            int n = SSL_read(ssl_, buffer, int(size));
            return n > 0 ? n : -1;
        }
        for (;;) {
            ssize_t n = ::recv(fd_, buffer, size, 0);
            if (n < 0 && errno == EINTR) continue;
            return n > 0 ? long(n) : -1;
        }
    }
    // Loops over partial writes and returns false at the first failed one. MSG_NOSIGNAL keeps a
    // closed peer from raising SIGPIPE on plain sockets.
    bool write(std::string_view data) {
        while (!data.empty()) {
            long n;
            if (ssl_) {
                n = SSL_write(ssl_, data.data(), int(data.size()));
            } else {
                n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
            }
            if (n <= 0) return false;
            data.remove_prefix(size_t(n));
        }
        return true;
    }

private:
    int fd_;
    SSL* ssl_;
};

}  // namespace

// Every constructor starts listening at once; port 0 picks an unused port.
TestHTTPServer::TestHTTPServer() { start(nullptr, 0); }
TestHTTPServer::TestHTTPServer(Port port) { start(nullptr, port.number); }
TestHTTPServer::TestHTTPServer(const TestCertificate& certificate) { start(&certificate, 0); }
TestHTTPServer::TestHTTPServer(const TestCertificate& certificate, Port port) { start(&certificate, port.number); }
TestHTTPServer::~TestHTTPServer() { stop(); }

// SIGPIPE is ignored for the whole process, not only for this server.
void TestHTTPServer::start(const TestCertificate* certificate, uint16_t port) {
    impl_ = std::make_unique<Impl>();
    std::signal(SIGPIPE, SIG_IGN);  // a client that goes away must not end the test
    if (certificate) {
        impl_->ssl = SSL_CTX_new(TLS_server_method());
        BIO* cb = BIO_new_mem_buf(certificate->certificatePEM().data(), int(certificate->certificatePEM().size()));
        X509* cert = PEM_read_bio_X509(cb, nullptr, nullptr, nullptr);
        BIO_free(cb);
        BIO* kb = BIO_new_mem_buf(certificate->privateKeyPEM().data(), int(certificate->privateKeyPEM().size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(kb, nullptr, nullptr, nullptr);
        BIO_free(kb);
        if (!cert || !key || SSL_CTX_use_certificate(impl_->ssl, cert) != 1 || SSL_CTX_use_PrivateKey(impl_->ssl, key) != 1)
            throw std::runtime_error("test server: bad certificate");
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    port_ = port;
    // listenOnLoopback replaces port_ with the port actually bound, which matters when 0 was asked
    // for.
    impl_->listenFd = listenOnLoopback(256, port_, "test server");
    if (::pipe2(impl_->wakePipe, O_CLOEXEC) != 0) throw std::runtime_error("test server: pipe");
    // The thread holds a raw Impl pointer; stop joins it before Impl can go away.
    impl_->acceptThread = std::thread([impl = impl_.get()] { impl->acceptLoop(); });
}

void TestHTTPServer::stop() {
    // exchange makes every call after the first return here.
    if (!impl_ || impl_->stopping.exchange(true)) return;
    (void)!::write(impl_->wakePipe[1], "x", 1);
    // The accept thread is joined first, so no new connection is added to open while the loop
    // below walks it.
    if (impl_->acceptThread.joinable()) impl_->acceptThread.join();
    {
        std::lock_guard lock(impl_->mutex);
        for (auto& c : impl_->open)
            if (c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
    }
    // Wakes answers stalled on changed so they see stopping and return.
    impl_->changed.notify_all();
    for (auto& c : impl_->open) {
        // Joined without the lock, because each connection thread takes the mutex as it finishes.
        if (c->thread.joinable()) c->thread.join();
    }
    impl_->open.clear();
    ::close(impl_->listenFd);
    ::close(impl_->wakePipe[0]);
    ::close(impl_->wakePipe[1]);
    if (impl_->ssl) SSL_CTX_free(impl_->ssl);
    impl_->ssl = nullptr;
}

std::string TestHTTPServer::origin() const {
    return std::string(impl_->ssl ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string TestHTTPServer::url(const std::string& pathAndQuery) const { return origin() + pathAndQuery; }

void TestHTTPServer::route(const std::string& path, Handler handler) { route("", path, std::move(handler)); }

void TestHTTPServer::route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    // A second route for the same method and path replaces the first.
    impl_->routes[{method, path}] = std::move(handler);
}

void TestHTTPServer::setFallback(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(handler);
}

std::vector<TestHTTPRequest> TestHTTPServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded;
}

size_t TestHTTPServer::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded.size();
}

TestHTTPRequest TestHTTPServer::lastRequest() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded.empty() ? TestHTTPRequest() : impl_->recorded.back();
}

void TestHTTPServer::setRecordsRequests(bool records) {
    std::lock_guard lock(impl_->mutex);
    impl_->recording = records;
    // Turning recording off also drops what was recorded.
    if (!records) impl_->recorded.clear();
}

void TestHTTPServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->recorded.clear();
}

bool TestHTTPServer::waitForRequestCount(size_t n, double timeoutSeconds) const {
    std::unique_lock lock(impl_->mutex);
    // serve notifies changed after recording each request, which wakes this wait.
    return impl_->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return impl_->recorded.size() >= n; });
}

size_t TestHTTPServer::connectionCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connections;
}

void TestHTTPServer::releaseStalled() {
    {
        std::lock_guard lock(impl_->mutex);
        // Every answer stalled before this call wakes. One that reads the generation after the
        // call waits for the next release.
        ++impl_->releaseGeneration;
    }
    impl_->changed.notify_all();
}

void TestHTTPServer::Impl::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The pipe is checked before the listening socket, so a pending connection is not accepted
        // once stop has written.
        if (stopping || (fds[1].revents & POLLIN)) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard lock(mutex);
        // Join connections that have ended.
        for (auto it = open.begin(); it != open.end();) {
            if ((*it)->done) {
                (*it)->thread.join();
                it = open.erase(it);
            } else {
                ++it;
            }
        }
        ++connections;
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        Connection* raw = c.get();
        open.push_back(std::move(c));
        // After serve returns, the fd is shut down, closed and set to -1 under the lock, which
        // stop relies on.
        raw->thread = std::thread([this, raw] {
            serve(*raw);
            std::lock_guard lock(mutex);
            ::shutdown(raw->fd, SHUT_RDWR);
            ::close(raw->fd);
            raw->fd = -1;
            raw->done = true;
        });
    }
}

void TestHTTPServer::Impl::serve(Connection& c) {
    SSL* session = nullptr;
    if (ssl) {
        session = SSL_new(ssl);
        SSL_set_fd(session, c.fd);
        // A failed handshake ends the connection without an answer.
        if (SSL_accept(session) != 1) {
            SSL_free(session);
            return;  // the client refused the certificate (or spoke no TLS)
        }
    }
    Stream stream(c.fd, session);
    std::string buffer;
    char chunk[16384];
    // Appends what one read returns; false at end of stream or on error.
    auto fill = [&]() {
        long n = stream.read(chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer.append(chunk, size_t(n));
        return true;
    };
    while (!stopping) {
        // Head.
        size_t headEnd;
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            // A head over 1 MiB without its blank line ends the connection.
            if (buffer.size() > (1u << 20) || !fill()) return;
            // A request line starts with its method; anything else (a TLS handshake sent to a
            // plain server) closes the connection at once instead of waiting for a head.
            const unsigned char first = static_cast<unsigned char>(buffer[0]);
            if (!((first >= 'A' && first <= 'Z') || first == '\r' || first == '\n')) return;
        }
        TestHTTPRequest request;
        request.secure = session != nullptr;
        std::string head = buffer.substr(0, headEnd);
        buffer.erase(0, headEnd + 4);
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        // The method is before the first space and the target runs to the last one; the version
        // after it is not read.
        size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
        if (s1 == std::string::npos || s2 == s1) return;
        request.method = requestLine.substr(0, s1);
        request.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
        // A request in absolute form (sent as to a proxy) names its path after the authority;
        // one for another port than this server's is dropped unanswered, as by a proxy that
        // cannot connect there.
        if (request.target.rfind("http://", 0) == 0 || request.target.rfind("https://", 0) == 0) {
            const size_t start = request.target.find("://") + 3;
            const size_t slash = request.target.find('/', start);
            const std::string authority = request.target.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const size_t colon = authority.rfind(':');
            sockaddr_in local{};
            socklen_t length = sizeof local;
            if (colon != std::string::npos && getsockname(c.fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
                authority.substr(colon + 1) != std::to_string(ntohs(local.sin_port)))
                return;
            request.target = slash == std::string::npos ? "/" : request.target.substr(slash);
        }
        size_t q = request.target.find('?');
        request.path = request.target.substr(0, q);
        if (q != std::string::npos) request.query = request.target.substr(q + 1);
        // Lines without a colon are skipped, and repeated headers are all kept in order.
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t end = head.find("\r\n", pos);
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(pos, end - pos);
            auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
                request.headers.emplace_back(line.substr(0, colon), value);
            }
            pos = end + 2;
        }
        // The interim 100 is sent before the body is read, because such a client may wait for it
        // before sending the body.
        if (iequals(request.header("Expect"), "100-continue") && !stream.write("HTTP/1.1 100 Continue\r\n\r\n")) return;
        // Body. A size that does not read as a number, or a body beyond kMaxBodyBytes, ends
        // the connection.
        if (lower(request.header("Transfer-Encoding")).find("chunked") != std::string::npos) {
            for (;;) {
                size_t le;
                while ((le = buffer.find("\r\n")) == std::string::npos)
                    if (buffer.size() > 1024 || !fill()) return;
                auto size = parseSize(std::string_view(buffer).substr(0, le), 16);
                // Comparing with the room left, rather than adding to the current size, keeps a
                // huge size from wrapping around.
                if (!size || *size > kMaxBodyBytes - request.body.size()) return;
                buffer.erase(0, le + 2);
                while (buffer.size() < *size + 2)
                    if (!fill()) return;
                request.body.append(buffer, 0, *size);
                buffer.erase(0, *size + 2);
                if (*size == 0) break;
            }
        } else if (!request.header("Content-Length").empty()) {
            auto length = parseSize(request.header("Content-Length"), 10);
            if (!length || *length > kMaxBodyBytes) return;
            while (buffer.size() < *length)
                if (!fill()) return;
            request.body = buffer.substr(0, *length);
            buffer.erase(0, *length);
        }

        Handler handler;
        {
            std::lock_guard lock(mutex);
            if (recording) recorded.push_back(request);
            auto it = routes.find({request.method, request.path});
            if (it == routes.end()) it = routes.find({"", request.path});
            // The handler is copied under the lock and run outside it, so routes changed during a
            // call do not affect it.
            if (it != routes.end()) handler = it->second;
            else handler = fallback;
        }
        // Wakes waitForRequestCount for the request just recorded.
        changed.notify_all();
        // The answer when no route matches and no fallback is set, or the matched handler is
        // empty.
        TestHTTPResponse response = TestHTTPResponse::text("not found", 404);
        if (handler) {
            try {
                response = handler(request);
            } catch (const std::exception& e) {
                response = TestHTTPResponse::text(std::string("handler failed: ") + e.what(), 500);
            }
        }
        // A gated answer waits until the gate opens or the server stops.
        if (response.gate) response.gate->wait([this] { return stopping.load(); });
        if (stopping) return;

        // The release generation is read before anything is sent: a client that sees the
        // bytes may call releaseStalled() before this thread starts waiting, and that
        // release must not be missed.
        uint64_t generation;
        {
            std::lock_guard lock(mutex);
            generation = releaseGeneration;
        }
        auto stallHere = [&] {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stopping.load() || releaseGeneration != generation; });
        };
        // Closes without sending anything.
        if (response.action == TestHTTPResponse::Action::CloseConnection) return;
        if (response.action == TestHTTPResponse::Action::Stall) {
            stallHere();
            return;
        }

        std::string body = response.gzip ? gzipCompress(response.body) : response.body;
        // The response asking to close, or the client's own "Connection: close", ends the
        // connection after this answer.
        bool closeAfter = response.closeAfter || iequals(request.header("Connection"), "close");
        std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                          (response.reason.empty() ? reasonFor(response.status) : response.reason) + "\r\n";
        for (const auto& [k, v] : response.headers) out += k + ": " + v + "\r\n";
        if (response.gzip) out += "Content-Encoding: gzip\r\n";
        if (response.useChunked) out += "Transfer-Encoding: chunked\r\n";
        else out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        if (closeAfter) out += "Connection: close\r\n";
        out += "\r\n";
        // HEAD keeps the headers, Content-Length included, but sends no body.
        if (request.method == "HEAD") body.clear();
        // With an empty body (a HEAD among them) the endless answer falls through to the ordinary
        // path.
        if (response.repeatForever && !body.empty()) {
            // One chunk of the whole body, sent until the client or the server gives up.
            char size[32];
            snprintf(size, sizeof size, "%zx\r\n", body.size());
            std::string chunk = size + body + "\r\n";
            if (!stream.write(out)) return;
            while (!stopping && stream.write(chunk)) {
            }
            return;
        }
        if (response.drip) {
            if (!stream.write(out)) return;
            TestDrip& drip = *response.drip;
            size_t at = 0;
            while (at < body.size()) {
                size_t allowed;
                {
                    std::unique_lock lock(drip.mutex_);
                    // Waits in 20 ms slices so that stopping is noticed even if no release comes.
                    // The bytes sent stop at the body's end whatever was released.
                    drip.cv_.wait_for(lock, std::chrono::milliseconds(20), [&] { return drip.released_ > at; });
                    allowed = std::min(drip.released_, body.size());
                }
                if (stopping) return;
                if (allowed <= at) continue;
                if (!stream.write(std::string_view(body).substr(at, allowed - at))) return;
                {
                    // Every answer dripping from it adds what it wrote: with several, the
                    // total tells the test that each one has had its share.
                    std::lock_guard lock(drip.mutex_);
                    drip.sent_ += allowed - at;
                }
                at = allowed;
                drip.cv_.notify_all();
            }
            if (closeAfter) return;
            // A dripped answer that does not close leaves the connection open for the next
            // request.
            continue;
        }
        // Example: a 5000-byte body with stallAfter 1200 sends, when chunked, one 1000-byte and
        // one 200-byte chunk and no final chunk. Unchunked, it sends 1200 bytes under a
        // Content-Length of 5000.
        bool stallMidway = response.stallAfter < body.size();
        if (stallMidway) body.resize(response.stallAfter);
        if (response.useChunked) {
            for (size_t at = 0; at < body.size(); at += 1000) {
                std::string piece = body.substr(at, 1000);
                char size[32];
                snprintf(size, sizeof size, "%zx\r\n", piece.size());
                out += size + piece + "\r\n";
            }
            if (!stallMidway) out += "0\r\n\r\n";
        } else {
            out += body;
        }
        if (!stream.write(out)) return;
        if (stallMidway) {
            if (!closeAfter) stallHere();  // with closingConnection(): cut off at once
            return;
        }
        // Otherwise the loop reads the next request on the same connection.
        if (closeAfter) return;
    }
}
