/*
 * Exercises the HTTP client against the fixture's local test server. The suite covers GET queries
 * and headers, delegate selectors and completion blocks, synchronous runs, URL-encoded and
 * multipart forms, compressed, chunked and charset-tagged answers, size limits, malformed answers,
 * time-outs, connection failures, cancellation, queue concurrency and suspension, redirects,
 * cookies, and host names mapped to loopback. Each test registers routes on `server`, builds a
 * request and starts it. For asynchronous starts it drives the main loop with `runUntil` until a
 * delegate or block reports. It then checks both the request's parsed answer and what
 * `server.lastRequest()` saw on the wire. Time-outs use the fixture's fake clock through
 * `advance`.
 */
#include "NetworkTestSupport.h"
#include "Platform/Network/FormDataRequest.h"
#include "Platform/Network/NetworkQueue.h"

// Maps each selector string a request may be given to a `RequestDelegate` method, so a name passed
// to a request can be turned into a call. The `customDone:` entry is what the custom-selector test
// routes its finish report to.
QD_REGISTER_CLASS(RequestDelegate, b) {
    b.selector("requestStarted:", &RequestDelegate::requestStarted);
    b.selector("requestFinished:", &RequestDelegate::requestFinished);
    b.selector("requestFailed:", &RequestDelegate::requestFailed);
    b.selector("customDone:", &RequestDelegate::customDone);
}


// ------------------------------------------------------------------ GET, callbacks

TEST_F(NetworkTest, GetCarriesItsQueryAndReportsOnTheMainLoop) {
    // Echoes the server-side decoded `q` value as JSON and adds an `X-Answer` header, so one
    // answer checks both query decoding and header lookup.
    server.route("GET", "/search", [](const TestHTTPRequest& r) {
        return TestHTTPResponse::json(R"({"q":")" + r.queryItem("q") + "\"}").withHeader("X-Answer", "42");
    });
    auto delegate = std::make_shared<RequestDelegate>();
    // The query holds percent-encoded UTF-8 and an encoded space. The test expects the target to
    // reach the server byte for byte as written, so the client must neither decode nor re-encode
    // it.
    auto request = HTTPRequest::requestWithURL(url("/search?q=%E4%B8%AD%20a&n=1"));
    request->setDelegate(delegate);
    request->startAsynchronous();
    // Dropping the test's own reference proves something else retains the running request;
    // otherwise no report would arrive and `runUntil` would fail.
    request.reset();  // the request keeps itself alive while it runs

    // Checked immediately after `startAsynchronous`: nothing may be recorded yet, because reports
    // are posted to the main loop rather than made from inside the start call.
    EXPECT_TRUE(delegate->calls.empty()) << "reports come through the main loop, never inline";
    ASSERT_TRUE(runUntil([&] { return delegate->ended(); }));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"started", "finished"}));
    // The test thread is the one running the main loop, so every recorded callback must have run
    // on it.
    for (auto id : delegate->threads) EXPECT_EQ(id, std::this_thread::get_id());

    // `last` is the request handed to the most recent callback, needed because the local `request`
    // pointer was reset above.
    auto done = delegate->last;
    EXPECT_EQ(server.lastRequest().target, "/search?q=%E4%B8%AD%20a&n=1");
    EXPECT_EQ(server.lastRequest().queryItem("q"), "中 a");
    EXPECT_EQ(server.lastRequest().method, "GET");
    EXPECT_EQ(done->responseStatusCode(), 200);
    EXPECT_EQ(done->responseStatusMessage(), "HTTP/1.1 200 OK");
    // Asked in lower case for a header sent as `X-Answer`, so response header lookup must ignore
    // case.
    EXPECT_EQ(done->responseHeader("x-answer"), "42");
    EXPECT_EQ(done->responseString(), R"({"q":"中 a"})");
    EXPECT_TRUE(done->isFinished());
    EXPECT_FALSE(done->isExecuting());
    EXPECT_EQ(done->error(), nullptr);
}

