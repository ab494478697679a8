/*
 * Tests for the table framework's model layer, built on the TableFrameworkTest fixture, which
 * provides the server, cache, queue, main run loop, clock `advance` and `runUntil` used below. The
 * plain Model tests cover delegate bookkeeping: held weakly, added once, told in order. URLRequest
 * tests show the two paths of `send()`. When the cache can answer, start and finish are told
 * inside the call and it returns true. Otherwise it returns false after telling start, and the
 * outcome is delivered later from the main run loop. DocumentModel wires a URLRequestModel to one
 * such request so that model state, load time and outdating can be checked.
 */
#include "Platform/TableFramework/Model/Model.h"
#include "Platform/TableFramework/Model/URLRequestModel.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIImage.h"
#include "TableFrameworkTestSupport.h"

namespace {

// Copies the bytes into a string one for one, so bodies can be compared as text.
std::string asText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Records what a model told it.
class ModelRecorder : public ModelDelegate {
public:
    // Each callback appends a short name, so a whole sequence can be compared at once.
    std::vector<std::string> calls;
    std::shared_ptr<NSError> error;
    // When set, this runs inside the finish callback, which lets a test act while the model is
    // still notifying.
    std::function<void()> onFinish;
    void modelDidStartLoad(const std::shared_ptr<Model>&) override { calls.push_back("start"); }
    void modelDidFinishLoad(const std::shared_ptr<Model>&) override {
        calls.push_back("finish");
        if (onFinish) onFinish();
    }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& e) override {
        calls.push_back("fail");
        error = e;
    }
    void modelDidCancelLoad(const std::shared_ptr<Model>&) override { calls.push_back("cancel"); }
    void modelDidUpdateObjectAtIndexPath(const std::shared_ptr<Model>&, const std::shared_ptr<NSObject>&,
                                         const NSIndexPath& p) override {
        // Records the index path's description, for example "update {1, 2}".
        calls.push_back("update " + p.description());
    }
    // A load has ended once something other than "start" was the last call: finish, fail, cancel
    // or update.
    bool ended() const { return !calls.empty() && calls.back() != "start"; }
};

// A URL-request model that loads one document and keeps its text.
class DocumentModel : public URLRequestModel {
public:
    std::string url;
    // The cache expiration age, in seconds, given to each request this model sends.
    double age = 3600;
    std::string body;
    // Holds `send()`'s result for the last request: true when the cache answered inside `send`.
    bool lastSendAnsweredFromCache = false;

    void loadMore(unsigned cachePolicy, bool more) override {
        // A second load while one is running is ignored, so the model has at most one request at a
        // time.
        if (isLoading()) return;
        // The request reports to `requestDelegate()`, and its finish reaches this class's
        // `requestDidFinishLoad` below.
        auto request = URLRequest::requestWithURLDelegate(url, requestDelegate());
        request->setCachePolicy(cachePolicy);
        request->setCacheExpirationAge(age);
        request->setResponse(URLDataResponse::response());
        lastSendAnsweredFromCache = request->send();
    }
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override {
        // The body is kept before the base call tells the delegates, so they already see it when
        // told of the finish.
        body = asText(std::static_pointer_cast<URLDataResponse>(request->response())->data());
        URLRequestModel::requestDidFinishLoad(request);
    }
};

}  // namespace

// ------------------------------------------------------------------ model protocol

TEST(ModelTest, DelegatesAreWeakUniqueAndToldInOrder) {
    auto model = std::make_shared<Model>();
    // A fresh Model reports itself loaded, not loading and not outdated.
    EXPECT_TRUE(model->isLoaded());
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->isOutdated());

    std::vector<std::string> order;
    // Only finish is overridden; each delegate appends its name to the shared order list.
    struct Named : ModelDelegate {
        std::string name;
        std::vector<std::string>* order;
        void modelDidFinishLoad(const std::shared_ptr<Model>&) override { order->push_back(name); }
    };
    auto a = std::make_shared<Named>(), b = std::make_shared<Named>(), c = std::make_shared<Named>();
    a->name = "a", b->name = "b", c->name = "c";
    a->order = b->order = c->order = &order;
    model->addDelegate(a);
    model->addDelegate(b);
    // A second add of the same delegate is ignored, which leaves three.
    model->addDelegate(a);  // once only
    model->addDelegate(c);
    EXPECT_EQ(model->delegates().size(), 3u);
    model->didFinishLoad();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));

    // A delegate that has gone is skipped; a removed one is not told.
    order.clear();
    // Dropping the only strong reference ends b. The model holds delegates weakly, so b is skipped
    // and no longer counted.
    b.reset();
    model->removeDelegate(c.get());
    model->didFinishLoad();
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    EXPECT_EQ(model->delegates().size(), 1u);
}

