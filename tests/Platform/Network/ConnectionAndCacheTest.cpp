/*
 * Drives NSURLConnection, HTTPRequest, DownloadCache and URLCache against the fixture's local test
 * server. A virtual clock, moved by advance() and clock, lets time-outs and cache ages be reached
 * without real waiting. ConnectionRecorder logs each delegate callback with the thread it ran on,
 * so tests can check the event order and that callbacks arrive on the loop that started the
 * connection. Asynchronous work is pumped with runUntil and the main loop.
 * HTTPEngine::shared().sync() runs before the clock moves, so the engine's last-progress stamp is
 * earlier than the jump. URLCacheTest installs an image decoder for each test and restores the
 * resources directory afterwards.
 */
#include <filesystem>
#include <fstream>

#include "NetworkTestSupport.h"
#include "Platform/Network/DownloadCache.h"
#include "Platform/Network/NSMutableURLRequest.h"
#include "Platform/Network/NSURLConnection.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSPathUtilities.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string, because
// the iterator range is then empty.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the parent directories first so nested paths under a fresh home can be written; an
// existing file is truncated.
void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Records delegate callbacks in arrival order so a test can compare the whole sequence at once.
class ConnectionRecorder : public NSURLConnectionDelegate {
public:
    // Consecutive data callbacks collapse into a single "data" entry, so the expected sequence
    // does not depend on how the body was chunked.
    std::vector<std::string> events;
    // Runs parallel to events: one thread id for each noted event, including the collapsed data
    // entry.
    std::vector<std::thread::id> threads;
    std::shared_ptr<NSHTTPURLResponse> response;
    std::string data;
    std::shared_ptr<NSError> error;
    // When set, the connection is cancelled from inside the response callback, to check that no
    // further callbacks follow.
    bool cancelOnResponse = false;

    // A load has ended once its last event is either terminal callback; an empty log means it has
    // not ended.
    bool ended() const { return !events.empty() && (events.back() == "finish" || events.back() == "fail"); }

    void connectionDidReceiveResponse(const std::shared_ptr<NSURLConnection>& c, const std::shared_ptr<NSHTTPURLResponse>& r) override {
        note("response");
        response = r;
        if (cancelOnResponse) c->cancel();
    }
    void connectionDidReceiveData(const std::shared_ptr<NSURLConnection>&, const Bytes& d) override {
        // Only the first chunk of a run is noted; every chunk is still appended to data.
        if (events.empty() || events.back() != "data") note("data");
        data.append(d.begin(), d.end());
    }
    void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>&) override { note("finish"); }
    void connectionDidFailWithError(const std::shared_ptr<NSURLConnection>&, const std::shared_ptr<NSError>& e) override {
        note("fail");
        error = e;
    }

private:
    void note(const char* what) {
        events.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }
};

}  // namespace

// ------------------------------------------------------------------ URL connection

