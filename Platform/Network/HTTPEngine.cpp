/*
 * Runs HTTP and HTTPS transfers on libcurl's multi interface from one background I/O thread.
 * Callers on any thread queue a transfer spec with start, or an id with cancel; each round the
 * thread picks these up under a mutex, configures an easy handle per transfer and drives them all
 * with curl_multi_perform and curl_multi_poll. Header, body and progress callbacks fill a
 * per-transfer Transfer record. The thread follows redirects itself, enforces a no-progress
 * time-out and an overall deadline, and hands each finished or failed transfer's result to its
 * handler at most once, on that thread.
 */
#include "Platform/Network/HTTPEngine.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <unordered_map>

#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"

namespace {

// The overall deadline of a transfer whose caller names none: this many times its
// "no progress" time-out ("network.deadlineTimeOutMultiple" in the configuration), or
// times the usual time-out when the transfer has none.
constexpr double kDefaultDeadlineMultiple = 4;
constexpr double kUsualTimeOutSeconds = 10;

// Example: a 15 s time-out with the default multiple gives 60 s, and no time-out gives 10 × 4 = 40
// s. A configured multiple below 1, NaN or infinite falls back to 4; NaN fails the >= test.
double defaultDeadlineSeconds(double timeoutSeconds) {
    double multiple = Configuration::doubleForKeyPath("network.deadlineTimeOutMultiple", kDefaultDeadlineMultiple);
    if (!(multiple >= 1) || !std::isfinite(multiple)) multiple = kDefaultDeadlineMultiple;
    return (timeoutSeconds > 0 ? timeoutSeconds : kUsualTimeOutSeconds) * multiple;
}

// Each char goes through unsigned char first, because std::tolower on a negative value is
// undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Strips only space, tab, CR and LF from both ends; an all-blank input gives an empty string.
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

// 300 and 304 are not redirects here, so they reach the caller as ordinary answers.
bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Whether a request may reach the server twice: only GETs and HEADs that follow redirects
// (pages, pictures, downloads). Any other request (a POST, an API call that takes a redirect
// as an error, such as an order made with a GET) must not do its work twice.
bool mayBeSentAgain(const HTTPTransferSpec& xfer) {
    return (xfer.method == "GET" || xfer.method == "HEAD") && !xfer.redirectIsError;
}

// Failures to resolve, connect, handshake or move bytes count as connection failures, libcurl's
// own time-out as TimedOut, and every other code as Other.
HTTPTransferError errorKindOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return HTTPTransferError::ConnectionFailure;
    case CURLE_OPERATION_TIMEDOUT:
        return HTTPTransferError::TimedOut;
    default:
        return HTTPTransferError::Other;
    }
}

// The hop that follows a redirect answer: the method and body that go on.
void applyRedirectMethod(int status, HTTPTransferSpec& xfer) {
    // Examples: 303 turns any method but HEAD into GET; 301 or 302 turn only POST into GET; 307
    // and 308, and a 301 on PUT, keep both the method and the body.
    bool toGet = status == 303 ? xfer.method != "HEAD" : ((status == 301 || status == 302) && xfer.method == "POST");
    if (toGet) {
        xfer.method = "GET";
        xfer.body.reset();
        // Headers that described the body no longer apply.
        std::erase_if(xfer.headers, [](const auto& h) {
            return equalsIgnoringCase(h.first, "Content-Type") || equalsIgnoringCase(h.first, "Content-Length");
        });
    }
}

// Pieces of a body of unknown length grow from this size to the largest, so that a
// small answer takes little room and a large one is never copied as it grows.
constexpr size_t kFirstPieceLength = size_t(16) << 10;
constexpr size_t kLargestPieceLength = size_t(1) << 20;

}  // namespace

// Returns the first header whose name matches case-insensitively; an absent header and an empty
// one both give an empty string.
std::string HTTPResponseHead::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) return value.stringValue();
    }
    return {};
}

// Example: 'text/html; Charset="UTF-8"' is lowercased, cut after 'charset=' and at the next ';',
// then stripped of spaces and quotes, giving 'utf-8'. The result is always lowercase, and no
// charset parameter gives an empty string.
std::string HTTPResponseHead::charset() const {
    std::string type = NSString::lowercaseString(header("Content-Type"));
    auto at = type.find("charset=");
    if (at == std::string::npos) return {};
    std::string value = type.substr(at + 8);
    return NSString::stringByTrimmingCharactersInString(value.substr(0, value.find(';')), " \"'");
}

// ------------------------------------------------------------------ transfer