TEST(ModelTest, ADelegateRemovedWhileTheModelTellsIsNotToldAfterwards) {
    auto model = std::make_shared<Model>();
    auto first = std::make_shared<ModelRecorder>();
    auto second = std::make_shared<ModelRecorder>();
    // The first delegate removes the second in the middle of the finish round, so the second hears
    // neither the finish nor the later update.
    first->onFinish = [&] { model->removeDelegate(second.get()); };
    model->addDelegate(first);
    model->addDelegate(second);
    model->didFinishLoad();
    model->didUpdateObjectAtIndexPath(nullptr, NSIndexPath(1, 2));
    EXPECT_EQ(first->calls, (std::vector<std::string>{"finish", "update {1, 2}"}));
    EXPECT_TRUE(second->calls.empty());
}

// ------------------------------------------------------------------ URL requests

TEST_F(TableFrameworkTest, NetworkAnswerIsStoredAndThenServedByTheCache) {
    server.route("/doc", [](auto&) { return TestHTTPResponse::text("first"); });
    auto recorder = std::make_shared<RequestRecorder>();
    auto request = URLRequest::requestWithURLDelegate(url("/doc"), recorder);
    const double sentAt = Clock::currentTimeIntervalSince1970();
    // No stored data yet, so the request goes to the network: send returns false after telling
    // start.
    EXPECT_FALSE(request->send());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start"})) << "start is told inside send";
    EXPECT_TRUE(request->isLoading());
    EXPECT_FALSE(request->send()) << "a loading request is not sent twice";
    // Dropping the test's reference does not stop the load; the delegate still gets finish.
    request.reset();  // keeps itself alive while loading
    ASSERT_TRUE(runUntil([&] { return recorder->ended(); }));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(server.requestCount(), 1u);
    // A successful network answer is written to the cache under the URL.
    EXPECT_EQ(asText(*cache->dataForURL(url("/doc"))), "first");

    // Fresh stored data answers inside send, with its store time.
    advance(100);
    server.route("/doc", [](auto&) { return TestHTTPResponse::text("second"); });
    auto again = std::make_shared<RequestRecorder>();
    auto cached = URLRequest::requestWithURLDelegate(url("/doc"), again);
    cached->setCacheExpirationAge(200);
    EXPECT_TRUE(cached->send());
    EXPECT_EQ(again->calls, (std::vector<std::string>{"start", "finish"}));
    EXPECT_TRUE(cached->respondedFromCache());
    EXPECT_EQ(asText(std::static_pointer_cast<URLDataResponse>(cached->response())->data()), "first");
    ASSERT_TRUE(cached->timestamp());
    // The timestamp is when the data was stored, close to `sentAt`, not the current, advanced
    // time.
    EXPECT_NEAR(cached->timestamp()->timeIntervalSince1970, sentAt, 1.0);
    EXPECT_EQ(server.requestCount(), 1u);

    // Older than the age, age 0, no-cache and network-only policies go to the server.
    struct Case {
        unsigned policy;
        double age;
    };
    // Each case misses the cache. Age 50 is below the entry's 100 seconds; age 0 never counts as
    // fresh; and the last three policies do not read the cache at all.
    for (Case c : {Case{URLRequestCachePolicyDefault, 50}, Case{URLRequestCachePolicyDefault, 0},
                   Case{URLRequestCachePolicyNoCache, 1e9}, Case{URLRequestCachePolicyNetwork, 1e9},
                   Case{URLRequestCachePolicyNone, 1e9}}) {
        auto r = std::make_shared<RequestRecorder>();
        auto req = URLRequest::requestWithURLDelegate(url("/doc"), r);
        req->setCachePolicy(c.policy);
        req->setCacheExpirationAge(c.age);
        const size_t before = server.requestCount();
        EXPECT_FALSE(req->send()) << c.policy << " " << c.age;
        ASSERT_TRUE(runUntil([&] { return r->ended(); }));
        EXPECT_EQ(server.requestCount(), before + 1);
        EXPECT_FALSE(req->respondedFromCache());
        // Every case gets the server's newer body, which never comes from the cache.
        EXPECT_EQ(asText(std::static_pointer_cast<URLDataResponse>(req->response())->data()), "second");
    }
    // Policies 8 and 0 wrote nothing; the network-only answer was stored.
    EXPECT_EQ(asText(*cache->dataForURL(url("/doc"))), "second");
}

