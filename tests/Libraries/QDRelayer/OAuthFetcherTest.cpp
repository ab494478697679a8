// The OAuth fetchers against a loopback server.
#include "RelayerTestSupport.h"

#include <thread>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSMutableURLRequest+Parameters.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAAsynchronousDataFetcher.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OADataFetcher.h"
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAServiceTicket.h"
#include "Platform/Network/NSHTTPURLResponse.h"

using namespace relayer_test;

namespace {

// Records what the fetchers report, through registered selectors.
class FetchDelegate : public NSObject {
    QD_CLASS(FetchDelegate, NSObject)
public:
    // One entry per callback, in order of arrival. The kind says which selector ran. The error
    // stays null for finish and the body stays empty for fail. The thread lets a test check that
    // the callback ran on the thread that started the fetch.
    struct Report {
        std::string kind;  // "finish" or "fail"
        std::shared_ptr<OAServiceTicket> ticket;
        std::string body;
        std::shared_ptr<NSError> error;
        std::thread::id thread;
    };
    std::vector<Report> reports;

    // Copies the bytes into a string only when the value holds data; otherwise body stays empty,
    // and tests compare it with the served text.
    void finished(std::shared_ptr<OAServiceTicket> ticket, Value data) {
        std::string body;
        if (auto bytes = data.dataPtr()) body.assign(bytes->begin(), bytes->end());
        reports.push_back({"finish", ticket, body, nullptr, std::this_thread::get_id()});
    }
    // Failures have no body, and the error may itself be null, as the no-connection test expects.
    void failed(std::shared_ptr<OAServiceTicket> ticket, std::shared_ptr<NSError> error) {
        reports.push_back({"fail", ticket, "", error, std::this_thread::get_id()});
    }
};

}  // namespace

// Binds the two selector names handed to every fetcher in this file to the members above, so a
// fetcher's callback by either name is recorded in reports.
QD_REGISTER_CLASS(FetchDelegate, b) {
    b.selector("ticket:didFinishWithData:", &FetchDelegate::finished);
    b.selector("ticket:didFailWithError:", &FetchDelegate::failed);
}

namespace {

// Every request here uses consumer ck/cs and token tk/ts and reports to one shared recording
// delegate. Each test routes paths on the inherited server before fetching.
class OAuthFetchers : public LoopbackRelayerTest {
protected:
    std::shared_ptr<FetchDelegate> delegate = std::make_shared<FetchDelegate>();

    // No realm and a null signature provider. After a fetch the request reports didPrepare and
    // holds a signature base string, which the first test inspects.
    std::shared_ptr<OAMutableURLRequest> request(const std::string& address) {
        return OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProvider(
            NSURL::URLWithString(address), OAConsumer::initWithKeySecret("ck", "cs"), OAToken::initWithKeySecret("tk", "ts"),
            std::nullopt, nullptr);
    }

    // Starts the fetcher and drops it at once. Results come back only while the test runs the
    // loop, except a failure to open any connection, which is reported inside start.
    void fetchAsync(const std::shared_ptr<OAMutableURLRequest>& r) {
        OAAsynchronousDataFetcher::asynchronousFetcherWithRequestDelegateDidFinishSelectorDidFailSelector(
            r, delegate, "ticket:didFinishWithData:", "ticket:didFailWithError:")
            ->start();
    }

    // The delegate has been told by the time this returns, so tests read reports right after the
    // call without running the loop.
    void fetchSync(const std::shared_ptr<OAMutableURLRequest>& r) {
        std::make_shared<OADataFetcher>()->fetchDataWithRequestDelegateDidFinishSelectorDidFailSelector(
            r, delegate, "ticket:didFinishWithData:", "ticket:didFailWithError:");
    }
};

}  // namespace

TEST_F(OAuthFetchers, AsynchronousPostSendsTheSignedFormOnTheStartingLoop) {
    server.route("POST", "/statuses/update", [](const TestHTTPRequest&) { return TestHTTPResponse::text("id=1"); });
    auto r = request(server.url("/statuses/update"));
    r->setHTTPMethod("POST");
    // The space goes into the body as %20 and into the signature base string encoded a second time
    // as %2520, both checked below.
    OAParameterAdditions::setParameters(*r, {OARequestParameter::requestParameterWithNameValue("status", "a b")});
    fetchAsync(r);  // nobody keeps the fetcher: it lives while its connection runs
    ASSERT_TRUE(runUntil([&] { return !delegate->reports.empty(); }));
    ASSERT_EQ(delegate->reports.size(), 1u);
    const auto& report = delegate->reports[0];
    EXPECT_EQ(report.kind, "finish");
    // The callback ran on the test's own thread, not on a server or transfer thread.
    EXPECT_EQ(report.thread, std::this_thread::get_id());
    EXPECT_TRUE(report.ticket->didSucceed());
    EXPECT_EQ(report.ticket->request(), r);
    EXPECT_EQ(report.ticket->response()->statusCode(), 200);
    EXPECT_FALSE(report.ticket->body());  // the body comes separately
    EXPECT_EQ(report.body, "id=1");

    auto sent = server.lastRequest();
    EXPECT_EQ(sent.body, "status=a%20b");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    // The header sent equals the one left on the caller's request, so the fetcher signs the same
    // object the test holds.
    EXPECT_EQ(sent.header("Authorization"), r->valueForHTTPHeaderField("Authorization"));
    EXPECT_TRUE(r->didPrepare());
    EXPECT_NE(r->_signatureBaseString().find("%26status%3Da%2520b"), std::string::npos);
}