struct Transfer {
    // Engine-assigned id: the key in active and what callers pass to cancel.
    uint64_t id = 0;
    // The caller's spec; a followed redirect rewrites its method, body and headers in place.
    HTTPTransferSpec xfer;
    std::shared_ptr<HTTPTransferHandler> handler;
    // Created on the first configure and reused with curl_easy_reset across redirect hops; the
    // destructor cleans it up.
    CURL* easy = nullptr;
    // libcurl reads these lists for the whole request, so they are owned here and rebuilt on each
    // configure.
    curl_slist* headerList = nullptr;
    curl_slist* connectToList = nullptr;  // hosts played on loopback
    // URL of the current hop: it starts as xfer.url and advances with each followed redirect.
    std::string currentURL;
    int redirectCount = 0;

    // Answer being read.
    HTTPResponseHead head;
    // Header bytes seen in this hop, checked against kMaxHeadLength.
    size_t headLength = 0;
    bool headTooLarge = false;
    // Set by the blank line that ends a final (non-1xx) head; finish uses it to tell a header
    // failure from a later one.
    bool headComplete = false;
    // Set when the final head is a redirect to follow; its body is then dropped and finish starts
    // the next hop.
    bool redirecting = false;
    std::string redirectLocation;
    // The body kept in memory: one buffer sized by the announced length, then pieces
    // (joined when the answer is complete).
    Bytes body;
    std::vector<Bytes> pieces;
    uint64_t bodyLength = 0;  // kept or handed out, for maxBodyLength
    bool tooLarge = false;

    // Opened by writeCallback on the first 2xx body bytes and closed in finish or in the
    // destructor.
    FILE* file = nullptr;
    bool fileFailed = false;
    uint64_t fileBytes = 0;
    uint64_t fileStart = 0;  // bytes already in the file when appending to it
    bool fileTooLarge = false;

    // Clock::now() seconds: the start, for the deadline, and the last progress, for the time-out.
    double startedAt = 0;
    double lastProgress = 0;
    // Last upload and download totals seen by progressCallback; -1 until its first call.
    curl_off_t lastUp = -1, lastDown = -1;

    // Appends into body while its reserved room lasts, then into a chain of pieces, each reserved
    // at twice the previous capacity within the clamp. Example with nothing reserved: pieces of 16
    // KiB, then 32, 64 and so on, up to 1 MiB each. Once a piece exists, body takes no more bytes,
    // so order is kept; stored bytes are never moved.
    void keep(const char* data, size_t length) {
        if (pieces.empty() && body.capacity() - body.size() >= length) {
            body.insert(body.end(), data, data + length);
            return;
        }
        while (length > 0) {
            if (pieces.empty() || pieces.back().size() == pieces.back().capacity()) {
                size_t previous = pieces.empty() ? body.size() : pieces.back().capacity();
                pieces.emplace_back().reserve(std::clamp(previous * 2, kFirstPieceLength, kLargestPieceLength));
            }
            Bytes& piece = pieces.back();
            size_t n = std::min(length, piece.capacity() - piece.size());
            piece.insert(piece.end(), data, data + n);
            data += n;
            length -= n;
        }
    }

    // The whole body; the pieces are given up one by one as they are copied.
    Bytes takeBody() {
        if (pieces.empty()) return std::move(body);
        if (body.empty() && pieces.size() == 1) return std::move(pieces.front());
        Bytes whole;
        whole.reserve(size_t(bodyLength));
        whole.insert(whole.end(), body.begin(), body.end());
        Bytes().swap(body);
        for (Bytes& piece : pieces) {
            whole.insert(whole.end(), piece.begin(), piece.end());
            Bytes().swap(piece);
        }
        pieces.clear();
        return whole;
    }

    // Each owner (run, complete and the engine destructor) removes the easy handle from the multi
    // handle before it destroys a Transfer whose handle was added.
    ~Transfer() {
        if (file) fclose(file);
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
        if (connectToList) curl_slist_free_all(connectToList);
    }
};

// Fields above the 'I/O thread only' mark are shared with caller threads and guarded by mutex;
// active is touched only by run's thread, and activeCount mirrors its size for readers on other
// threads.
struct HTTPEngine::Impl {
    CURLM* multi = nullptr;
    std::thread thread;

    mutable std::mutex mutex;
    std::condition_variable syncCv;
    // Transfers handed over by start, drained by run each round.
    std::deque<std::unique_ptr<Transfer>> toStart;
    // Ids whose transfer had already left toStart when cancel ran.
    std::vector<uint64_t> toCancel;
    uint64_t nextId = 1;
    uint64_t loopCount = 0;  // rounds completed, for sync()
    // Set by the destructor; run returns at the top of its next round.
    bool stopping = false;
    std::vector<std::string> extraCertificates;  // guarded by mutex
    std::vector<std::string> loopbackHosts;      // guarded by mutex

    // I/O thread only.
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> active;
    std::atomic<size_t> activeCount{0};