// A 404 must reach the completion block, not the failed block: an HTTP error status still counts
// as a received answer.
TEST_F(NetworkTest, AnErrorStatusIsAnAnswerNotAFailure) {
    server.route("/missing", [](auto&) { return TestHTTPResponse::text("gone", 404); });
    auto request = HTTPRequest::requestWithURL(url("/missing"));
    bool finished = false, failed = false;
    request->setCompletionBlock([&] { finished = true; });
    request->setFailedBlock([&] { failed = true; });
    request->startAsynchronous();
    ASSERT_TRUE(runUntil([&] { return finished || failed; }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(request->responseStatusCode(), 404);
    // The status message is the whole status line, protocol version included, not only the reason
    // phrase.
    EXPECT_EQ(request->responseStatusMessage(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request->responseString(), "gone");
}

TEST_F(NetworkTest, CustomSelectorsHeadersAndUserInfo) {
    server.route("/h", [](auto&) { return TestHTTPResponse::text("ok"); });
    auto delegate = std::make_shared<RequestDelegate>();
    auto request = HTTPRequest::requestWithURL(url("/h"));
    request->setDelegate(delegate);
    // An empty selector name turns the started report off. Together with the custom finish
    // selector, `calls` ends up holding only `customDone`.
    request->setDidStartSelector("");
    request->setDidFinishSelector("customDone:");
    request->addRequestHeaderValue("refer", "http://example.invalid/page");
    // The user info set before starting must be readable from the request the delegate receives.
    request->setUserInfo(Value::dictionary({{"imageURL", Value("u")}}));
    request->startAsynchronous();
    ASSERT_TRUE(runUntil([&] { return delegate->ended(); }));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"customDone"}));
    EXPECT_EQ(server.lastRequest().header("refer"), "http://example.invalid/page");
    EXPECT_EQ(delegate->last->userInfo()["imageURL"].stringValue(), "u");
}

TEST_F(NetworkTest, HeadersWithLineBreaksAreNotSent) {
    server.route("/h", [](auto&) { return TestHTTPResponse::text("ok"); });
    auto request = HTTPRequest::requestWithURL(url("/h"));
    request->addRequestHeaderValue("X-Good", "1");
    // The value embeds CR LF and a second header. The whole `X-Bad` header is expected to be
    // dropped, not truncated, while the good header is still sent and the request still succeeds.
    request->addRequestHeaderValue("X-Bad", "1\r\nX-Injected: yes");
    request->startSynchronous();
    EXPECT_EQ(server.lastRequest().header("X-Good"), "1");
    EXPECT_FALSE(server.lastRequest().hasHeader("X-Bad"));
    EXPECT_FALSE(server.lastRequest().hasHeader("X-Injected"));
}

// ------------------------------------------------------------------ synchronous

TEST_F(NetworkTest, SynchronousRequestReportsOnTheCallingThreadBeforeReturning) {
    server.route("/sync", [](auto&) { return TestHTTPResponse::text("body"); });
    auto delegate = std::make_shared<RequestDelegate>();
    auto request = HTTPRequest::requestWithURL(url("/sync"));
    request->setDelegate(delegate);
    // For a synchronous start, both reports have happened by the time `startSynchronous` returns;
    // no main-loop pumping is needed.
    request->startSynchronous();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(request->responseString(), "body");

    // On a worker thread: the report stays on that thread.
    std::thread::id worker;
    std::vector<std::thread::id> reported;
    // Started from a worker thread, the completion block runs on that worker rather than being
    // posted to the main loop. `reported` is written on the worker and read only after `join`,
    // which orders the two accesses.
    std::thread t([&] {
        worker = std::this_thread::get_id();
        auto r = HTTPRequest::requestWithURL(url("/sync"));
        r->setCompletionBlock([&] { reported.push_back(std::this_thread::get_id()); });
        r->startSynchronous();
    });
    t.join();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], worker);
}

// ------------------------------------------------------------------ forms

TEST_F(NetworkTest, FormPostIsUrlEncodedUtf8) {
    server.route("POST", "/form", [](auto&) { return TestHTTPResponse::text("ok"); });
    auto request = FormDataRequest::requestWithURL(url("/form"));
    // Worked example: key `key one` becomes `key%20one` and value `a b&c=d` becomes
    // `a%20b%26c%3Dd`. Spaces encode as `%20`, not `+`, and `&` and `=` are escaped so they cannot
    // split fields.
    request->addPostValueForKey(Value("a b&c=d"), "key one");
    // A numeric value is sent as its text `5`. An empty `Value` below still produces its key with
    // an empty value, `empty=`.
    request->addPostValueForKey(Value(5), "n");
    request->addPostValueForKey(Value(), "empty");
    // In the expected body, `~` stays literal while `!*'()` are each percent-encoded, a stricter
    // set than unreserved-only escaping would give.
    request->addPostValueForKey(Value("中~!*'()"), "zh");
    request->startSynchronous();
    auto got = server.lastRequest();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.body, "key%20one=a%20b%26c%3Dd&n=5&empty=&zh=%E4%B8%AD~%21%2A%27%28%29");
    EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    // The server decoding the body back must recover the original value exactly, confirming the
    // encoding round-trips.
    EXPECT_EQ(got.formItems()["key one"], "a b&c=d");
}