TEST_F(TableFrameworkTest, NoCachePolicyNeitherReadsNorWrites) {
    server.route("/fresh", [](auto&) { return TestHTTPResponse::text("net"); });
    auto r = std::make_shared<RequestRecorder>();
    auto req = URLRequest::requestWithURLDelegate(url("/fresh"), r);
    req->setCachePolicy(URLRequestCachePolicyNoCache);
    req->send();
    ASSERT_TRUE(runUntil([&] { return r->ended(); }));
    EXPECT_FALSE(cache->hasDataForURL(url("/fresh")));
}

TEST_F(TableFrameworkTest, FailuresAreReportedAndNothingIsStored) {
    server.route("/missing", [](auto&) { return TestHTTPResponse::text("nope", 404); });
    server.route("/notimage", [](auto&) { return TestHTTPResponse::text("plain text"); });
    server.route("/big", [](auto&) { return TestHTTPResponse::text(std::string(5000, 'x')); });

    // The helper optionally sets a custom response object. It then expects exactly start then
    // fail, with nothing cached for the path, and returns the error.
    auto run = [&](const std::string& path, std::shared_ptr<URLResponse> response) {
        auto r = std::make_shared<RequestRecorder>();
        auto req = URLRequest::requestWithURLDelegate(url(path), r);
        if (response) req->setResponse(response);
        req->send();
        EXPECT_TRUE(runUntil([&] { return r->ended(); }));
        EXPECT_EQ(r->calls, (std::vector<std::string>{"start", "fail"})) << path;
        EXPECT_FALSE(cache->hasDataForURL(url(path))) << path;
        return r->error;
    };
    auto e404 = run("/missing", nullptr);
    EXPECT_EQ(e404->domain(), URLRequestHTTPErrorDomain);
    EXPECT_EQ(e404->code(), 404);

    // A successful HTTP answer whose body is not an image makes the image response fail with
    // BadContent.
    auto eImage = run("/notimage", URLImageResponse::response());
    EXPECT_EQ(eImage->domain(), URLRequestErrorDomain);
    EXPECT_EQ(eImage->code(), URLRequestErrorBadContent);

    // With a limit of 4096, the 5000-byte body fails as too large. Afterwards the limit goes back
    // to 0, the value the time-out test reads as the queue's default.
    queue->setMaxContentLength(4096);
    auto eBig = run("/big", nullptr);
    EXPECT_EQ(eBig->code(), URLRequestErrorContentTooLarge);
    queue->setMaxContentLength(0);

    // Connection refused: the HTTP client's error.
    auto r = std::make_shared<RequestRecorder>();
    // Nothing is listening on port 1 here, so the error comes from the HTTP client's domain.
    auto req = URLRequest::requestWithURLDelegate("http://127.0.0.1:1/x", r);
    req->send();
    ASSERT_TRUE(runUntil([&] { return r->ended(); }));
    EXPECT_EQ(r->calls.back(), "fail");
    EXPECT_EQ(r->error->domain(), "HTTPRequestErrorDomain");

    // A URL that cannot be loaded fails from the run loop, not inside send.
    for (const char* bad : {"", "not a url", "ftp://127.0.0.1/file"}) {
        auto rb = std::make_shared<RequestRecorder>();
        auto rq = URLRequest::requestWithURLDelegate(bad, rb);
        EXPECT_FALSE(rq->send());
        EXPECT_EQ(rb->calls, (std::vector<std::string>{"start"})) << bad;
        // The failure for a bad URL only arrives once the run loop runs.
        main->runUntilIdle();
        EXPECT_EQ(rb->calls, (std::vector<std::string>{"start", "fail"})) << bad;
        EXPECT_EQ(rb->error->code(), URLRequestErrorBadURL);
    }
}