    void run();
    void startTransfer(std::unique_ptr<Transfer> t);
    bool configure(Transfer& t, std::string& problem);
    void finish(Transfer& t, CURLcode code);
    void fail(uint64_t id, HTTPTransferError error, std::string message);
    void complete(uint64_t id, HTTPTransferResult result);
    void checkTimeouts(double now);
    long waitMilliseconds(double now);

    static size_t headerCallback(char* data, size_t size, size_t count, void* user);
    static size_t writeCallback(char* data, size_t size, size_t count, void* user);
    static int progressCallback(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
    static CURLcode sslContextCallback(CURL* easy, void* sslContext, void* user);
};

// A function-local static: built on first use with thread-safe initialization and destroyed at
// exit by the destructor below.
HTTPEngine& HTTPEngine::shared() {
    static HTTPEngine engine;
    return engine;
}

HTTPEngine::HTTPEngine() : impl_(std::make_unique<Impl>()) {
    // A TLS write to a peer that has gone raises SIGPIPE; libcurl does not guard
    // against it when told not to use signals, so the process ignores it.
    std::signal(SIGPIPE, SIG_IGN);
    // libcurl is initialised globally before any multi or easy handle exists, and the thread
    // starts last because run uses multi at once.
    curl_global_init(CURL_GLOBAL_ALL);
    impl_->multi = curl_multi_init();
    impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
}

// Stops the thread first so that nothing else touches active, then detaches each easy handle
// before the Transfers are destroyed and the multi handle is cleaned up. Transfers still running
// or queued get no transferDidComplete.
HTTPEngine::~HTTPEngine() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    // Wakes a run blocked in curl_multi_poll so that it sees stopping.
    curl_multi_wakeup(impl_->multi);
    if (impl_->thread.joinable()) impl_->thread.join();
    for (auto& [id, t] : impl_->active) curl_multi_remove_handle(impl_->multi, t->easy);
    impl_->active.clear();
    impl_->toStart.clear();
    curl_multi_cleanup(impl_->multi);
}

// A zero, negative or NaN deadlineSeconds fails the > 0 test and is replaced by the default. The
// returned id is unique for this engine and is what cancel takes.
uint64_t HTTPEngine::start(HTTPTransferSpec xfer, std::shared_ptr<HTTPTransferHandler> handler) {
    auto t = std::make_unique<Transfer>();
    t->xfer = std::move(xfer);
    if (!(t->xfer.deadlineSeconds > 0)) t->xfer.deadlineSeconds = defaultDeadlineSeconds(t->xfer.timeoutSeconds);
    t->handler = std::move(handler);
    t->currentURL = t->xfer.url;
    // Progress and the deadline are counted from the moment the caller starts the transfer.
    t->startedAt = t->lastProgress = Clock::currentTime();
    uint64_t id;
    {
        std::lock_guard lock(impl_->mutex);
        id = t->id = impl_->nextId++;
        impl_->toStart.push_back(std::move(t));
    }
    // Interrupts curl_multi_poll so that the transfer starts now rather than after up to a second.
    curl_multi_wakeup(impl_->multi);
    return id;
}

// A transfer still queued is dropped under the lock; otherwise its id is left for run, which
// removes the transfer if it is still active. Either way the handler is never called, and an id
// that has already completed is ignored.
void HTTPEngine::cancel(uint64_t id) {
    {
        std::lock_guard lock(impl_->mutex);
        auto it = std::find_if(impl_->toStart.begin(), impl_->toStart.end(), [&](const auto& t) { return t->id == id; });
        if (it != impl_->toStart.end()) {
            impl_->toStart.erase(it);
            return;
        }
        impl_->toCancel.push_back(id);
    }
    curl_multi_wakeup(impl_->multi);
}

// Blocks until run has bumped loopCount to the target below, or the engine is stopping. The thread
// is woken again every 5 ms because a round with nothing to do may sit in curl_multi_poll.
void HTTPEngine::sync() {
    std::unique_lock lock(impl_->mutex);
    // Two full rounds: the one running now may have read the clock before the caller moved it.
    uint64_t target = impl_->loopCount + 2;
    lock.unlock();
    curl_multi_wakeup(impl_->multi);
    lock.lock();
    while (impl_->loopCount < target && !impl_->stopping) {
        impl_->syncCv.wait_for(lock, std::chrono::milliseconds(5));
        if (impl_->loopCount < target) {
            lock.unlock();
            curl_multi_wakeup(impl_->multi);
            lock.lock();
        }
    }
}

// Transfers running on the thread plus those not yet picked up; a completion or cancel lowers the
// count only once run has updated activeCount.
size_t HTTPEngine::activeTransferCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->activeCount.load() + impl_->toStart.size();
}