TEST_F(NetworkTest, FormWithoutFieldsIsAGet) {
    server.route("/plain", [](auto&) { return TestHTTPResponse::text("ok"); });
    // With no fields added, a form request stays a GET with an empty body, and the query written
    // in the URL is kept.
    auto request = FormDataRequest::requestWithURL(url("/plain?x=1"));
    request->startSynchronous();
    EXPECT_EQ(server.lastRequest().method, "GET");
    EXPECT_EQ(server.lastRequest().body, "");
}

TEST_F(NetworkTest, MultipartPostCarriesFieldsAndFilesByteExact) {
    server.route("POST", "/upload", [](auto&) { return TestHTTPResponse::text("ok"); });
    // The bytes include CR LF, a `--` pair and the non-UTF-8 bytes 0xff 0xfe. They look like
    // delimiter material and must still arrive unchanged inside their part.
    Bytes binary = {0, 1, 2, '\r', '\n', '-', '-', 0xff, 0xfe};
    std::string file = home.path() + "/voice.amr";
    {
        std::ofstream out(file, std::ios::binary);
        // Three trailing NUL bytes check that the file is read as binary and not cut at the first
        // zero.
        out << "#!AMR\n" << std::string(3, '\0');
    }
    auto request = FormDataRequest::requestWithURL(url("/upload"));
    request->addPostValueForKey(Value("文本"), "title");
    request->addDataWithFileNameAndContentTypeForKey(binary, "image.jpg", "image/jpeg", "image");
    // An empty content type passed for a data part is replaced by `application/octet-stream`, as
    // the check on the third part shows.
    request->addDataWithFileNameAndContentTypeForKey(Bytes{'x'}, "sound", "", "sound");
    // This file name carries a quote and CR LF. The expected result has exactly those characters
    // percent-encoded, while the colon and spaces stay as they are.
    request->addFileWithFileNameAndContentTypeForKey(file, "a\"b\r\nX: y.amr", "", "file_data");
    // The arguments are data, file name, then field name. This variant takes no content type at
    // all and yields a part with no `Content-Type`, unlike the empty-string case above.
    request->addDataWithFileNameForKey(Bytes{'v'}, "dataFile", "typeless");
    request->startSynchronous();
    ASSERT_EQ(request->error(), nullptr);

    auto got = server.lastRequest();
    EXPECT_EQ(got.method, "POST");
    // An `rfind` anchored at position 0 returning 0 is a prefix test on the header value.
    EXPECT_EQ(got.header("Content-Type").rfind("multipart/form-data; charset=utf-8; boundary=", 0), 0u);
    auto parts = got.multipartParts();
    // Parts arrive in the order they were added: the single text field first, then the four file
    // or data parts.
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0].name, "title");
    EXPECT_FALSE(parts[0].hasFileName);
    EXPECT_EQ(parts[0].data, "文本");
    EXPECT_EQ(parts[1].name, "image");
    EXPECT_EQ(parts[1].fileName, "image.jpg");
    EXPECT_EQ(parts[1].contentType, "image/jpeg");
    EXPECT_EQ(parts[1].data, std::string(binary.begin(), binary.end()));
    EXPECT_EQ(parts[2].fileName, "sound");
    EXPECT_EQ(parts[2].contentType, "application/octet-stream");
    EXPECT_EQ(parts[3].fileName, "a%22b%0D%0AX: y.amr") << "a file name cannot break out of its header";
    EXPECT_EQ(parts[3].data, std::string("#!AMR\n") + std::string(3, '\0'));
    EXPECT_EQ(parts[4].name, "typeless");
    EXPECT_EQ(parts[4].fileName, "dataFile");
    EXPECT_EQ(parts[4].contentType, "") << "a part may name no content type";
    EXPECT_EQ(parts[4].data, "v");
    // The body ends with the closing delimiter.
    std::string boundary = got.header("Content-Type").substr(got.header("Content-Type").find("boundary=") + 9);
    EXPECT_TRUE(got.body.ends_with("\r\n--" + boundary + "--\r\n"));
}