TEST_F(TableFrameworkTest, ImagesComeFromTheNetworkThenFromMemory) {
    // The picture is 3 pixels wide and 2 high; the width is checked below.
    const std::string png = pngBytes(3, 2);
    server.route("/p.png", [png](auto&) { return TestHTTPResponse::bytes(png, "image/png"); });
    auto r = std::make_shared<RequestRecorder>();
    auto req = URLRequest::requestWithURLDelegate(url("/p.png"), r);
    auto response = URLImageResponse::response();
    req->setResponse(response);
    req->send();
    ASSERT_TRUE(runUntil([&] { return r->ended(); }));
    ASSERT_NE(response->image(), nullptr);
    EXPECT_EQ(response->image()->size().width, 3);

    // Memory only: the very same image, without the network.
    auto memory = URLRequest::requestWithURLDelegate(url("/p.png"), r);
    auto again = URLImageResponse::response();
    memory->setResponse(again);
    // The memory policy answers inside `send` with the same image object, and the server count
    // stays at 1.
    memory->setCachePolicy(URLRequestCachePolicyMemory);
    EXPECT_TRUE(memory->send());
    EXPECT_EQ(again->image(), response->image());
    EXPECT_EQ(server.requestCount(), 1u);

    // Stored bytes that are no image are dropped and the network answers.
    cache->removeAll(false);
    cache->storeDataForURL(Bytes{'b', 'a', 'd'}, url("/p.png"));
    auto disk = URLRequest::requestWithURLDelegate(url("/p.png"), r);
    auto third = URLImageResponse::response();
    disk->setResponse(third);
    EXPECT_FALSE(disk->send());
    ASSERT_TRUE(runUntil([&] { return !disk->isLoading(); }));
    EXPECT_NE(third->image(), nullptr);
    EXPECT_EQ(server.requestCount(), 2u);
    // The network's PNG replaces the bad bytes in the cache.
    EXPECT_EQ(asText(*cache->dataForURL(url("/p.png"))), png);
}

TEST_F(TableFrameworkTest, BundleAndDocumentsURLsAreReadFromTheirFilesOnly) {
    auto resources = makeResources();
    writeFile(resources + "/page.json", "{\"a\":1}");
    writeFile(resources + "/image_cry.png", pngBytes(4, 4));
    writeFile(home.path() + "/secret.json", "secret");

    auto r = std::make_shared<RequestRecorder>();
    auto data = URLRequest::requestWithURLDelegate("bundle://page.json", r);
    // A bundle URL is read from the resources folder and answered inside `send`, even with the
    // no-cache policy.
    data->setCachePolicy(URLRequestCachePolicyNoCache);
    EXPECT_TRUE(data->send());
    EXPECT_EQ(asText(std::static_pointer_cast<URLDataResponse>(data->response())->data()), "{\"a\":1}");

    auto image = URLRequest::requestWithURLDelegate("bundle://image_cry.png", r);
    auto response = URLImageResponse::response();
    image->setResponse(response);
    EXPECT_TRUE(image->send());
    ASSERT_NE(response->image(), nullptr);
    // The image read from the bundle is also kept in the cache's memory under the bundle URL.
    EXPECT_EQ(std::dynamic_pointer_cast<UIImage>(cache->imageForURL("bundle://image_cry.png", false)), response->image());

    // Each URL either leaves its folder or names a missing file. Each fails inside `send`, with
    // start then fail and a false return, unlike the bad URLs above, which fail from the run loop.
    for (const char* outside : {"bundle://../secret.json", "bundle:///etc/passwd", "bundle://missing.json",
                                "documents://../secret.json"}) {
        auto rr = std::make_shared<RequestRecorder>();
        auto req = URLRequest::requestWithURLDelegate(outside, rr);
        EXPECT_FALSE(req->send()) << outside;
        EXPECT_EQ(rr->calls, (std::vector<std::string>{"start", "fail"})) << outside;
    }
    // No bundle or documents URL ever reaches the HTTP server.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TableFrameworkTest, SuspendedQueueHoldsNetworkLoadsButNotCacheAnswers) {
    server.route("/a", [](auto&) { return TestHTTPResponse::text("a"); });
    cache->storeDataForURL(Bytes{'c'}, url("/cached"));
    // While the queue is suspended, network loads wait, but cache answers still complete inside
    // `send`.
    queue->setSuspended(true);
    EXPECT_TRUE(queue->suspended());

    auto r = std::make_shared<RequestRecorder>();
    auto req = URLRequest::requestWithURLDelegate(url("/a"), r);
    req->send();
    auto cached = URLRequest::requestWithURLDelegate(url("/cached"), r);
    EXPECT_TRUE(cached->send());
    main->runUntilIdle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(req->isLoading());
    // The one loading entry is the held network request; the cached request already finished.
    EXPECT_EQ(queue->loadingCount(), 1u);

    queue->setSuspended(false);
    ASSERT_TRUE(runUntil([&] { return !req->isLoading(); }));
    EXPECT_EQ(server.requestCount(), 1u);
    // The order is start for the network request, then start and finish for the cached one inside
    // its `send`, then the held request's finish after resuming.
    EXPECT_EQ(r->calls, (std::vector<std::string>{"start", "start", "finish", "finish"}));
}