// A certificate takes effect for hops configured afterwards: configure installs the TLS hook only
// while the list is non-empty, and the hook reads the list as it stands at handshake time.
void HTTPEngine::addTrustedCertificatePEM(const std::string& pem) {
    std::lock_guard lock(impl_->mutex);
    // Trusting one again (a relaunch reading the same configuration) adds nothing.
    for (const auto& held : impl_->extraCertificates)
        if (held == pem) return;
    impl_->extraCertificates.push_back(pem);
}

// Transfers already configured keep the hook, which then finds an empty list and adds nothing.
void HTTPEngine::removeAdditionalTrustedCertificates() {
    std::lock_guard lock(impl_->mutex);
    impl_->extraCertificates.clear();
}

void HTTPEngine::mapHostToLoopback(const std::string& host) {
    // A name that could smuggle another entry into libcurl's list is not taken.
    if (host.empty() || host.find_first_of(":,[]/ \r\n") != std::string::npos) return;
    std::lock_guard lock(impl_->mutex);
    impl_->loopbackHosts.push_back(host);
}

void HTTPEngine::removeLoopbackHostMappings() {
    std::lock_guard lock(impl_->mutex);
    impl_->loopbackHosts.clear();
}

// ------------------------------------------------------------------ I/O thread

void HTTPEngine::Impl::run() {
    // Each round takes queued work under the lock, applies cancels and then starts, lets libcurl
    // move data, finishes completed handles and enforces time-outs. It then publishes the count
    // and round number and sleeps in curl_multi_poll until it is woken, libcurl's timer fires or
    // the next local time-out comes due.
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> starting;
        std::vector<uint64_t> cancelling;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            starting.swap(toStart);
            cancelling.swap(toCancel);
        }
        // An id missing from active has already completed or failed and is skipped; a removed
        // transfer gets no handler call.
        for (uint64_t id : cancelling) {
            auto it = active.find(id);
            if (it == active.end()) continue;
            curl_multi_remove_handle(multi, it->second->easy);
            active.erase(it);
        }
        for (auto& t : starting) startTransfer(std::move(t));

        int running = 0;
        // Header, write and progress callbacks run inside this call on this thread, updating the
        // Transfers in active.
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            // CURLINFO_PRIVATE gives back the Transfer pointer that configure stored; it stays
            // valid until finish or complete erases the entry.
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            CURLcode code = msg->data.result;
            if (t) finish(*t, code);
        }
        // Handles finished this round have already left active, so they cannot also be reported as
        // timed out.
        double now = Clock::currentTime();
        checkTimeouts(now);
        activeCount = active.size();
        {
            std::lock_guard lock(mutex);
            ++loopCount;
        }
        syncCv.notify_all();
        // Returns early when start, cancel, sync or the destructor calls curl_multi_wakeup.
        curl_multi_poll(multi, nullptr, 0, int(waitMilliseconds(now)), nullptr);
    }
}

// Example: libcurl asks for 5000 ms, which is capped at 1000; a transfer with 0.25 s left before
// its time-out lowers that to 250 ms, and an overdue one gives 0, so the next round fails it at
// once. A negative answer from libcurl (no timer) also becomes 1000.
long HTTPEngine::Impl::waitMilliseconds(double now) {
    long ms = -1;
    curl_multi_timeout(multi, &ms);
    if (ms < 0 || ms > 1000) ms = 1000;
    bool anyTimeout = false;
    double earliest = INFINITY;
    for (const auto& [id, t] : active) {
        if (t->xfer.timeoutSeconds > 0) {
            anyTimeout = true;
            earliest = std::min(earliest, t->lastProgress + t->xfer.timeoutSeconds);
        }
        if (t->xfer.deadlineSeconds > 0) {
            anyTimeout = true;
            earliest = std::min(earliest, t->startedAt + t->xfer.deadlineSeconds);
        }
    }
    if (anyTimeout) {
        if (Clock::current()->isVirtual()) {
            // Virtual time moves without telling anyone: look at it often.
            ms = std::min(ms, 10L);
        } else {
            double left = std::max(0.0, earliest - now);
            ms = std::min(ms, long(std::ceil(left * 1000)));
        }
    }
    return std::max(ms, 0L);
}

// The deadline wins when both limits have passed. Example: a 10 s time-out whose last progress was
// 10 s ago expires, while a 60 s deadline started 59.9 s ago does not. Expired ids are collected
// first because fail erases from active.
void HTTPEngine::Impl::checkTimeouts(double now) {
    std::vector<std::pair<uint64_t, std::string>> expired;
    for (const auto& [id, t] : active) {
        const HTTPTransferSpec& x = t->xfer;
        if (x.deadlineSeconds > 0 && now - t->startedAt >= x.deadlineSeconds)
            expired.emplace_back(id, NSString::stringWithFormat("The request timed out (not done within %@ seconds)",
                                                                x.deadlineSeconds));
        else if (x.timeoutSeconds > 0 && now - t->lastProgress >= x.timeoutSeconds)
            expired.emplace_back(id, NSString::stringWithFormat("The request timed out (no progress for %@ seconds)",
                                                                x.timeoutSeconds));
    }
    for (auto& [id, message] : expired) fail(id, HTTPTransferError::TimedOut, std::move(message));
}

