// Servers that misbehave on purpose: answers that drip for ever, gzip bombs into a
// file and through a connection, endless bodies, heads too large; and the files the
// client keeps for them are private.
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "NetworkTestSupport.h"
#include "Platform/Network/DownloadCache.h"
#include "Platform/Network/MediaDataCache.h"
#include "Platform/Network/NSMutableURLRequest.h"
#include "Platform/Network/NSURLConnection.h"
#include "Platform/Network/URLCache.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Support/Memory/HeapPeak.h"
#include "Support/Storage/TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMiB = size_t(1) << 20;

// gzip of n zero bytes, made piece by piece (a few KiB per MiB).
std::string gzipOfZeros(size_t n) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
    std::string in(kMiB, '\0'), out;
    char buffer[65536];
    for (size_t left = n;;) {
        const size_t now = std::min(left, in.size());
        left -= now;
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(now);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            rc = deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
        if (rc == Z_STREAM_END || (flush == Z_FINISH && rc != Z_OK)) break;
    }
    deflateEnd(&z);
    return out;
}

TestHTTPResponse bomb(const std::string& compressed) {
    return TestHTTPResponse::bytes(compressed).withHeader("Content-Encoding", "gzip");
}

// Keeps what a connection delivers, piece by piece as it came.
class CollectingDelegate : public NSURLConnectionDelegate {
public:
    std::vector<Bytes> pieces;
    size_t received = 0;
    std::shared_ptr<NSError> error;
    bool finished = false;

    void connectionDidReceiveData(const std::shared_ptr<NSURLConnection>&, const Bytes& d) override {
        pieces.push_back(d);
        received += d.size();
    }
    void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>&) override { finished = true; }
    void connectionDidFailWithError(const std::shared_ptr<NSURLConnection>&, const std::shared_ptr<NSError>& e) override {
        error = e;
    }
    bool ended() const { return finished || error; }
};

std::shared_ptr<HTTPRequest> startRequest(const std::shared_ptr<NSURL>& url, bool& ended, double timeOut, double deadline) {
    auto request = HTTPRequest::requestWithURL(url);
    request->setTimeOutSeconds(timeOut);
    request->setDeadlineSeconds(deadline);
    request->setCompletionBlock([&ended] { ended = true; });
    request->setFailedBlock([&ended] { ended = true; });
    request->startAsynchronous();
    return request;
}

}  // namespace

// A server that answers one byte every two seconds never lets the "no progress" time-out
// expire; the overall deadline ends the request all the same: its own, or, when it names
// none, the configured multiple of its time-out.
TEST_F(NetworkTest, AnOverallDeadlineEndsARequestWhoseServerKeepsDripping) {
    Configuration::setOverride("network.deadlineTimeOutMultiple", Value(2.0));
    auto ownDrip = std::make_shared<TestDrip>(), defaultDrip = std::make_shared<TestDrip>();
    server.route("/own", [ownDrip](auto&) { return TestHTTPResponse::text(std::string(100, 'd')).drippedBy(ownDrip); });
    server.route("/default", [defaultDrip](auto&) {
        return TestHTTPResponse::text(std::string(100, 'd')).drippedBy(defaultDrip);
    });
    bool ownEnded = false, defaultEnded = false;
    auto own = startRequest(url("/own"), ownEnded, 3, 3);
    auto byDefault = startRequest(url("/default"), defaultEnded, 3, 0);
    ASSERT_TRUE(server.waitForRequestCount(2));
    // One more byte of each answer still going, seen by the engine before the clock moves.
    auto dripByte = [&](const std::vector<std::shared_ptr<TestDrip>>& drips) {
        for (auto& drip : drips) {
            size_t before = drip->sent();
            drip->release(1);
            ASSERT_TRUE(drip->waitForSent(before + 1));
        }
        HTTPEngine::shared().sync();
    };
    dripByte({ownDrip, defaultDrip});
    advance(2);
    dripByte({ownDrip, defaultDrip});
    EXPECT_FALSE(ownEnded);
    advance(1);  // three seconds after the start, one after the last byte
    ASSERT_TRUE(runUntil([&] { return ownEnded; }));
    EXPECT_EQ(own->error()->code(), HTTPRequestTimedOutErrorType);
    EXPECT_NE(own->error()->localizedDescription().find("not done within 3 seconds"), std::string::npos)
        << own->error()->localizedDescription();
    dripByte({defaultDrip});
    advance(2);
    dripByte({defaultDrip});
    main->runUntilIdle();
    EXPECT_FALSE(defaultEnded) << "five seconds in, one after the last byte";
    advance(1);  // twice its time-out after the start
    ASSERT_TRUE(runUntil([&] { return defaultEnded; }));
    ASSERT_NE(byDefault->error(), nullptr);
    EXPECT_EQ(byDefault->error()->code(), HTTPRequestTimedOutErrorType);
    EXPECT_NE(byDefault->error()->localizedDescription().find("not done within 6 seconds"), std::string::npos)
        << byDefault->error()->localizedDescription();
    Configuration::clearOverrides();
    server.releaseStalled();
}