TEST_F(TableFrameworkTest, DefaultTimeOutIsTwentySecondsWithoutProgress) {
    server.route("/slow", [](auto&) { return TestHTTPResponse::stall(); });
    EXPECT_EQ(queue->defaultTimeout(), 20.0);
    EXPECT_EQ(queue->maxContentLength(), 0u);
    auto r = std::make_shared<RequestRecorder>();
    auto req = URLRequest::requestWithURLDelegate(url("/slow"), r);
    req->send();
    ASSERT_TRUE(server.waitForRequestCount(1));
    // Waiting for the client first ensures that the time-out counts from the request's own
    // progress, not from a later stamp after the clock has moved.
    HTTPEngine::shared().sync();  // the send's progress is stamped before the clock moves
    // At 19.5 seconds the request is still under the 20-second time-out. The next 0.6 brings it to
    // 20.1 seconds, which times it out.
    advance(19.5);
    main->runUntilIdle();
    EXPECT_TRUE(req->isLoading());
    advance(0.6);
    ASSERT_TRUE(runUntil([&] { return r->ended(); }));
    EXPECT_EQ(r->calls.back(), "fail");
    EXPECT_EQ(r->error->code(), 2);  // the HTTP client's time-out
    server.releaseStalled();
}

TEST_F(TableFrameworkTest, CancelTellsCancelOnceAndNothingAfterwards) {
    auto gate = std::make_shared<TestGate>();
    server.route("/held", [gate](auto&) { return TestHTTPResponse::text("late").waitFor(gate); });
    auto r = std::make_shared<RequestRecorder>();
    auto other = std::make_shared<RequestRecorder>();
    auto a = URLRequest::requestWithURLDelegate(url("/held"), r);
    auto b = URLRequest::requestWithURLDelegate(url("/held"), r);
    auto c = URLRequest::requestWithURLDelegate(url("/held"), other);
    a->send();
    b->send();
    c->send();
    // The server has received the request, but the gate holds back its answer.
    ASSERT_TRUE(server.waitForRequestCount(1));
    a->cancel();
    // A second cancel tells nothing more: r ends with exactly two cancels, one each for a and b.
    a->cancel();
    EXPECT_FALSE(a->isLoading());
    // Only requests whose delegate is r are cancelled: b stops, and c, which has another delegate,
    // keeps loading.
    queue->cancelRequestsWithDelegate(r.get());
    EXPECT_FALSE(b->isLoading());
    EXPECT_TRUE(c->isLoading());
    gate->open();
    ASSERT_TRUE(runUntil([&] { return other->ended(); }));
    main->runUntilIdle();
    // Opening the gate later brings no finish to the cancelled requests.
    EXPECT_EQ(r->calls, (std::vector<std::string>{"start", "start", "cancel", "cancel"}));
    EXPECT_EQ(other->calls, (std::vector<std::string>{"start", "finish"}));

    // A delegate that cancels in its start call stops the request inside send.
    auto canceller = std::make_shared<RequestRecorder>();
    // The cancel happens inside the start call, so `send` returns false, and no request reaches
    // the server.
    canceller->onStart = [](const std::shared_ptr<URLRequest>& req) { req->cancel(); };
    auto d = URLRequest::requestWithURLDelegate(url("/held"), canceller);
    const size_t before = server.requestCount();
    EXPECT_FALSE(d->send());
    main->runUntilIdle();
    EXPECT_EQ(canceller->calls, (std::vector<std::string>{"start", "cancel"}));
    EXPECT_EQ(server.requestCount(), before);
}

// ------------------------------------------------------------------ URL-request model