TEST_F(NetworkTest, AMissingUploadFileFailsTheRequest) {
    auto request = FormDataRequest::requestWithURL(url("/upload"));
    // A missing upload file fails while the request is being built, with
    // `HTTPUnableToCreateRequestErrorType`, before any connection: the server counts zero
    // requests.
    request->addFileWithFileNameAndContentTypeForKey(home.path() + "/none", "none", "", "f");
    request->startSynchronous();
    ASSERT_NE(request->error(), nullptr);
    EXPECT_EQ(request->error()->code(), HTTPUnableToCreateRequestErrorType);
    EXPECT_EQ(server.requestCount(), 0u);
}

// ------------------------------------------------------------------ answers

TEST_F(NetworkTest, CompressedAndChunkedAnswersReachTheCallerInflated) {
    std::string big(100000, 'z');
    // Every seventh character is varied, so the 100000-byte text is not a single repeated byte.
    for (size_t i = 0; i < big.size(); i += 7) big[i] = char('a' + i % 26);
    server.route("/gz", [&](auto&) { return TestHTTPResponse::text(big).gzipped(); });
    // Chunked framing and gzip are stacked here, so the client must undo both layers to return the
    // plain text.
    server.route("/chunked", [&](auto&) { return TestHTTPResponse::text(big).chunked().gzipped(); });
    for (const char* path : {"/gz", "/chunked"}) {
        auto request = HTTPRequest::requestWithURL(url(path));
        request->startSynchronous();
        EXPECT_EQ(request->responseString(), big) << path;
        // Each request must advertise gzip in `Accept-Encoding`.
        EXPECT_NE(server.lastRequest().header("Accept-Encoding").find("gzip"), std::string::npos);
    }
}

TEST_F(NetworkTest, ResponseEncodingFollowsTheCharset) {
    std::string gb = "\xD6\xD0\xCE\xC4";  // "中文" in GB 18030
    // A `GBK` charset label is expected to map to `NSGB18030StringEncoding`, and the body to
    // decode through it.
    server.route("/gb", [&](auto&) { return TestHTTPResponse::text(gb, 200, "text/html; charset=GBK"); });
    server.route("/plain", [&](auto&) { return TestHTTPResponse::text(gb, 200, "text/plain"); });
    auto request = HTTPRequest::requestWithURL(url("/gb"));
    request->startSynchronous();
    EXPECT_EQ(request->responseEncoding(), NSGB18030StringEncoding);
    EXPECT_EQ(request->responseString(), "中文");

    auto plain = HTTPRequest::requestWithURL(url("/plain"));
    plain->startSynchronous();
    // Without a charset, bytes that are not valid UTF-8 yield no string at all. Decoding with an
    // explicitly given encoding still works.
    EXPECT_EQ(plain->responseString(), std::nullopt) << "not UTF-8: no text, not a guess";
    EXPECT_EQ(plain->responseStringWithEncoding(NSGB18030StringEncoding), "中文");
}

TEST_F(NetworkTest, AnAnswerLargerThanTheLimitFails) {
    // Inflated, the body is 300000 bytes, beyond the 100000 limit, though the gzip on the wire is
    // far smaller. The limit therefore applies to the inflated data.
    server.route("/huge", [](auto&) { return TestHTTPResponse::text(std::string(300000, 'x')).gzipped(); });
    auto request = HTTPRequest::requestWithURL(url("/huge"));
    request->setMaxResponseDataLength(100000);
    request->startSynchronous();
    ASSERT_NE(request->error(), nullptr);
    EXPECT_EQ(request->error()->code(), HTTPRequestFailedErrorType);
    // After a limit failure, no partial data is left in the response.
    EXPECT_TRUE(request->responseData().empty());
}