// A small gzip answer that inflates beyond the download cap: the download fails with a
// clear error and leaves no file, fresh or resumed.
TEST_F(NetworkTest, ADownloadPastItsCapFailsAndItsPartialFileIsGone) {
    const std::string compressed = gzipOfZeros(40 * kMiB);
    const std::string plain(10 * kMiB, 'p');
    server.route("/bomb", [&](auto&) { return bomb(compressed); });
    server.route("/ranged", [&](const TestHTTPRequest& r) { return TestHTTPResponse::ranged(r, plain); });
    struct Case {
        const char* path;
        uint64_t cap;
        size_t alreadyThere;  // bytes of an earlier attempt to resume from
    };
    for (const Case& c : {Case{"/bomb", 8 * kMiB, 0}, Case{"/ranged", 8 * kMiB, 3 * kMiB}, Case{"/ranged", 4 * kMiB, 0}}) {
        SCOPED_TRACE(std::string(c.path) + " resuming from " + std::to_string(c.alreadyThere));
        std::string destination = path::join(home.path(), "Documents/download.bin");
        std::string temp = destination + ".download";
        if (c.alreadyThere) std::ofstream(temp, std::ios::binary) << std::string(c.alreadyThere, 'p');
        auto request = HTTPRequest::requestWithURL(url(c.path));
        request->setDownloadDestinationPath(destination);
        request->setAllowResumeForFileDownloads(c.alreadyThere > 0);
        request->setMaxDownloadFileLength(c.cap);
        request->startSynchronous();
        ASSERT_NE(request->error(), nullptr);
        EXPECT_EQ(request->error()->code(), HTTPRequestFailedErrorType);
        EXPECT_NE(request->error()->localizedDescription().find("larger than " + std::to_string(c.cap) + " bytes"),
                  std::string::npos)
            << request->error()->localizedDescription();
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_FALSE(fs::exists(destination));
    }
    // Within the cap the same answers arrive whole.
    auto whole = HTTPRequest::requestWithURL(url("/bomb"));
    whole->setDownloadDestinationPath(path::join(home.path(), "Documents/zeros.bin"));
    whole->setMaxDownloadFileLength(40 * kMiB);
    whole->startSynchronous();
    ASSERT_EQ(whole->error(), nullptr);
    EXPECT_EQ(fs::file_size(path::join(home.path(), "Documents/zeros.bin")), 40 * kMiB);
}

// A connection whose delegate collects the data (as the sharing requests do) gets no
// more than the cap from a gzip bomb, 64 MiB by default, and then a clear failure.
TEST_F(NetworkTest, AConnectionDeliversNoMoreThanItsCap) {
    const std::string compressed = gzipOfZeros(80 * kMiB);
    server.route("/bomb", [&](auto&) { return bomb(compressed); });
    for (size_t cap : {size_t(0), 4 * kMiB}) {
        SCOPED_TRACE(cap);
        auto delegate = std::make_shared<CollectingDelegate>();
        auto connection = std::make_shared<NSURLConnection>(NSURLRequest::requestWithURL(url("/bomb")), delegate);
        if (cap) connection->setMaxDataLength(cap);
        const size_t limit = cap ? cap : size_t(64) * kMiB;
        EXPECT_EQ(connection->maxDataLength(), limit);
        ASSERT_TRUE(connection->start());
        ASSERT_TRUE(runUntil([&] { return delegate->ended(); }, 60));
        ASSERT_NE(delegate->error, nullptr);
        EXPECT_EQ(delegate->error->domain(), NSURLErrorDomain);
        EXPECT_EQ(delegate->error->code(), NSURLErrorDataLengthExceedsMaximum);
        EXPECT_LE(delegate->received, limit);
        EXPECT_GT(delegate->received, limit / 2);
    }
}