TEST_F(TableFrameworkTest, ModelWithDefaultPolicyIsAnsweredByAFreshCacheEntryWithoutTheNetwork) {
    server.route("/page", [](auto&) { return TestHTTPResponse::text("from server"); });
    // The stored entry is 10 seconds old at load time, within the model's default age of 3600, so
    // the cache answers.
    cache->storeDataForURL(Bytes{'o', 'l', 'd'}, url("/page"));
    advance(10);

    auto model = std::make_shared<DocumentModel>();
    model->url = url("/page");
    auto recorder = std::make_shared<ModelRecorder>();
    model->addDelegate(recorder);
    EXPECT_FALSE(model->isLoaded());

    model->loadMore(URLRequestCachePolicyDefault, false);
    EXPECT_TRUE(model->lastSendAnsweredFromCache);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(model->body, "old");
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(model->isLoaded());
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->cacheKey(), url("/page"));
    ASSERT_TRUE(model->loadedTime());
    // The model's load time is the cache entry's store time, not the moment of the load.
    EXPECT_DOUBLE_EQ(model->loadedTime()->timeIntervalSince1970, *cache->timestampForURL(url("/page")));

    // No cache: always the network.
    recorder->calls.clear();
    // The model is not loading, because the cache answered, so this call goes ahead and bypasses
    // the cache.
    model->loadMore(URLRequestCachePolicyNoCache, false);
    EXPECT_FALSE(model->lastSendAnsweredFromCache);
    EXPECT_TRUE(model->isLoading());
    ASSERT_TRUE(runUntil([&] { return recorder->ended(); }));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(model->body, "from server");
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(TableFrameworkTest, ModelLoadTimeOutdatingFailureCancelAndReset) {
    auto gate = std::make_shared<TestGate>();
    server.route("/doc", [gate](auto&) { return TestHTTPResponse::text("doc").waitFor(gate); });
    server.route("/bad", [](auto&) { return TestHTTPResponse::text("", 500); });

    auto model = std::make_shared<DocumentModel>();
    model->url = url("/doc");
    model->age = 100;
    auto recorder = std::make_shared<ModelRecorder>();
    model->addDelegate(recorder);

    // The load time is when the request was handed to the network, not when it answered.
    const double handedOver = Clock::currentTimeIntervalSince1970();
    // The gate holds the answer while the clock moves 5 seconds, so the load time must equal
    // `handedOver`, not `handedOver + 5`.
    model->loadMore(URLRequestCachePolicyDefault, false);
    ASSERT_TRUE(server.waitForRequestCount(1));
    advance(5);
    gate->open();
    ASSERT_TRUE(runUntil([&] { return recorder->ended(); }));
    EXPECT_DOUBLE_EQ(model->loadedTime()->timeIntervalSince1970, handedOver);
    EXPECT_FALSE(model->isOutdated());
    advance(96);
    // 5 + 96 = 101 seconds since the load, past the age of 100; at 5 seconds it was not outdated.
    EXPECT_TRUE(model->isOutdated()) << "older than the age of the request that loaded it";

    // invalidate(erase) forgets the stored data; reset forgets the load.
    model->invalidate(true);
    EXPECT_TRUE(model->isOutdated());
    EXPECT_FALSE(cache->hasDataForURL(url("/doc")));
    model->reset();
    EXPECT_FALSE(model->isLoaded());
    EXPECT_FALSE(model->isOutdated());
    // After reset the model is neither loaded nor outdated and has no cache key.
    EXPECT_EQ(model->cacheKey(), "");

    // A failure keeps nothing loaded and tells the error.
    recorder->calls.clear();
    model->url = url("/bad");
    model->loadMore(URLRequestCachePolicyDefault, false);
    ASSERT_TRUE(runUntil([&] { return recorder->ended(); }));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "fail"}));
    // The error code carries the HTTP status, 500.
    EXPECT_EQ(recorder->error->code(), 500);
    EXPECT_FALSE(model->isLoaded());
    EXPECT_FALSE(model->isLoading());

    // Cancel.
    recorder->calls.clear();
    model->url = url("/never");
    server.route("/never", [](auto&) { return TestHTTPResponse::stall(); });
    // The network policy skips the cache; the request stalls, so it is still loading when
    // cancelled.
    model->loadMore(URLRequestCachePolicyNetwork, false);
    EXPECT_TRUE(model->isLoading());
    model->cancel();
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "cancel"}));
    server.releaseStalled();
}

TEST_F(TableFrameworkTest, AModelLetGoWhileLoadingCancelsItsRequestSilently) {
    server.route("/never", [](auto&) { return TestHTTPResponse::stall(); });
    auto recorder = std::make_shared<RequestRecorder>();
    std::weak_ptr<URLRequest> request;
    {
        auto model = std::make_shared<DocumentModel>();
        model->url = url("/never");
        model->loadMore(URLRequestCachePolicyDefault, false);
        request = model->loadingRequest();
        // The recorder is attached after `send`, so it never sees start, only what follows.
        request.lock()->addDelegate(recorder);
    }
    // Releasing the loading model cancels its request and frees it. The recorder is told cancel
    // and nothing else.
    EXPECT_TRUE(request.expired());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"cancel"}));
    server.releaseStalled();
}