TEST_F(NetworkTest, ConnectionReportsResponseHeadersDataAndEndOnTheStartingLoop) {
    // A 50000-byte body sent chunked, with a custom header, checks header passing and body
    // reassembly together.
    std::string body(50000, 'b');
    server.route("/shop", [&](auto&) { return TestHTTPResponse::text(body).withHeader("At_shoptype", "1_123").chunked(); });
    auto recorder = std::make_shared<ConnectionRecorder>();
    auto request = NSMutableURLRequest::requestWithURLCachePolicyTimeoutInterval(url("/shop"), NSURLRequestUseProtocolCachePolicy, 10.0);
    request->setValueForHTTPHeaderField("v1", "X-One");
    auto connection = NSURLConnection::connectionWithRequestDelegate(request, recorder);
    ASSERT_NE(connection, nullptr);
    // The test drops its own reference right away; the expected events below show that the load
    // still runs to the end.
    connection.reset();
    ASSERT_TRUE(runUntil([&] { return recorder->ended(); }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_EQ(recorder->response->statusCode(), 200);
    // The header was sent as At_shoptype and is looked up in lower case, so the lookup ignores
    // case.
    EXPECT_EQ(recorder->response->valueForHTTPHeaderField("at_shoptype"), "1_123");
    EXPECT_EQ(recorder->response->MIMEType(), "text/plain");
    EXPECT_EQ(recorder->response->textEncodingName(), "utf-8");
    EXPECT_EQ(recorder->data, body);
    EXPECT_EQ(server.lastRequest().header("X-One"), "v1");
    // Every callback must have run on this thread, the one that started the connection.
    for (auto id : recorder->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(NetworkTest, ConnectionCancelledInItsResponseCallbackSaysNothingMore) {
    // A 200000-byte body leaves the transfer with data still to deliver when the response callback
    // cancels it.
    server.route("/big", [](auto&) { return TestHTTPResponse::text(std::string(200000, 'x')); });
    auto recorder = std::make_shared<ConnectionRecorder>();
    recorder->cancelOnResponse = true;
    auto connection = NSURLConnection::connectionWithRequestDelegate(NSURLRequest::requestWithURL(url("/big")), recorder);
    ASSERT_TRUE(runUntil([&] { return !recorder->events.empty(); }));
    // Waits until the engine has no active transfers and then drains the loop, so any late
    // callback would have been delivered before the check.
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
    main->runUntilIdle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response"}));
}

TEST_F(NetworkTest, ConnectionStartedOnAWorkerReportsOnTheWorkersLoop) {
    server.route("/w", [](auto&) { return TestHTTPResponse::text("worker"); });
    auto recorder = std::make_shared<ConnectionRecorder>();
    auto worker = std::make_shared<NSThread>();
    worker->start();
    std::thread::id workerId;
    // Creating the connection inside the worker's loop ties its callbacks to that loop.
    worker->postAndWait([&] {
        workerId = std::this_thread::get_id();
        NSURLConnection::connectionWithRequestDelegate(NSURLRequest::requestWithURL(url("/w")), recorder);
    });
    bool ended = false;
    ASSERT_TRUE(runUntil([&] {
        // The recorder is written on the worker thread, so it is read there too, through
        // postAndWait, rather than from the test thread.
        worker->postAndWait([&] { ended = recorder->ended(); });
        return ended;
    }));
    // The worker is stopped and joined before its recorder is inspected.
    worker->cancel();
    worker->join();
    EXPECT_EQ(recorder->data, "worker");
    for (auto id : recorder->threads) EXPECT_EQ(id, workerId);
}

TEST_F(NetworkTest, ConnectionThatCannotStartIsDetectable) {
    auto recorder = std::make_shared<ConnectionRecorder>();
    // A null URL and a mailto: URL both yield nullptr at creation instead of a connection that
    // fails later.
    EXPECT_EQ(NSURLConnection::connectionWithRequestDelegate(NSURLRequest::requestWithURL(nullptr), recorder), nullptr);
    EXPECT_EQ(NSURLConnection::connectionWithRequestDelegate(
                  NSURLRequest::requestWithURL(NSURL::URLWithString("mailto:someone@example.invalid")), recorder),
              nullptr);
}

TEST_F(NetworkTest, ConnectionTimesOutWithTheRequestsInterval) {
    // The server accepts the request but never answers, so only the request's time-out can end it.
    server.route("/never", [](auto&) { return TestHTTPResponse::stall(); });
    auto recorder = std::make_shared<ConnectionRecorder>();
    auto request = NSURLRequest::requestWithURLCachePolicyTimeoutInterval(
        url("/never"), NSURLRequestReloadIgnoringLocalAndRemoteCacheData, 10.0);
    auto connection = NSURLConnection::connectionWithRequestDelegate(request, recorder);
    ASSERT_TRUE(server.waitForRequestCount(1));
    HTTPEngine::shared().sync();  // the send's progress is stamped before the clock moves
    // 9.5 s is under the 10 s interval, so nothing may be reported; the next 0.6 s brings the
    // total to 10.1 s, past the limit.
    advance(9.5);
    main->runUntilIdle();
    EXPECT_TRUE(recorder->events.empty());
    advance(0.6);
    ASSERT_TRUE(runUntil([&] { return recorder->ended(); }));
    EXPECT_EQ(recorder->error->domain(), NSURLErrorDomain);
    EXPECT_EQ(recorder->error->code(), NSURLErrorTimedOut);
}

TEST_F(NetworkTest, TimeOutCountsFromTheLastProgress) {
    // The head and part of the body arrive; then silence.
    server.route("/partial", [](auto&) { return TestHTTPResponse::text(std::string(1000, 'p')).stallAfterBodyBytes(10); });
    auto recorder = std::make_shared<ConnectionRecorder>();
    // A 5 s time-out, measured from the last progress and not from the start.
    auto request = NSURLRequest::requestWithURLCachePolicyTimeoutInterval(url("/partial"), NSURLRequestUseProtocolCachePolicy, 5);
    auto connection = NSURLConnection::connectionWithRequestDelegate(request, recorder);
    ASSERT_TRUE(runUntil([&] { return recorder->data.size() == 10; }));
    HTTPEngine::shared().sync();  // the last progress is stamped before the clock moves
    // 4 s after the last byte is under the limit; 1.5 s more makes 5.5 s of silence, which fails
    // the load even though the response and data already arrived.
    advance(4);
    main->runUntilIdle();
    EXPECT_FALSE(recorder->ended());
    advance(1.5);
    ASSERT_TRUE(runUntil([&] { return recorder->ended(); }));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response", "data", "fail"}));
    EXPECT_EQ(recorder->error->code(), NSURLErrorTimedOut);
    server.releaseStalled();
}

TEST_F(NetworkTest, SynchronousSendAnswersBodyWhateverTheStatus) {
    // Echoes the request's Content-Type back with status 500.
    server.route("POST", "/gateway.do", [](const TestHTTPRequest& r) {
        return TestHTTPResponse::json(R"({"echo":")" + r.header("Content-Type") + "\"}", 500);
    });
    auto request = NSMutableURLRequest::requestWithURL(url("/gateway.do"));
    request->setHTTPMethod("POST");
    request->setAllHTTPHeaderFields(Dictionary{{"Content-Type", Value("application/octet-stream")}});
    request->setHTTPBody(Bytes{'{', '}'});
    request->setTimeoutInterval(60);
    // A 500 status is no error here: error stays null, and the status and body come back in the
    // result.
    auto result = NSURLConnection::sendSynchronousRequest(request);
    ASSERT_EQ(result.error, nullptr);
    EXPECT_EQ(result.response->statusCode(), 500);
    EXPECT_EQ(std::string(result.data.begin(), result.data.end()), R"({"echo":"application/octet-stream"})");
    EXPECT_EQ(server.lastRequest().body, "{}");

    // A refused connection maps to NSURLErrorCannotConnectToHost and leaves response null.
    RefusingPort port;
    auto refused = NSURLConnection::sendSynchronousRequest(
        NSURLRequest::requestWithURL(NSURL::URLWithString("http://127.0.0.1:" + std::to_string(port.port()) + "/")));
    ASSERT_NE(refused.error, nullptr);
    EXPECT_EQ(refused.error->code(), NSURLErrorCannotConnectToHost);
    EXPECT_EQ(refused.response, nullptr);
}

// ------------------------------------------------------------------ TLS

TEST_F(NetworkTest, HttpsVerifiesTheCertificateAndTheHostName) {
    auto certificate = TestCertificate::selfSigned({"127.0.0.1"});
    TestHTTPServer secure(certificate);
    secure.route("/pay", [](const TestHTTPRequest& r) { return TestHTTPResponse::text(r.secure ? "secure" : "plain"); });

    // Untrusted: a failure, never a silent success.
    auto untrusted = HTTPRequest::requestWithURL(NSURL::URLWithString(secure.url("/pay")));
    untrusted->startSynchronous();
    ASSERT_NE(untrusted->error(), nullptr);
    EXPECT_EQ(untrusted->error()->code(), HTTPConnectionFailureErrorType);
    EXPECT_TRUE(untrusted->responseData().empty());
    // The server counts no request, so the exchange failed before any HTTP request was sent.
    EXPECT_EQ(secure.requestCount(), 0u);

    // The same untrusted server reached through NSURLConnection reports
    // NSURLErrorServerCertificateUntrusted instead of the HTTPRequest error type.
    auto viaConnection = NSURLConnection::sendSynchronousRequest(NSURLRequest::requestWithURL(NSURL::URLWithString(secure.url("/pay"))));
    ASSERT_NE(viaConnection.error, nullptr);
    EXPECT_EQ(viaConnection.error->code(), NSURLErrorServerCertificateUntrusted);

    // Trusted: the exchange succeeds.
    HTTPEngine::shared().addTrustedCertificatePEM(certificate.certificatePEM());
    auto trusted = HTTPRequest::requestWithURL(NSURL::URLWithString(secure.url("/pay")));
    trusted->startSynchronous();
    ASSERT_EQ(trusted->error(), nullptr) << trusted->error()->localizedDescription();
    EXPECT_EQ(trusted->responseString(), "secure");

    // Trusted, but issued for another name: the host name check fails it.
    auto other = TestCertificate::selfSigned({"service.example.invalid"});
    TestHTTPServer misnamed(other);
    // This certificate is trusted as well, but it names another host, so trust alone must not let
    // the request through.
    HTTPEngine::shared().addTrustedCertificatePEM(other.certificatePEM());
    auto wrongHost = HTTPRequest::requestWithURL(NSURL::URLWithString(misnamed.url("/pay")));
    wrongHost->startSynchronous();
    ASSERT_NE(wrongHost->error(), nullptr);
    EXPECT_EQ(wrongHost->error()->code(), HTTPConnectionFailureErrorType);

    // Spoken to a plain server: the server closes on the handshake and the request fails at
    // once, well inside its time-out (which the virtual clock would never reach).
    TestHTTPServer plain;
    plain.route("/pay", [](const TestHTTPRequest&) { return TestHTTPResponse::text("plain"); });
    std::string plainURL = plain.url("/pay");
    // The first four characters of the plain server's URL, "http", become "https".
    plainURL.replace(0, 4, "https");
    auto mismatched = HTTPRequest::requestWithURL(NSURL::URLWithString(plainURL));
    mismatched->startAsynchronous();
    // The explicit 20 bounds the wait, so a hang fails the test instead of blocking it.
    ASSERT_TRUE(main->runUntil([&] { return mismatched->isFinished(); }, 20));
    ASSERT_NE(mismatched->error(), nullptr);
    EXPECT_EQ(mismatched->error()->code(), HTTPConnectionFailureErrorType);
    EXPECT_EQ(plain.requestCount(), 0u);
}

// ------------------------------------------------------------------ downloads

TEST_F(NetworkTest, DownloadResumesFromTheTemporaryFileAndMovesItIntoPlace) {
    std::string content;
    // 20000 bytes cycling through A to Z, so a tail resumed at the wrong offset would not match
    // the content.
    for (int i = 0; i < 20000; ++i) content += char('A' + i % 26);
    // Only the first request stalls, after 7000 body bytes; later requests get the full ranged
    // answer.
    bool stallFirst = true;
    server.route("/file.bin", [&](const TestHTTPRequest& r) {
        auto answer = TestHTTPResponse::ranged(r, content);
        if (stallFirst) {
            stallFirst = false;
            answer.stallAfterBodyBytes(7000);
        }
        return answer;
    });
    std::string destination = home.path() + "/flight.json";
    std::string temp = home.path() + "/flight.json.part";
    auto first = HTTPRequest::requestWithURL(url("/file.bin"));
    first->setDownloadDestinationPath(destination);
    first->setTemporaryFileDownloadPath(temp);
    first->setAllowResumeForFileDownloads(true);
    first->setTimeOutSeconds(10);
    bool failed = false;
    first->setFailedBlock([&] { failed = true; });
    first->startAsynchronous();
    // The partial body sits in the temporary file while the request is stalled.
    ASSERT_TRUE(runUntil([&] { return fs::exists(temp) && fs::file_size(temp) == 7000; }));
    // 11 s passes the 10 s time-out set on the first request.
    advance(11);
    ASSERT_TRUE(runUntil([&] { return failed; }));
    EXPECT_EQ(first->error()->code(), HTTPRequestTimedOutErrorType);
    EXPECT_EQ(readText(temp), content.substr(0, 7000)) << "a failed download leaves its temporary file";
    EXPECT_FALSE(fs::exists(destination));
    server.releaseStalled();

    auto second = HTTPRequest::requestWithURL(url("/file.bin"));
    second->setDownloadDestinationPath(destination);
    second->setTemporaryFileDownloadPath(temp);
    second->setAllowResumeForFileDownloads(true);
    second->startSynchronous();
    ASSERT_EQ(second->error(), nullptr);
    // The resumed request asks for the bytes from offset 7000 onward and gets 206. The completed
    // file then moves to the destination and the temporary file is removed.
    EXPECT_EQ(server.lastRequest().header("Range"), "bytes=7000-");
    EXPECT_EQ(second->responseStatusCode(), 206);
    EXPECT_EQ(readText(destination), content);
    EXPECT_FALSE(fs::exists(temp));

    // Without resume the download starts over.
    writeText(temp, "stale");
    // The "stale" bytes in the temporary file must not reach the destination, which must end up
    // holding exactly the server's content.
    auto fresh = HTTPRequest::requestWithURL(url("/file.bin"));
    fresh->setDownloadDestinationPath(destination);
    fresh->setTemporaryFileDownloadPath(temp);
    fresh->startSynchronous();
    EXPECT_FALSE(server.lastRequest().hasHeader("Range"));
    EXPECT_EQ(readText(destination), content);
}

TEST_F(NetworkTest, DownloadCacheAnswersWithoutAskingTheServer) {
    // Counts server answers, so each cache hit shows up as an unchanged count.
    int hits = 0;
    server.route("/photo.jpg", [&](auto&) {
        ++hits;
        return TestHTTPResponse::bytes("JPEGDATA", "image/jpeg");
    });
    server.route("/fresh", [&](auto&) {
        ++hits;
        return TestHTTPResponse::text("f").withHeader("Cache-Control", "max-age=60");
    });
    auto cache = std::make_shared<DownloadCache>();
    cache->setStoragePath(home.path() + "/dl");

    auto first = HTTPRequest::requestWithURL(url("/photo.jpg"));
    first->setDownloadCache(cache);
    // Under this policy a stored answer is used even though /photo.jpg sends no freshness header.
    first->setCachePolicy(HTTPOnlyLoadIfNotCachedCachePolicy);
    EXPECT_FALSE(cache->pathToCachedResponseDataForURL(*first->url()));
    first->startSynchronous();
    EXPECT_FALSE(first->didUseCachedResponse());
    ASSERT_TRUE(cache->pathToCachedResponseDataForURL(*first->url()));

    auto second = HTTPRequest::requestWithURL(url("/photo.jpg"));
    second->setDownloadCache(cache);
    second->setCachePolicy(HTTPOnlyLoadIfNotCachedCachePolicy);
    bool done = false;
    second->setCompletionBlock([&] { done = true; });
    second->startAsynchronous();
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_TRUE(second->didUseCachedResponse());
    EXPECT_EQ(second->responseString(), "JPEGDATA");
    // The cached answer restores the response headers as well as the body.
    EXPECT_EQ(second->responseHeader("Content-Type"), "image/jpeg");
    EXPECT_EQ(hits, 1);

    // The default policy uses an answer while it is fresh by its own statement.
    for (int i = 0; i < 2; ++i) {
        auto r = HTTPRequest::requestWithURL(url("/fresh"));
        r->setDownloadCache(cache);
        r->startSynchronous();
    }
    // hits moves from 1 to 2: the first /fresh request reached the server and the second was
    // answered from the cache within max-age=60.
    EXPECT_EQ(hits, 2);
    // 61 s passes the 60 s max-age, so the next request must go to the server.
    clock->setTimeIntervalSince1970(clock->timeIntervalSince1970() + 61);
    auto stale = HTTPRequest::requestWithURL(url("/fresh"));
    stale->setDownloadCache(cache);
    stale->startSynchronous();
    EXPECT_FALSE(stale->didUseCachedResponse());
    EXPECT_EQ(hits, 3);

    // Never read: the server is asked.
    auto reload = HTTPRequest::requestWithURL(url("/photo.jpg"));
    reload->setDownloadCache(cache);
    // This policy skips the stored /photo.jpg answer, so the server is asked again.
    reload->setCachePolicy(HTTPDoNotReadFromCacheCachePolicy);
    reload->startSynchronous();
    EXPECT_EQ(hits, 4);

    // After this storage policy is cleared, the /photo.jpg record stored above is gone.
    cache->clearCachedResponsesForStoragePolicy(HTTPCacheForSessionDurationCacheStoragePolicy);
    EXPECT_FALSE(cache->pathToCachedResponseDataForURL(*first->url()));
}

TEST_F(NetworkTest, DownloadCacheIgnoresRecordsThatAreNotItsOwn) {
    auto cache = std::make_shared<DownloadCache>();
    cache->setStoragePath(home.path() + "/dl");
    auto target = url("/x");
    auto request = HTTPRequest::requestWithURL(target);
    // The metadata path is the data path with its last five characters replaced by .json.
    std::string data = cache->pathToStoreCachedResponseDataForRequest(*request);
    std::string meta = data.substr(0, data.size() - 5) + ".json";
    writeText(data, "forged");
    // Metadata that does not parse, or that names another URL, makes the cache return nothing,
    // even though a data file exists for this URL.
    for (std::string record : {std::string("not json"), std::string(R"({"url":"http://elsewhere/","status":200})")}) {
        writeText(meta, record);
        EXPECT_FALSE(cache->cachedResponseForURL(*target)) << record;
    }
}

// ------------------------------------------------------------------ URL cache

namespace {

// Stand-in for the UI kit's image: remembers the bytes it was made of.
class FakeImage : public NSObject {
    QD_CLASS(FakeImage, NSObject)
public:
    // The text the decoder built this image from.
    std::string bytes;
};

}  // namespace

QD_IMPLEMENT_CLASS(FakeImage)

class URLCacheTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // Accepts only data that starts with "IMG" and reports 100 pixels per byte: "IMG-error", 9
        // bytes, counts as 900 pixels.
        URLCache::setImageDecoder([](const Bytes& data, size_t* pixels) -> std::shared_ptr<NSObject> {
            std::string text(data.begin(), data.end());
            if (text.rfind("IMG", 0) != 0) return nullptr;
            auto image = std::make_shared<FakeImage>();
            image->bytes = text;
            *pixels = text.size() * 100;
            return image;
        });
    }
    void TearDown() override {
        // Clearing the decoder and restoring the resources directory keeps this test's setup out
        // of other tests.
        URLCache::setImageDecoder(nullptr);
        ApplicationEnvironment::setResourcesDirectory(previousResources);
        NetworkTest::TearDown();
    }
    // Captured when the fixture is constructed, before a test replaces the resources directory.
    std::string previousResources = ApplicationEnvironment::resourcesDirectory();
};

TEST_F(URLCacheTest, DataHasATimeStampThatStoringRenews) {
    URLCache cache("TestURLCache");
    const std::string key = "http://pages.example.invalid/home.json";
    EXPECT_FALSE(cache.hasDataForURL(key));
    cache.storeDataForURL(Bytes{'v', '1'}, key);
    // The entry was just stored, so it is younger than the 100 s age limit.
    EXPECT_TRUE(cache.hasDataForURL(key, 100));
    // Moving 150 s ahead makes the entry older than the 100 s limit.
    clock->setTimeIntervalSince1970(clock->timeIntervalSince1970() + 150);
    EXPECT_FALSE(cache.hasDataForURL(key, 100)) << "older than the age";
    EXPECT_FALSE(cache.dataForURL(key, 100));
    EXPECT_EQ(cache.dataForURL(key, URLCache::kInfiniteAge), (Bytes{'v', '1'})) << "expired bytes stay readable";
    cache.storeDataForURL(Bytes{'v', '2'}, key);
    double stamp = 0;
    // Storing again renews the stamp, which the optional out-parameter receives.
    EXPECT_EQ(cache.dataForURL(key, 100, &stamp), (Bytes{'v', '2'}));
    EXPECT_NEAR(stamp, clock->timeIntervalSince1970(), 0.001);
    cache.removeURL(key, true);
    EXPECT_FALSE(cache.hasDataForURL(key));
}

TEST_F(URLCacheTest, ImagesFromResourcesDocumentsAndMemoryUnderAPixelBudget) {
    std::string resources = home.path() + "/Resources";
    writeText(resources + "/common_error.png", "IMG-error");
    writeText(resources + "/sub/icon.png", "IMG-icon");
    writeText(home.path() + "/secret.png", "IMG-secret");
    ApplicationEnvironment::setResourcesDirectory(resources);
    auto documents = NSSearchPathForDirectoriesInDomains(NSDocumentDirectory, NSUserDomainMask).front();
    writeText(documents + "/images/a.png", "IMG-doc");

    URLCache cache("TestURLCache");
    auto error = std::dynamic_pointer_cast<FakeImage>(cache.imageForURL("bundle://common_error.png"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->bytes, "IMG-error");
    EXPECT_NE(cache.imageForURL("bundle://sub/icon.png"), nullptr);
    EXPECT_NE(cache.imageForURL("documents://images/a.png"), nullptr);
    // Paths that climb out with '..', absolute paths and missing files all give nullptr.
    for (const char* outside : {"bundle://../secret.png", "bundle:///etc/passwd", "documents://../../secret.png", "bundle://missing.png"})
        EXPECT_EQ(cache.imageForURL(outside), nullptr) << outside;

    // Other URLs: memory, then stored bytes when asked for.
    EXPECT_EQ(cache.imageForURL("http://img.example.invalid/p.jpg"), nullptr);
    // Stored bytes put no image in memory; only passing true lets imageForURL decode them.
    cache.storeDataForURL(Bytes{'I', 'M', 'G', '!'}, "http://img.example.invalid/p.jpg");
    EXPECT_EQ(cache.imageForURL("http://img.example.invalid/p.jpg", false), nullptr);
    EXPECT_NE(cache.imageForURL("http://img.example.invalid/p.jpg", true), nullptr);

    // The budget drops the least recently used image first.
    cache.removeAll(false);
    // A budget of 3000 pixels.
    cache.setMaxPixelCount(3000);
    auto image = [] { return std::make_shared<FakeImage>(); };
    cache.storeImageForURL(image(), 1000, "u1");
    cache.storeImageForURL(image(), 1000, "u2");
    cache.storeImageForURL(image(), 1000, "u3");
    // Reading u1 makes u2 the least recently used image.
    EXPECT_NE(cache.imageForURL("u1", false), nullptr);  // u1 is now the most recent
    // Adding 1500 raises the total to 4500. Dropping u2 leaves 3500, still over 3000, so u3 goes
    // too, leaving 2500.
    cache.storeImageForURL(image(), 1500, "u4");
    EXPECT_EQ(cache.imageForURL("u2", false), nullptr);
    EXPECT_EQ(cache.imageForURL("u3", false), nullptr);
    EXPECT_NE(cache.imageForURL("u1", false), nullptr);
    EXPECT_NE(cache.imageForURL("u4", false), nullptr);
    EXPECT_EQ(cache.totalPixelCount(), 2500u);
    // 5000 exceeds the whole budget, so it is not kept, and it evicts nothing: u4's 1500 pixels
    // remain once u1 is removed.
    cache.storeImageForURL(image(), 5000, "huge");
    EXPECT_EQ(cache.imageForURL("huge", false), nullptr) << "larger than the whole budget: not kept";
    cache.removeURL("u1", false);
    EXPECT_EQ(cache.totalPixelCount(), 1500u);
}