// An answer that never ends fails at the cap, and the memory it took stays near the
// cap on the way (it is gathered in pieces, not in a buffer that doubles).
TEST_F(NetworkTest, AnEndlessBodyFailsAtTheCapWithPeakMemoryNearIt) {
    if (!HeapPeak::available()) GTEST_SKIP() << "needs a sanitizer's allocation hooks";
    const std::string piece(64 << 10, 'e');
    server.route("/endless", [&](auto&) { return TestHTTPResponse::text(piece).endless(); });
    const size_t cap = 24 * kMiB;
    {
        HeapPeak peak;
        auto request = HTTPRequest::requestWithURL(url("/endless"));
        request->setMaxResponseDataLength(cap);
        request->startSynchronous();
        ASSERT_NE(request->error(), nullptr);
        EXPECT_NE(request->error()->localizedDescription().find("larger than"), std::string::npos);
        EXPECT_LE(peak.growth(), cap + cap / 4) << "peak " << peak.growth() / kMiB << " MiB";
    }
    {
        HeapPeak peak;
        auto delegate = std::make_shared<CollectingDelegate>();
        auto connection = std::make_shared<NSURLConnection>(NSURLRequest::requestWithURL(url("/endless")), delegate);
        connection->setMaxDataLength(cap);
        ASSERT_TRUE(connection->start());
        ASSERT_TRUE(runUntil([&] { return delegate->ended(); }, 60));
        EXPECT_EQ(delegate->error->code(), NSURLErrorDataLengthExceedsMaximum);
        // What the delegate keeps, plus what waits for it: never much more than the cap.
        EXPECT_LE(peak.growth(), cap + cap / 4) << "peak " << peak.growth() / kMiB << " MiB";
    }
}

TEST_F(NetworkTest, AHeadTooLargeIsReportedAsSuch) {
    server.route("/long-line", [](auto&) { return TestHTTPResponse::text("x").withHeader("X-Long", std::string(kMiB, 'h')); });
    server.route("/many-lines", [](auto&) {
        auto answer = TestHTTPResponse::text("x");
        for (int i = 0; i < 400; ++i) answer.withHeader("X-Line-" + std::to_string(i), std::string(1000, 'h'));
        return answer;
    });
    for (const char* path : {"/long-line", "/many-lines"}) {
        auto request = HTTPRequest::requestWithURL(url(path));
        request->startSynchronous();
        ASSERT_NE(request->error(), nullptr) << path;
        EXPECT_EQ(request->error()->localizedDescription(), "The answer's header is too large") << path;
    }
}

// Caches and downloads, like everything below the home, are private to the user.
TEST_F(NetworkTest, CachesAndDownloadsArePrivateUnderAPermissiveUmask) {
    ScopedUmask mask(022);
    TemporaryHome privateHome;
    server.route("/data", [](auto&) { return TestHTTPResponse::text("cached"); });
    server.route("/cut", [](auto&) { return TestHTTPResponse::text(std::string(5000, 'c')).stallAfterBodyBytes(100).closingConnection(); });

    auto cache = std::make_shared<DownloadCache>();
    cache->setStoragePath(path::join(privateHome.path(), "Library/Caches/Downloads"));
    auto cached = HTTPRequest::requestWithURL(url("/data"));
    cached->setDownloadCache(cache);
    cached->setCacheStoragePolicy(HTTPCachePermanentlyCacheStoragePolicy);
    cached->startSynchronous();
    ASSERT_TRUE(cache->pathToCachedResponseDataForURL(*cached->url()));
    URLCache::sharedCache()->storeDataForURL(Bytes{1, 2, 3}, server.url("/image.png"));
    ASSERT_TRUE(MediaDataCache::sharedDataCache()->storeDataForKey(Bytes{4, 5}, "voice"));

    auto done = HTTPRequest::requestWithURL(url("/data"));
    done->setDownloadDestinationPath(path::join(privateHome.path(), "Documents/done.txt"));
    done->startSynchronous();
    ASSERT_EQ(done->error(), nullptr);
    // A cut download keeps its partial file for a later resume: private too.
    auto cut = HTTPRequest::requestWithURL(url("/cut"));
    cut->setDownloadDestinationPath(path::join(privateHome.path(), "Documents/cut.txt"));
    cut->setAllowResumeForFileDownloads(true);
    cut->startSynchronous();
    ASSERT_NE(cut->error(), nullptr);
    ASSERT_TRUE(fs::exists(path::join(privateHome.path(), "Documents/cut.txt.download")));

    size_t files = 0;
    EXPECT_EQ(entriesNotPrivate(privateHome.path(), &files), std::vector<std::string>{});
    EXPECT_GE(files, 6u);
}