// The Transfer enters active before configure so that fail and complete find it and report to the
// handler; every failure here gives the handler an Other error.
void HTTPEngine::Impl::startTransfer(std::unique_ptr<Transfer> t) {
    std::string problem;
    uint64_t id = t->id;
    Transfer* raw = t.get();
    active.emplace(id, std::move(t));
    if (!configure(*raw, problem)) {
        fail(id, HTTPTransferError::Other, problem);
        return;
    }
    if (curl_multi_add_handle(multi, raw->easy) != CURLM_OK) fail(id, HTTPTransferError::Other, "Unable to start the request");
}

// Also called by finish for each followed redirect, so every per-hop field is reset first. Without
// touching libcurl, it fails when the URL is not http or https with a host.
bool HTTPEngine::Impl::configure(Transfer& t, std::string& problem) {
    auto url = NSURL::URLWithString(t.currentURL);
    if (!url || (url->scheme() != "http" && url->scheme() != "https") || url->host().empty()) {
        problem = "Unable to start a request for this URL: " + t.currentURL;
        return false;
    }
    if (t.easy) {
        // Reuse keeps libcurl's handle but clears every option set for the previous hop.
        curl_easy_reset(t.easy);
    } else {
        t.easy = curl_easy_init();
        if (!t.easy) {
            problem = "Unable to create the request";
            return false;
        }
    }
    if (t.headerList) {
        curl_slist_free_all(t.headerList);
        t.headerList = nullptr;
    }
    if (t.connectToList) {
        curl_slist_free_all(t.connectToList);
        t.connectToList = nullptr;
    }
    t.head = HTTPResponseHead();
    t.headLength = 0;
    t.headComplete = false;
    t.redirecting = false;
    t.redirectLocation.clear();
    Bytes().swap(t.body);
    t.pieces.clear();
    t.bodyLength = 0;
    t.lastUp = t.lastDown = -1;

    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.currentURL.c_str());
    // Lets run recover the Transfer from a finished handle.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // finish follows redirects instead of libcurl, so each hop gets its own method rewrite,
    // cookies and URL checks.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    {
        std::lock_guard lock(mutex);
        // Loopback never goes through a proxy, nor do the hosts played on it.
        std::string noProxy = "127.0.0.1,localhost,::1";
        for (const std::string& host : loopbackHosts) {
            t.connectToList = curl_slist_append(t.connectToList, (host + "::127.0.0.1:").c_str());
            noProxy += "," + host;
        }
        curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());  // libcurl keeps its own copy
        if (t.connectToList) curl_easy_setopt(e, CURLOPT_CONNECT_TO, t.connectToList);
        if (!extraCertificates.empty()) {
            // The hook gets this Impl so that it can read extraCertificates under the same mutex.
            curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Impl::sslContextCallback);
            curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, this);
        }
    }
    // A Range request asks for raw byte offsets, so no content coding is offered with it.
    if (t.xfer.acceptCompressed && t.xfer.resumeOffset == 0) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::headerCallback);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::writeCallback);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // libcurl calls no progress function unless this is cleared; the function tracks upload
    // progress for the time-out.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::progressCallback);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);

    const std::string& method = t.xfer.method;
    if (method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        // POST needs no custom verb because the POSTFIELDS set below makes libcurl send one; other
        // verbs such as PUT or DELETE keep that body under their own name.
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    // libcurl repeats a request on a new connection when the kept-alive one it reused closes
    // before answering: one that must not do its work twice takes no reused connection.
    if (!mayBeSentAgain(t.xfer)) curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    // libcurl does not copy CURLOPT_POSTFIELDS, so the body must stay alive in xfer until the hop
    // ends. A missing or empty body still gets a non-null pointer with size 0.
    if (method != "GET" && method != "HEAD") {
        static const uint8_t empty = 0;
        const uint8_t* data = t.xfer.body && !t.xfer.body->empty() ? t.xfer.body->data() : &empty;
        curl_off_t size = t.xfer.body ? curl_off_t(t.xfer.body->size()) : 0;
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, size);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, data);
    }

    bool hasCookieHeader = false;
    for (const auto& [name, value] : t.xfer.headers) {
        // A header line must not carry line breaks of its own.
        if (name.empty() || name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
            continue;
        if (equalsIgnoringCase(name, "Cookie")) hasCookieHeader = true;
        // libcurl sends 'Name;' as a header with an empty value, while 'Name:' would only remove a
        // header of its own.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    // A Cookie header from the caller replaces the stored cookies instead of adding a second
    // Cookie line.
    if (t.xfer.useCookies && !hasCookieHeader) {
        std::string path = url->percentEncodedPath().empty() ? "/" : url->percentEncodedPath();
        std::string cookie = NSHTTPCookieStorage::sharedHTTPCookieStorage()->cookieHeaderForHost(
            url->host(), path, url->scheme() == "https");
        if (!cookie.empty()) t.headerList = curl_slist_append(t.headerList, ("Cookie: " + cookie).c_str());
    }
    // Example: resumeOffset 1000 asks for 'bytes=1000-', the rest of the resource.
    if (t.xfer.resumeOffset > 0)
        t.headerList = curl_slist_append(t.headerList, ("Range: bytes=" + std::to_string(t.xfer.resumeOffset) + "-").c_str());
    // No "Expect: 100-continue" round trip before a body.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    return true;
}

// libcurl calls this once per line of every response in this hop, status lines and blank lines
// included; returning length accepts the line.
size_t HTTPEngine::Impl::headerCallback(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t length = size * count;
    std::string_view line(data, length);
    t.lastProgress = Clock::currentTime();
    // Heads of every answer of this hop (1xx ones too) count together.
    t.headLength += length;
    if (t.headLength > kMaxHeadLength) {
        t.headTooLarge = true;
        return 0;  // anything but length ends the transfer
    }
    if (line.starts_with("HTTP/")) {
        // A new answer (after a 1xx, or the first).
        t.head = HTTPResponseHead();
        t.head.statusLine = trim(line);
        t.head.url = t.currentURL;
        auto space = t.head.statusLine.find(' ');
        // Example: 'HTTP/1.1 404 Not Found' gives 404; a status line with no space gives 0.
        t.head.statusCode = space == std::string::npos ? 0 : int(text::leadingInteger(std::string_view(t.head.statusLine).substr(space + 1)));
        t.headComplete = false;
        return length;
    }
    std::string trimmed = trim(line);
    if (trimmed.empty()) {
        if (t.head.statusCode >= 100 && t.head.statusCode < 200) return length;  // 100 Continue and kin
        t.headComplete = true;
        // Cookies are stored as soon as each final head ends, so those set by a redirect go with
        // the next hop's request.
        if (t.xfer.useCookies && !t.head.setCookies.empty()) {
            if (auto url = NSURL::URLWithString(t.currentURL)) {
                std::string path = url->percentEncodedPath().empty() ? "/" : url->percentEncodedPath();
                NSHTTPCookieStorage::sharedHTTPCookieStorage()->setCookiesFromResponseHeaders(t.head.setCookies, url->host(), path);
            }
        }
        // A redirect is taken only when the caller follows redirects and does not treat them as
        // errors, the status is 301, 302, 303, 307 or 308, and a Location is present. Redirect
        // heads never reach transferDidReceiveResponse.
        std::string location = t.head.header("Location");
        if (t.xfer.followRedirects && !t.xfer.redirectIsError && isRedirectStatus(t.head.statusCode) &&
            !location.empty()) {
            t.redirecting = true;
            t.redirectLocation = location;
        } else {
            // Room for the announced body at once (never beyond the limit).
            uint64_t announced = uint64_t(std::max<int64_t>(0, text::leadingInteger(t.head.header("Content-Length"))));
            // (An inflated answer announces its compressed length: the rest goes to pieces.)
            if (t.xfer.collectBody && t.xfer.downloadPath.empty() && announced <= t.xfer.maxBodyLength)
                t.body.reserve(size_t(announced));
            if (t.handler) t.handler->transferDidReceiveResponse(t.head);
        }
        return length;
    }
    auto colon = trimmed.find(':');
    if (colon == std::string::npos || colon == 0) return length;  // not a field; ignored
    std::string name = trimmed.substr(0, colon);
    std::string value = trim(std::string_view(trimmed).substr(colon + 1));
    if (equalsIgnoringCase(name, "Set-Cookie")) t.head.setCookies.push_back(value);
    // A repeated field is joined into the first entry, which keeps its spelling: Vary lines
    // 'Accept' and 'Origin' become 'Accept, Origin'. Set-Cookie lines are joined with a newline
    // because a cookie's expiry date holds a comma.
    for (auto& [key, existing] : t.head.headers.entries()) {
        if (equalsIgnoringCase(key, name)) {
            std::string joined = existing.stringValue() + (equalsIgnoringCase(name, "Set-Cookie") ? "\n" : ", ") + value;
            t.head.headers.set(key, Value(std::move(joined)));
            return length;
        }
    }
    t.head.headers.set(std::move(name), Value(std::move(value)));
    return length;
}

// 2xx answers with a download path go to the file; all other answers, error pages of downloads
// included, take the memory path limited by maxBodyLength. CURL_WRITEFUNC_ERROR aborts the
// transfer, and the flag set just before it tells finish why.
size_t HTTPEngine::Impl::writeCallback(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t length = size * count;
    t.lastProgress = Clock::currentTime();
    if (t.redirecting) return length;  // the body of a redirect answer is not kept
    bool toFile = !t.xfer.downloadPath.empty() && t.head.statusCode >= 200 && t.head.statusCode < 300;
    if (toFile) {
        if (!t.file) {
            // Example: a resume at 1000 answered with 206 appends after the 1000 bytes already in
            // the file; the same resume answered with 200 rewrites the file from 0, since the
            // whole resource is coming.
            bool append = t.xfer.resumeOffset > 0 && t.head.statusCode == 206;
            t.fileStart = append ? t.xfer.resumeOffset : 0;
            t.file = AtomicFile::openPrivate(t.xfer.downloadPath, append ? "ab" : "wb");
            if (!t.file) {
                t.fileFailed = true;
                return CURL_WRITEFUNC_ERROR;
            }
        }
        // Example: resuming at 1000 with 500 bytes written and 600 arriving, against a 2000-byte
        // cap: 2100 > 2000, so the transfer stops.
        if (t.fileStart + t.fileBytes + length > t.xfer.maxFileLength) {
            t.fileTooLarge = true;
            return CURL_WRITEFUNC_ERROR;
        }
        // Flushed piece by piece: what arrived is on disk for a later resume.
        if (fwrite(data, 1, length, t.file) != length || fflush(t.file) != 0) {
            t.fileFailed = true;
            return CURL_WRITEFUNC_ERROR;
        }
        t.fileBytes += length;
        return length;
    }
    // The limit counts every body byte, kept or not, so a handler that only streams is capped too.
    // Bytes written to a file never reach the handler.
    if (t.bodyLength + length > t.xfer.maxBodyLength) {
        t.tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    t.bodyLength += length;
    if (t.xfer.collectBody) t.keep(data, length);
    if (t.handler) t.handler->transferDidReceiveData(reinterpret_cast<const uint8_t*>(data), length);
    return length;
}

// Only upload progress counts here, since header and body bytes already move lastProgress. The
// first call only records the totals because lastUp starts at -1; example: totals 0 and then 4096
// reset the time-out on the second call.
int HTTPEngine::Impl::progressCallback(void* user, curl_off_t, curl_off_t dlNow, curl_off_t, curl_off_t ulNow) {
    auto& t = *static_cast<Transfer*>(user);
    if (ulNow != t.lastUp || dlNow != t.lastDown) {
        if (ulNow > t.lastUp && t.lastUp >= 0) t.lastProgress = Clock::currentTime();
        t.lastUp = ulNow;
        t.lastDown = dlNow;
    }
    return 0;
}

// Runs when libcurl sets up the TLS context of a transfer configured with the hook. Every
// certificate in each PEM (one may hold several) is added to the context's store; a failed add,
// such as a certificate already present, is ignored and the handshake goes on.
CURLcode HTTPEngine::Impl::sslContextCallback(CURL*, void* sslContext, void* user) {
    auto* impl = static_cast<Impl*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    std::lock_guard lock(impl->mutex);
    for (const auto& pem : impl->extraCertificates) {
        BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
        if (!bio) continue;
        while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
            X509_STORE_add_cert(store, cert);
            // X509_STORE_add_cert takes its own reference, so the parsed copy is freed here.
            X509_free(cert);
        }
        BIO_free(bio);
    }
    return CURLE_OK;
}

// Called once for each finished easy handle: it either starts the next hop of a redirect or builds
// the final result and completes the transfer.
void HTTPEngine::Impl::finish(Transfer& t, CURLcode code) {
    uint64_t id = t.id;
    if (t.file) {
        if (fflush(t.file) != 0) t.fileFailed = true;
        fclose(t.file);
        t.file = nullptr;
    }
    if (code == CURLE_OK && t.redirecting) {
        auto base = NSURL::URLWithString(t.currentURL);
        auto next = NSURL::URLWithStringRelativeToURL(t.redirectLocation, base);
        if (!next) {
            // Servers send unescaped characters in Location now and then.
            std::string escaped = NSString::stringByAddingPercentEscapesUsingEncoding(t.redirectLocation, NSUTF8StringEncoding);
            // Escaping turns existing escapes such as %20 into %2520, so %25 is turned back to
            // keep them as sent.
            next = NSURL::URLWithStringRelativeToURL(NSString::stringByReplacingOccurrencesOfString(escaped, "%25", "%"), base);
        }
        // The counter rises before the URL is checked, so the redirect after kMaxRedirects fails
        // whatever its target.
        if (++t.redirectCount > kMaxRedirects) {
            fail(id, HTTPTransferError::Other, "The request was redirected too many times");
            return;
        }
        if (!next) {
            fail(id, HTTPTransferError::Other, "The request was redirected to an invalid URL: " + t.redirectLocation);
            return;
        }
        // The handle leaves the multi handle before configure resets it, and is added again so
        // that libcurl starts the new request.
        curl_multi_remove_handle(multi, t.easy);
        applyRedirectMethod(t.head.statusCode, t.xfer);
        t.currentURL = next->absoluteString();
        // The new hop restarts the no-progress timer but not the deadline, which spans every hop.
        t.lastProgress = Clock::currentTime();
        std::string problem;
        if (!configure(t, problem)) {
            fail(id, HTTPTransferError::Other, problem);
            return;
        }
        if (curl_multi_add_handle(multi, t.easy) != CURLM_OK) fail(id, HTTPTransferError::Other, "Unable to follow the redirect");
        return;
    }

    HTTPTransferResult result;
    result.head = std::move(t.head);
    if (result.head.url.empty()) result.head.url = t.currentURL;
    result.redirectCount = t.redirectCount;
    result.bytesWrittenToFile = t.fileBytes;
    // The flags set by the callbacks are checked before libcurl's code, because a callback that
    // refused data makes libcurl report only a generic error.
    if (code != CURLE_OK) {
        // A cut-off answer is no answer.
        Bytes().swap(t.body);
        t.pieces.clear();
        if (t.tooLarge) {
            result.error = HTTPTransferError::Other;
            result.bodyTooLarge = true;
            result.message = "The answer is larger than " + std::to_string(t.xfer.maxBodyLength) + " bytes";
        } else if (t.fileTooLarge) {
            // A download that passed its cap is no use, not even to resume.
            ::unlink(t.xfer.downloadPath.c_str());
            result.error = HTTPTransferError::Other;
            result.bodyTooLarge = true;
            result.message = "The download is larger than " + std::to_string(t.xfer.maxFileLength) +
                             " bytes; the partial file was removed";
        } else if (t.headTooLarge || (code == CURLE_OUT_OF_MEMORY && !t.headComplete)) {
            // The client refuses a header line or a head beyond its limits with "out of memory".
            result.error = HTTPTransferError::Other;
            result.message = "The answer's header is too large";
        } else if (t.fileFailed) {
            result.error = HTTPTransferError::Other;
            result.message = "Unable to write the download to " + t.xfer.downloadPath + ": " + std::strerror(errno);
        } else {
            result.error = errorKindOf(code);
            result.message = curl_easy_strerror(code);
            result.certificateUntrusted = code == CURLE_PEER_FAILED_VERIFICATION;
            result.secureConnectionFailed = code == CURLE_SSL_CONNECT_ERROR || code == CURLE_SSL_CERTPROBLEM ||
                                            code == CURLE_SSL_CIPHER || code == CURLE_SSL_ISSUER_ERROR;
            if (code == CURLE_PEER_FAILED_VERIFICATION)
                result.message = "The server's certificate could not be verified (" + result.message + ")";
        }
    } else if (t.fileFailed) {
        result.error = HTTPTransferError::Other;
        result.message = "Unable to write the download to " + t.xfer.downloadPath;
    } else if (t.xfer.redirectIsError && isRedirectStatus(result.head.statusCode)) {
        // Sending the request again could do its work twice.
        result.error = HTTPTransferError::Other;
        result.message = "The request was redirected (" + std::to_string(result.head.statusCode) + " to \"" +
                         result.head.header("Location") + "\"), which this request does not follow";
    } else {
        // Only a successful end that is not a refused redirect hands over the body; with
        // collectBody off it is empty.
        result.body = t.takeBody();
    }
    complete(id, std::move(result));
}

// Reports what was known so far: the last head read (possibly empty) and the redirect count, with
// no body. An id no longer active, such as one completed earlier this round, is ignored.
void HTTPEngine::Impl::fail(uint64_t id, HTTPTransferError error, std::string message) {
    auto it = active.find(id);
    if (it == active.end()) return;
    HTTPTransferResult result;
    result.error = error;
    result.message = std::move(message);
    result.head = it->second->head;
    result.redirectCount = it->second->redirectCount;
    complete(id, std::move(result));
}

// The Transfer leaves active and is destroyed, which closes any file and frees the easy handle,
// before the handler runs. A handler that calls start or cancel therefore finds this id gone, and
// a second complete for the same id does nothing.
void HTTPEngine::Impl::complete(uint64_t id, HTTPTransferResult result) {
    auto it = active.find(id);
    if (it == active.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    active.erase(it);
    if (t->easy) curl_multi_remove_handle(multi, t->easy);
    auto handler = std::move(t->handler);
    t.reset();
    if (handler) handler->transferDidComplete(std::move(result));
}