TEST_F(OAuthFetchers, ErrorStatusesArriveThroughFinishWithDidSucceedNo) {
    server.route("/missing", [](const TestHTTPRequest&) { return TestHTTPResponse::text("no such thing", 404); });
    // An odd status just under 400, expected to count as success while 404 does not.
    server.route("/moved", [](const TestHTTPRequest&) { return TestHTTPResponse::text("fine", 399); });
    fetchAsync(request(server.url("/missing")));
    ASSERT_TRUE(runUntil([&] { return delegate->reports.size() == 1; }));
    fetchSync(request(server.url("/missing")));
    fetchSync(request(server.url("/moved")));
    ASSERT_EQ(delegate->reports.size(), 3u);
    // Reports 0 (asynchronous) and 1 (synchronous) are the two /missing fetches; report 2 is
    // /moved.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(delegate->reports[i].kind, "finish");
        EXPECT_FALSE(delegate->reports[i].ticket->didSucceed());
        EXPECT_EQ(delegate->reports[i].ticket->response()->statusCode(), 404);
        EXPECT_EQ(delegate->reports[i].body, "no such thing");
    }
    EXPECT_EQ(delegate->reports[2].kind, "finish");
    EXPECT_TRUE(delegate->reports[2].ticket->didSucceed());
}

TEST_F(OAuthFetchers, TransferFailuresArriveThroughFail) {
    // The server closes the socket without an answer, so both fetchers take the fail path with an
    // NSURLErrorDomain error rather than finish.
    server.route("/drop", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
    fetchAsync(request(server.url("/drop")));
    ASSERT_TRUE(runUntil([&] { return delegate->reports.size() == 1; }));
    fetchSync(request(server.url("/drop")));
    ASSERT_EQ(delegate->reports.size(), 2u);
    for (const auto& report : delegate->reports) {
        EXPECT_EQ(report.kind, "fail");
        EXPECT_FALSE(report.ticket->didSucceed());
        ASSERT_TRUE(report.error);
        EXPECT_EQ(report.error->domain(), NSURLErrorDomain);
    }
}

TEST_F(OAuthFetchers, NoConnectionFailsAtOnceWithoutError) {
    // An ftp address gets no connection. The failure is reported inside start with neither an
    // error nor a response.
    fetchAsync(request("ftp://127.0.0.1/file"));
    ASSERT_EQ(delegate->reports.size(), 1u);  // before any run of the loop
    EXPECT_EQ(delegate->reports[0].kind, "fail");
    EXPECT_FALSE(delegate->reports[0].error);
    EXPECT_FALSE(delegate->reports[0].ticket->response());
}

TEST_F(OAuthFetchers, CancelReportsNothingAndAGoneDelegateHearsNothing) {
    server.route("/slow", [](const TestHTTPRequest&) { return TestHTTPResponse::stall(); });
    server.route("/fast", [](const TestHTTPRequest&) { return TestHTTPResponse::text("ok"); });
    auto fetcher = OAAsynchronousDataFetcher::asynchronousFetcherWithRequestDelegateDidFinishSelectorDidFailSelector(
        request(server.url("/slow")), delegate, "ticket:didFinishWithData:", "ticket:didFailWithError:");
    fetcher->start();
    ASSERT_TRUE(server.waitForRequestCount(1));
    // Cancelled only once the server holds the stalled request, so a reply to it would otherwise
    // still come.
    fetcher->cancel();
    EXPECT_FALSE(fetcher->isRunning());

    // A second fetcher whose delegate dies when this block ends; its /fast reply must reach
    // nobody.
    std::weak_ptr<FetchDelegate> gone;
    {
        auto other = std::make_shared<FetchDelegate>();
        gone = other;
        OAAsynchronousDataFetcher::asynchronousFetcherWithRequestDelegateDidFinishSelectorDidFailSelector(
            request(server.url("/fast")), other, "ticket:didFinishWithData:", "ticket:didFailWithError:")
            ->start();
    }
    EXPECT_TRUE(gone.expired());  // the fetcher does not keep its delegate
    ASSERT_TRUE(server.waitForRequestCount(2));
    // Releases the stall, then drains transfers and the loop, so any late callback would have
    // landed before the emptiness check.
    server.releaseStalled();
    runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
    main->runUntilIdle();
    EXPECT_TRUE(delegate->reports.empty());
}

TEST_F(OAuthFetchers, TencentRequestCarriesItsSignatureInTheQuery) {
    server.route("GET", "/request_token", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text("oauth_token=rt&oauth_token_secret=rs");
    });
    // The tencent flag puts the OAuth fields in the query instead of an Authorization header. The
    // null token makes this a request-token leg, and the query must carry the signature the
    // request computed, a 32-character nonce and a callback.
    auto r = OAMutableURLRequest::initWithURLConsumerTokenRealmSignatureProviderServiceFlagLoadingFirst(
        NSURL::URLWithString(server.url("/request_token")), OAConsumer::initWithKeySecret("ck", "cs"), nullptr,
        std::nullopt, nullptr, "tencent", true);
    fetchSync(r);
    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_TRUE(delegate->reports[0].ticket->didSucceed());
    auto sent = server.lastRequest();
    EXPECT_FALSE(sent.hasHeader("Authorization"));
    EXPECT_EQ(sent.queryItem("oauth_signature"), r->signature());
    EXPECT_EQ(sent.queryItem("oauth_nonce").size(), 32u);
    EXPECT_FALSE(sent.queryItem("oauth_callback").empty());
    auto token = OAToken::initWithHTTPResponseBody(delegate->reports[0].body);
    EXPECT_EQ(token->key(), "rt");
    EXPECT_EQ(token->secret(), "rs");
}