// A request that takes a redirect as an error fails at the first one and is sent once,
// whatever the redirect's kind; without that it follows as before.
TEST_F(NetworkTest, ARedirectFailsARequestThatTakesItAsAnError) {
    for (int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        server.clearRequests();
        server.route("/add", [status](auto&) { return TestHTTPResponse::redirect("/add", status); });
        auto request = HTTPRequest::requestWithURL(url("/add"));
        request->setRequestMethod("POST");
        request->setPostBody(Bytes{'q', '=', '1'});
        request->setRedirectIsError(true);
        request->startSynchronous();
        ASSERT_NE(request->error(), nullptr);
        EXPECT_EQ(request->error()->code(), HTTPRequestFailedErrorType);
        EXPECT_NE(request->error()->localizedDescription().find("redirected (" + std::to_string(status) + " to \"/add\")"),
                  std::string::npos)
            << request->error()->localizedDescription();
        EXPECT_EQ(request->responseStatusCode(), status);
        EXPECT_EQ(server.requestCount(), 1u);
    }
    server.clearRequests();
    server.route("/from", [](auto&) { return TestHTTPResponse::redirect("/to"); });
    server.route("/to", [](auto&) { return TestHTTPResponse::text("here"); });
    auto followed = HTTPRequest::requestWithURL(url("/from"));
    followed->startSynchronous();
    EXPECT_EQ(followed->error(), nullptr);
    EXPECT_EQ(followed->responseString(), std::optional<std::string>("here"));
    EXPECT_EQ(server.requestCount(), 2u);
}

// A kept-alive connection that closes without answering the next request on it: a request
// that must not do its work twice (any method but GET and HEAD, or a call that takes a
// redirect as an error, as orders are made with a GET) reaches the server once and fails as
// a lost connection; a page's GET goes again on a new connection, as before.
TEST_F(NetworkTest, ARequestNotToBeRepeatedIsSentOnceWhenAReusedConnectionClosesUnanswered) {
    struct Case {
        const char* method;
        bool redirectIsError;
        size_t sent;
    };
    const Case cases[] = {
        {"GET", true, 1}, {"POST", false, 1}, {"POST", true, 1}, {"PUT", false, 1}, {"DELETE", false, 1}, {"GET", false, 2},
    };
    server.route("/warm", [](auto&) { return TestHTTPResponse::text("warm"); });
    server.route("/order", [](auto&) { return TestHTTPResponse::closeConnection(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + (c.redirectIsError ? " taking a redirect as an error" : ""));
        // A connection kept alive by an answered request, for the next one to reuse.
        auto warm = HTTPRequest::requestWithURL(url("/warm"));
        warm->startSynchronous();
        ASSERT_EQ(warm->error(), nullptr);
        server.clearRequests();
        auto order = HTTPRequest::requestWithURL(url("/order"));
        order->setRequestMethod(c.method);
        if (std::string(c.method) != "GET") order->setPostBody(Bytes{'q', '=', '1'});
        order->setRedirectIsError(c.redirectIsError);
        order->startSynchronous();
        ASSERT_NE(order->error(), nullptr);
        EXPECT_EQ(order->error()->code(), HTTPConnectionFailureErrorType);
        EXPECT_EQ(server.requestCount(), c.sent);
        for (const TestHTTPRequest& seen : server.requests()) EXPECT_EQ(seen.method, c.method);
    }
}