TEST_F(NetworkTest, MalformedAnswersFailWithoutAnAnswer) {
    // The route declares gzip encoding but the body is not gzip, so inflating it must fail.
    server.route("/bad-gzip", [](auto&) { return TestHTTPResponse::text("not gzip at all").withHeader("Content-Encoding", "gzip"); });
    server.route("/cut", [](auto&) {
        // Sends only 100 of the 5000 body bytes and then closes, cutting the answer short.
        return TestHTTPResponse::text(std::string(5000, 'c')).stallAfterBodyBytes(100).closingConnection();
    });
    // The `Location` value has an unclosed IPv6 bracket and cannot be parsed as a URL.
    server.route("/bad-location", [](auto&) { return TestHTTPResponse::redirect("http://[::1", 302); });
    for (const char* path : {"/bad-gzip", "/cut", "/bad-location"}) {
        auto request = HTTPRequest::requestWithURL(url(path));
        bool ended = false;
        request->setCompletionBlock([&] { ended = true; });
        request->setFailedBlock([&] { ended = true; });
        request->startAsynchronous();
        // Either block ends the wait; the asserts that follow then require that the block which
        // ran was the failing one.
        ASSERT_TRUE(runUntil([&] { return ended; })) << path;
        ASSERT_NE(request->error(), nullptr) << path;
        EXPECT_TRUE(request->responseData().empty()) << path;
    }
}

// ------------------------------------------------------------------ failures

TEST_F(NetworkTest, ASilentServerFailsAsTimedOutAfterTheConfiguredSeconds) {
    server.route("/never", [](auto&) { return TestHTTPResponse::stall(); });
    auto delegate = std::make_shared<RequestDelegate>();
    auto request = HTTPRequest::requestWithURL(url("/never"));
    request->setDelegate(delegate);
    // The time-out is measured from the last progress. The request is sent and stamped before the
    // clock is advanced in two steps around the 3-second mark.
    request->setTimeOutSeconds(3);
    request->startAsynchronous();
    ASSERT_TRUE(server.waitForRequestCount(1));
    HTTPEngine::shared().sync();  // the send's progress is stamped before the clock moves

    // At 2.9 seconds the request is still under its time-out; pumping the loop to idle shows no
    // report has been queued.
    advance(2.9);
    main->runUntilIdle();
    EXPECT_FALSE(delegate->ended()) << "not before the time-out";
    // Another 0.2 seconds brings the total to 3.1, past the 3-second time-out.
    advance(0.2);
    ASSERT_TRUE(runUntil([&] { return delegate->ended(); }));
    EXPECT_EQ(delegate->calls.back(), "failed");
    EXPECT_EQ(request->error()->domain(), HTTPRequestErrorDomain);
    EXPECT_EQ(request->error()->code(), HTTPRequestTimedOutErrorType);
}

TEST_F(NetworkTest, ConnectionFailuresAreToldApart) {
    // Supplies the port used for the first case below, where the connection attempt is expected to
    // fail outright.
    RefusingPort refusing;
    server.route("/drop", [](auto&) { return TestHTTPResponse::closeConnection(); });
    struct Case {
        std::string url;
        int code;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(refusing.port()) + "/x", HTTPConnectionFailureErrorType},
        {server.url("/drop"), HTTPConnectionFailureErrorType},
        {"ftp://127.0.0.1/x", HTTPUnableToCreateRequestErrorType},
        {"file:///etc/passwd", HTTPUnableToCreateRequestErrorType},
    };
    for (const auto& c : cases) {
        auto request = HTTPRequest::requestWithURL(NSURL::URLWithString(c.url));
        auto delegate = std::make_shared<RequestDelegate>();
        request->setDelegate(delegate);
        request->startAsynchronous();
        ASSERT_TRUE(runUntil([&] { return delegate->ended(); })) << c.url;
        EXPECT_EQ(delegate->calls.back(), "failed") << c.url;
        ASSERT_NE(request->error(), nullptr);
        // The error's description is appended to the failure message, to show why a code did not
        // match.
        EXPECT_EQ(request->error()->code(), c.code) << c.url << ": " << request->error()->localizedDescription();
    }
}

// ------------------------------------------------------------------ cancel

TEST_F(NetworkTest, ClearDelegatesAndCancelNeverCallsBack) {
    auto gate = std::make_shared<TestGate>();
    // The gate holds the answer until it is opened, so the request is still in flight when it is
    // cancelled.
    server.route("/wait", [gate](auto&) { return TestHTTPResponse::text("late").waitFor(gate); });
    auto delegate = std::make_shared<RequestDelegate>();
    auto request = HTTPRequest::requestWithURL(url("/wait"));
    request->setDelegate(delegate);
    bool blockCalled = false;
    request->setCompletionBlock([&] { blockCalled = true; });
    request->setFailedBlock([&] { blockCalled = true; });
    request->startAsynchronous();
    // Waits until the server has the request and the started report has arrived, so the cancel
    // hits a running request.
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1 && !delegate->calls.empty(); }));
    // After `clearDelegatesAndCancel`, neither the delegate nor either block may be called, not
    // even with a cancel failure.
    request->clearDelegatesAndCancel();
    // Letting the server answer now checks that a late answer does not revive any callback.
    gate->open();
    // Waits for the engine to drain, then runs to idle so any report already posted would be
    // delivered before the checks.
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
    main->runUntilIdle();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"started"}));
    EXPECT_FALSE(blockCalled);
    EXPECT_TRUE(request->isCancelled());
    EXPECT_TRUE(request->isFinished());
}

TEST_F(NetworkTest, CancelReportsTheCancelledFailureOnce) {
    auto gate = std::make_shared<TestGate>();
    server.route("/wait", [gate](auto&) { return TestHTTPResponse::text("late").waitFor(gate); });
    auto delegate = std::make_shared<RequestDelegate>();
    auto request = HTTPRequest::requestWithURL(url("/wait"));
    request->setDelegate(delegate);
    request->startAsynchronous();
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 1 && !delegate->calls.empty(); }));
    // `cancel` reports the failure inside the call itself, with `HTTPRequestCancelledErrorType`,
    // as the check that follows shows before any loop runs.
    request->cancel();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"started", "failed"})) << "reported at once";
    EXPECT_EQ(request->error()->code(), HTTPRequestCancelledErrorType);
    // A second cancel must not report again; the count stays at two even after the late answer is
    // released.
    request->cancel();
    gate->open();
    main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
    main->runUntilIdle();
    EXPECT_EQ(delegate->calls.size(), 2u);

    // A request that was never started has nothing to cancel.
    auto idle = HTTPRequest::requestWithURL(url("/wait"));
    idle->setDelegate(delegate);
    // Cancelling a request that never started reports nothing and does not mark it cancelled.
    idle->cancel();
    EXPECT_EQ(delegate->calls.size(), 2u);
    EXPECT_FALSE(idle->isCancelled());
}

// ------------------------------------------------------------------ queues

TEST_F(NetworkTest, AQueueRunsAtMostItsLimitAndStartsTheNextWhenOneEnds) {
    std::vector<std::shared_ptr<TestGate>> gates;
    // One gate per request: 17 requests, one more than the queue's limit of 16.
    for (int i = 0; i < 17; ++i) gates.push_back(std::make_shared<TestGate>());
    server.route("/slot", [&](const TestHTTPRequest& r) {
        return TestHTTPResponse::text(r.queryItem("i")).waitFor(gates[std::stoi(r.queryItem("i"))]);
    });
    auto queue = NetworkQueue::queue();
    queue->setMaxConcurrentOperationCount(16);
    std::vector<std::shared_ptr<HTTPRequest>> requests;
    std::vector<int> finished;
    for (int i = 0; i < 17; ++i) {
        auto r = HTTPRequest::requestWithURL(url("/slot?i=" + std::to_string(i)));
        r->setCompletionBlock([&finished, i] { finished.push_back(i); });
        requests.push_back(r);
        queue->addOperation(r);
    }
    // Operations added to a new queue do not start until `go` is called.
    EXPECT_EQ(queue->runningCount(), 0u) << "a new queue waits for go";
    queue->go();
    // Immediately after `go`, exactly the limit is running and the 17th waits.
    EXPECT_EQ(queue->runningCount(), 16u);
    ASSERT_TRUE(server.waitForRequestCount(16));
    // After the engine syncs and the loop is idle, the server still has 16 requests and the 17th
    // has not begun.
    HTTPEngine::shared().sync();
    main->runUntilIdle();
    EXPECT_EQ(server.requestCount(), 16u);
    EXPECT_FALSE(requests[16]->isExecuting());

    // Opening one gate finishes request 5 alone. That frees a slot, and the waiting request with
    // `i` = 16 is then sent.
    gates[5]->open();
    ASSERT_TRUE(runUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished[0], 5);
    ASSERT_TRUE(server.waitForRequestCount(17));
    EXPECT_EQ(server.lastRequest().queryItem("i"), "16");
    for (auto& g : gates) g->open();
    ASSERT_TRUE(runUntil([&] { return finished.size() == 17; }));
    // Once every request has finished, the queue holds none.
    EXPECT_EQ(queue->requestsCount(), 0u);
}

TEST_F(NetworkTest, SuspendedQueueHoldsNewRequestsAndCancelAllReportsEach) {
    server.route("/q", [](auto&) { return TestHTTPResponse::text("ok"); });
    auto queue = NetworkQueue::queue();
    queue->go();
    // Suspending after `go` holds every request added; none reaches the server until the queue is
    // resumed.
    queue->setSuspended(true);
    int done = 0, failed = 0;
    for (int i = 0; i < 3; ++i) {
        auto r = HTTPRequest::requestWithURL(url("/q"));
        r->setCompletionBlock([&] { ++done; });
        r->setFailedBlock([&] { ++failed; });
        queue->addOperation(r);
    }
    main->runUntilIdle();
    EXPECT_EQ(queue->runningCount(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);
    queue->setSuspended(false);
    ASSERT_TRUE(runUntil([&] { return done == 3; }));

    queue->setSuspended(true);
    for (int i = 0; i < 2; ++i) {
        auto r = HTTPRequest::requestWithURL(url("/q"));
        r->setFailedBlock([&] { ++failed; });
        queue->addOperation(r);
    }
    // Cancelling all operations reports each queued but not yet started request as failed,
    // synchronously, so the count is checked right after the call.
    queue->cancelAllOperations();
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(queue->requestsCount(), 0u);
}

TEST_F(NetworkTest, AFailureCancelsTheOthersOnlyWhereTheQueueSaysSo) {
    RefusingPort refusing;
    auto gate = std::make_shared<TestGate>();
    server.route("/wait", [gate](auto&) { return TestHTTPResponse::text("ok").waitFor(gate); });
    // Runs the same slow-plus-failing pair twice. The slow request must be cancelled exactly when
    // the queue is told to cancel all requests on a failure.
    for (bool cancelOthers : {true, false}) {
        auto queue = NetworkQueue::queue();
        queue->setShouldCancelAllRequestsOnFailure(cancelOthers);
        auto slow = HTTPRequest::requestWithURL(url("/wait"));
        auto bad = HTTPRequest::requestWithURL(NSURL::URLWithString("http://127.0.0.1:" + std::to_string(refusing.port()) + "/"));
        bool badFailed = false;
        bad->setFailedBlock([&] { badFailed = true; });
        queue->addOperation(slow);
        queue->addOperation(bad);
        queue->go();
        ASSERT_TRUE(runUntil([&] { return badFailed; }));
        main->runUntilIdle();
        EXPECT_EQ(slow->isCancelled(), cancelOthers);
        // Cancels the slow request quietly so it cannot report into the next iteration, which
        // reuses the same route and gate.
        slow->clearDelegatesAndCancel();
    }
    // Releases the server's waiting handlers once both queues are finished.
    gate->open();
}

// ------------------------------------------------------------------ redirects, cookies

TEST_F(NetworkTest, RedirectsAreFollowedWithTheHeadersAgain) {
    server.route("/from", [](auto&) { return TestHTTPResponse::redirect("/to?x=1", 302); });
    server.route("/see-other", [](auto&) { return TestHTTPResponse::redirect("/to", 303); });
    server.route("/keep", [](auto&) { return TestHTTPResponse::redirect("/to", 307); });
    server.route("/loop", [](auto&) { return TestHTTPResponse::redirect("/loop", 302); });
    server.route("/to-file", [](auto&) { return TestHTTPResponse::redirect("file:///etc/passwd", 302); });
    server.route("/to", [](const TestHTTPRequest& r) { return TestHTTPResponse::text(r.method + " " + r.body); });

    auto request = HTTPRequest::requestWithURL(url("/from"));
    // A header set on the request must be sent again on the redirected hop, as the check on the
    // last request shows.
    request->setRequestHeaders(Dictionary{{"X-Sign", Value("abc")}});
    request->startSynchronous();
    // The target echoes method, a space, then body, so `GET ` means a GET with an empty body.
    EXPECT_EQ(request->responseString(), "GET ");
    // The relative `Location` is resolved against the server's address, keeping its query.
    EXPECT_EQ(request->finalURL()->absoluteString(), server.url("/to?x=1"));
    EXPECT_EQ(server.lastRequest().header("X-Sign"), "abc");

    auto post = FormDataRequest::requestWithURL(url("/see-other"));
    post->addPostValueForKey(Value("1"), "a");
    post->startSynchronous();
    EXPECT_EQ(post->responseString(), "GET ") << "303 goes on as GET without the body";

    auto kept = FormDataRequest::requestWithURL(url("/keep"));
    kept->addPostValueForKey(Value("1"), "a");
    kept->startSynchronous();
    EXPECT_EQ(kept->responseString(), "POST a=1") << "307 keeps method and body";

    // A route that redirects to itself must end in `HTTPRequestFailedErrorType` instead of being
    // followed without end.
    auto loop = HTTPRequest::requestWithURL(url("/loop"));
    loop->startSynchronous();
    ASSERT_NE(loop->error(), nullptr);
    EXPECT_EQ(loop->error()->code(), HTTPRequestFailedErrorType);

    // A redirect to a local file URL must fail and deliver no data.
    auto toFile = HTTPRequest::requestWithURL(url("/to-file"));
    toFile->startSynchronous();
    ASSERT_NE(toFile->error(), nullptr) << "a server cannot send the client to a local file";
    EXPECT_TRUE(toFile->responseData().empty());

    auto notFollowed = HTTPRequest::requestWithURL(url("/from"));
    // With redirects turned off, the 302 itself is the answer, and its `Location` header can be
    // read.
    notFollowed->setShouldRedirect(false);
    notFollowed->startSynchronous();
    EXPECT_EQ(notFollowed->responseStatusCode(), 302);
    EXPECT_EQ(notFollowed->responseHeader("Location"), "/to?x=1");
}

TEST_F(NetworkTest, CookiesSetByOneAnswerGoWithTheNextRequest) {
    // Two `Set-Cookie` headers in one answer must both be stored.
    server.route("/login", [](auto&) {
        return TestHTTPResponse::text("ok").withHeader("Set-Cookie", "sid=abc; Path=/").withHeader("Set-Cookie", "lang=zh");
    });
    server.route("/bounce", [](auto&) {
        return TestHTTPResponse::redirect("/profile").withHeader("Set-Cookie", "hop=1; Path=/");
    });
    server.route("/profile", [](auto&) { return TestHTTPResponse::text("me"); });
    auto login = HTTPRequest::requestWithURL(url("/login"));
    login->startSynchronous();
    auto next = HTTPRequest::requestWithURL(url("/bounce"));
    next->startSynchronous();
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    // Stored cookies are sent in the order they were set, joined by a semicolon and a space.
    EXPECT_EQ(requests[1].header("Cookie"), "sid=abc; lang=zh");
    EXPECT_EQ(requests[2].header("Cookie"), "sid=abc; lang=zh; hop=1") << "a redirect's cookie goes with the next hop";

    auto without = HTTPRequest::requestWithURL(url("/profile"));
    // Turning cookie persistence off sends no `Cookie` header, even though cookies are stored from
    // earlier answers.
    without->setUseCookiePersistence(false);
    without->startSynchronous();
    EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));
}

// ------------------------------------------------------------------ hosts played on loopback

TEST_F(NetworkTest, MappedHostNamesReachTheLoopbackServerOnTheirPort) {
    server.route("/who", [](const TestHTTPRequest& r) { return TestHTTPResponse::text(r.header("Host")); });
    // The host name is not resolvable by itself; only the loopback mapping below lets the request
    // reach the test server on its port.
    const std::string played = "http://shop7.played.test:" + std::to_string(server.port()) + "/who";
    HTTPEngine::shared().mapHostToLoopback("shop7.played.test");
    auto request = HTTPRequest::requestWithURL(NSURL::URLWithString(played));
    request->startSynchronous();
    EXPECT_EQ(request->error(), nullptr);
    // The `Host` header keeps the mapped name and port, not the loopback address.
    EXPECT_EQ(request->responseString(), "shop7.played.test:" + std::to_string(server.port()));

    // Removes the mapping so later tests resolve names normally.
    HTTPEngine::shared().removeLoopbackHostMappings();
    EXPECT_EQ(server.requestCount(), 1u);
}
