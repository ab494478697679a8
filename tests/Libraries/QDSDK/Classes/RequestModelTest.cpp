// Request models over gateway and plain HTTP requests against the loopback server, the
// URL-request model's filling by name, and the queue model over scripted models.
#include "QDSDKTestSupport.h"

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDActionModel.h"
#include "Libraries/QDSDK/Classes/QDQueueModel.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "Platform/Network/FormDataRequest.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/JSON.h"
#include "Support/TableFramework/HandDrivenModel.h"

using namespace qdsdk_test;

namespace {

using Log = std::vector<std::string>;

// One shared, function-local log that the models, the delegates and the screen all append to in
// call order. Each fixture clears it in SetUp, and the tests compare whole sequences, so both the
// order and the count of entries matter.
Log& modelEvents() {
    static Log log;
    return log;
}

// A paged list model over one gateway method: "total" of the answer is the total count.
class ListModel : public QDSDKActionModel {
    QD_CLASS(ListModel, QDSDKActionModel)
public:
    // The page size that pageSize reports; the paging test sets it for each case.
    uint32_t size = 20;
    // Keeps the latest request so that requestDidFinishLoad can read its JSON and the tests can
    // check whether it is still running and what error it holds.
    std::shared_ptr<KAPIRequest> request;

    uint32_t pageSize() const override { return size; }
    // Both arguments are ignored. The early return while loading is why a second loadMore during a
    // load sends nothing, and the server then counts one request. The page parameter is
    // currentPage plus one, so a fresh model asks for page 1. setVOXRequestSelectors routes the
    // request's finish and fail callbacks back into this model.
    void loadMore(unsigned, bool) override {
        if (isLoading()) return;
        request = KAPIRequest::requestWithMethod("kapi.item.list");
        request->addParam(Value(int64_t(currentPage() + 1)), "page");
        request->setDelegate(self());
        setVOXRequestSelectors(request);
        request->sendRequest();
    }
    // Total and page are updated before the base call, which tells the delegates, so they already
    // see the new values. For example, an answer whose data holds total 41 leaves totalCount at 41
    // and currentPage at 1.
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& r) override {
        setTotalCount(request->responseJSON()["total"].intValue());
        setCurrentPage(currentPage() + 1);
        QDSDKActionModel::requestDidFinishLoad(r);
    }
};

// The action delegate: a screen that answers the finished and failed selectors only.
class ActionScreen : public NSObject {
    QD_CLASS(ActionScreen, NSObject)
public:
    // Logs whether a request object was passed with the finished callback, so the tests can tell
    // that the model hands the request over.
    void finished(std::shared_ptr<VOXRequest> r) { modelEvents().push_back(std::string("action:finished:") + (r ? "request" : "nil")); }
    void failed(std::shared_ptr<VOXRequest>) { modelEvents().push_back("action:failed"); }
};

// Records each model delegate callback under its name. The name is "model" by default, and queueOf
// renames it to "queue". It also keeps every error it receives so the tests can compare the exact
// objects.
struct ModelEvents : ModelDelegate {
    std::string name = "model";
    std::vector<std::shared_ptr<NSError>> errors;
    void modelDidStartLoad(const std::shared_ptr<Model>&) override { modelEvents().push_back(name + ":start"); }
    void modelDidFinishLoad(const std::shared_ptr<Model>&) override { modelEvents().push_back(name + ":finish"); }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& e) override {
        modelEvents().push_back(name + ":fail");
        errors.push_back(e);
    }
    void modelDidCancelLoad(const std::shared_ptr<Model>&) override { modelEvents().push_back(name + ":cancel"); }
};

// The three fields are registered by name through QD_PROPERTIES, which lets
// fillModelWithDictionary set them from dictionary keys.
class PortalModel : public QDURLRequestModel {
    QD_CLASS(PortalModel, QDURLRequestModel)
public:
    std::string title;
    int32_t count = 0;
    std::vector<std::string> tags;
};

}  // namespace

QD_IMPLEMENT_CLASS(ListModel)
QD_REGISTER_CLASS(ActionScreen, b) {
    // Only finished: and failed: are registered, so the model's start selector, started:, finds no
    // method on the screen, and no action-start entry ever appears in the log.
    b.selector("finished:", &ActionScreen::finished);
    b.selector("failed:", &ActionScreen::failed);
}
// Only these three names can be filled. The fill test shows that an unlisted key such as "unknown"
// is ignored, and that a read-only name such as loadedFromCache is left unchanged.
QD_PROPERTIES(PortalModel, title, count, tags)

namespace {

// gtest builds a new fixture for each test, so every test gets its own model, watcher and screen.
class RequestModels : public LoopbackServiceTest {
protected:
    std::shared_ptr<ListModel> model = std::make_shared<ListModel>();
    std::shared_ptr<ModelEvents> watcher = std::make_shared<ModelEvents>();
    std::shared_ptr<ActionScreen> screen = std::make_shared<ActionScreen>();

    // The base SetUp runs first. The log is cleared before the delegates are wired, so each test
    // begins with an empty event list.
    void SetUp() override {
        LoopbackServiceTest::SetUp();
        modelEvents().clear();
        model->addDelegate(watcher);
        model->setActionDelegate(screen);
        model->setActionStartSelector("started:");  // not answered by the screen
        model->setActionFinishedSelector("finished:");
        model->setActionFailedSelector("failed:");
    }

    // Sets the JSON body that the gateway path answers with, and later calls change what the
    // following requests receive. With a gate, the answer is held until the gate opens, which lets
    // a test observe the model while it is still loading.
    void answer(const std::string& body, std::shared_ptr<TestGate> gate = nullptr) {
        server.route("/rest/api3.do", [body, gate](const TestHTTPRequest&) {
            auto a = TestHTTPResponse::json(body);
            if (gate) a.waitFor(gate);
            return a;
        });
    }

    // Counting the entries first makes the wait end only on events from this load, not on earlier
    // ones. The wait also requires both the model and its request to be idle, so no callback is
    // still pending when the test goes on.
    void loadAndWait() {
        size_t before = modelEvents().size();
        model->loadMore(URLRequestCachePolicyDefault, false);
        ASSERT_TRUE(runUntil([&] { return modelEvents().size() > before && !model->isLoading() && !model->request->isRunning(); }));
    }
};

TEST(RequestModelPaging, HasNextPageComparesUnsigned) {
    // hasNextPage behaves as page times size compared with total. For example, 2×20=40 is below
    // 41, so there is a next page, but 40 is not below 40. The case with total -1 gives true, so
    // the total is compared as unsigned, where -1 becomes the largest value.
    struct Case {
        uint32_t page, size;
        int32_t total;
        bool next;
    } cases[] = {{2, 20, 41, true}, {2, 20, 40, false}, {0, 20, 0, false}, {1, 0, 1, true}, {1, 20, -1, true}};
    for (auto& c : cases) {
        ListModel m;
        m.size = c.size;
        m.setCurrentPage(c.page);
        m.setTotalCount(c.total);
        EXPECT_EQ(m.hasNextPage(), c.next) << c.page << " " << c.size << " " << c.total;
    }
}

TEST_F(RequestModels, LoadCycleTellsTheActionDelegateFirst) {
    EXPECT_FALSE(model->isLoaded());
    EXPECT_TRUE(model->isOutdated());
    auto gate = std::make_shared<TestGate>();
    answer(R"({"ret":["SUCCESS::ok"],"data":{"total":41}})", gate);
    // The time is taken before loadMore, so loadedTime can be checked against the moment the
    // request was sent.
    double sentAt = NSDateTimeIntervalSince1970();
    model->loadMore(URLRequestCachePolicyDefault, false);
    clock->advance(3);  // the start report and the answer come later
    ASSERT_TRUE(runUntil([&] { return model->isLoading(); }));
    // While the request is in flight, the model reports the gateway request it created as its
    // loading request.
    EXPECT_EQ(model->loadingRequest(), model->request);
    model->loadMore(URLRequestCachePolicyDefault, false);  // ignored while loading
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));

    // A single request reached the server, which proves that the second loadMore during the load
    // was dropped.
    EXPECT_EQ(server.requestCount(), 1u);
    // On success, the order is the model's start, then the action delegate's finished callback
    // with the request, then the model's finish to its delegates.
    EXPECT_EQ(modelEvents(), (Log{"model:start", "action:finished:request", "model:finish"}));
    EXPECT_TRUE(model->isLoaded());
    EXPECT_EQ(model->loadedTime(), Date{sentAt});  // when it was sent, not when it came back
    // The start time is three seconds later because the clock was advanced before the model
    // reported its start.
    EXPECT_EQ(model->requestStartedTime(), Date{sentAt + 3});
    EXPECT_EQ(model->currentPage(), 1u);
    EXPECT_EQ(model->totalCount(), 41);
    EXPECT_TRUE(model->hasNextPage());

    // A failure: the action delegate, then the model's delegates with the request's error;
    // what was loaded stays.
    modelEvents().clear();
    // A FAIL_BIZ entry in ret turns the answer into a failure, even though the HTTP exchange
    // itself succeeds.
    answer(R"({"ret":["FAIL_BIZ::系统繁忙"],"data":{}})");
    loadAndWait();
    EXPECT_EQ(modelEvents(), (Log{"model:start", "action:failed", "model:fail"}));
    ASSERT_EQ(watcher->errors.size(), 1u);
    // The delegates receive the very error object that the request keeps, not a copy made by the
    // model.
    EXPECT_EQ(watcher->errors[0], model->request->responseError());
    EXPECT_EQ(model->loadedTime(), Date{sentAt});
    EXPECT_EQ(model->currentPage(), 1u);

    // Without the finished selector on the delegate only the base runs.
    modelEvents().clear();
    // With an empty finished selector, no action call is made; the failed selector is still set
    // but plays no part in a success.
    model->setActionFinishedSelector("");
    answer(R"({"ret":["SUCCESS"],"data":{"total":41}})");
    loadAndWait();
    EXPECT_EQ(modelEvents(), (Log{"model:start", "model:finish"}));

    // reset clears the loaded state, the page, the total and the start time, and it does so
    // without any delegate callback.
    model->reset();
    EXPECT_FALSE(model->isLoaded());
    EXPECT_EQ(model->currentPage(), 0u);
    EXPECT_EQ(model->totalCount(), 0);
    EXPECT_FALSE(model->requestStartedTime());
}

TEST_F(RequestModels, FailureErrors) {
    // A request that keeps no error, and an object of any other kind.
    for (auto request : {std::shared_ptr<NSObject>(std::make_shared<VOXRequest>()), std::make_shared<NSObject>(),
                         std::shared_ptr<NSObject>()}) {
        watcher->errors.clear();
        // A request that holds no error, an object that is not a request, and null all produce the
        // same fallback error: domain QDSDKRequestError, code 0 and nil userInfo.
        model->requestDidLoadFailed(request);
        ASSERT_EQ(watcher->errors.size(), 1u);
        EXPECT_EQ(watcher->errors[0]->domain(), "QDSDKRequestError");
        EXPECT_EQ(watcher->errors[0]->code(), 0);
        EXPECT_TRUE(watcher->errors[0]->userInfo().isNil());
    }

    // A plain request and a form request of the HTTP client fail with their own error.
    uint16_t closedPort;
    {
        // The server is destroyed at the end of this scope, so the port it held is closed, and a
        // connection to it fails.
        TestHTTPServer gone;
        closedPort = gone.port();
    }
    auto url = NSURL::URLWithString("http://127.0.0.1:" + std::to_string(closedPort) + "/list");
    // The loop covers both a plain HTTP request and a form request.
    for (auto http : {HTTPRequest::requestWithURL(url), std::shared_ptr<HTTPRequest>(FormDataRequest::requestWithURL(url))}) {
        modelEvents().clear();
        watcher->errors.clear();
        http->setDelegate(model);
        model->setVOXRequestSelectors(http);
        // setVOXRequestSelectors points the fail callback at requestDidLoadFailed:, which is the
        // method the model handles failures in.
        EXPECT_EQ(http->didFailSelector(), "requestDidLoadFailed:");
        http->startAsynchronous();
        ASSERT_TRUE(runUntil([&] { return !watcher->errors.empty(); }));
        EXPECT_EQ(watcher->errors[0], http->error());
        EXPECT_EQ(watcher->errors[0]->domain(), HTTPRequestErrorDomain);
        EXPECT_FALSE(model->isLoading());
        // The request was started directly rather than through loadMore, yet the model still
        // reports its start, and then fails through the action delegate and its own delegates.
        EXPECT_EQ(modelEvents(), (Log{"model:start", "action:failed", "model:fail"}));
    }
}

TEST_F(RequestModels, CancelledModelLoadsAgain) {
    auto gate = std::make_shared<TestGate>();
    answer(R"({"ret":["SUCCESS"],"data":{"total":5}})", gate);
    model->loadMore(URLRequestCachePolicyDefault, false);
    ASSERT_TRUE(runUntil([&] { return model->isLoading(); }));
    auto first = model->request;
    // cancel stops the request and tells only the model's delegates; the action delegate hears
    // nothing.
    model->cancel();
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(modelEvents(), (Log{"model:start", "model:cancel"}));
    gate->open();  // the cancelled call's answer reaches nobody

    modelEvents().clear();
    answer(R"({"ret":["SUCCESS"],"data":{"total":5}})");
    loadAndWait();
    EXPECT_EQ(modelEvents(), (Log{"model:start", "action:finished:request", "model:finish"}));
    EXPECT_TRUE(model->isLoaded());
    EXPECT_EQ(model->totalCount(), 5);
    model->cancel();  // nothing loading: nothing told
    // Still the three entries from the second load, because cancel with nothing loading logs
    // nothing.
    EXPECT_EQ(modelEvents().size(), 3u);
}

TEST(URLRequestModels, FillByNameAndActionSettings) {
    auto portal = std::make_shared<PortalModel>();
    // The string "12 items" fills the int32 count as 12, and the JSON array fills the vector of
    // strings.
    portal->fillModelWithDictionary(*JSON::parse(R"({"title":"首页","count":"12 items","tags":["a","b"],
        "unknown":1,"loadedFromCache":true})").value().dictionaryPtr());
    EXPECT_EQ(portal->title, "首页");
    EXPECT_EQ(portal->count, 12);
    EXPECT_EQ(portal->tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(portal->loadedFromCache());  // read-only by name

    auto action = std::make_shared<QDActionModel>();
    auto screen = std::make_shared<ActionScreen>();
    action->setActionDelegate(screen);
    action->setActionFinishedSelector("finished:");
    EXPECT_EQ(action->actionDelegate(), screen);
    EXPECT_EQ(action->actionFinishedSelector(), "finished:");
    // A selector that was never set reads back as an empty string.
    EXPECT_EQ(action->actionStartSelector(), "");
    screen.reset();
    EXPECT_EQ(action->actionDelegate(), nullptr);  // not retained
}

// ------------------------------------------------------------------ queue model

// A model that loads when told and finishes, fails or is cancelled when the test says.
class StepModel : public HandDrivenModel {
    QD_CLASS(StepModel, Model)
public:
    std::string name;

    // Logs the name, the numeric cache policy and "+" when more is set, then starts loading. Later
    // models log without "+", which shows that the queue passes the caller's more flag only to the
    // model it starts from.
    void loadMore(unsigned policy, bool more) override {
        modelEvents().push_back(name + ":load" + std::to_string(policy) + (more ? "+" : ""));
        startLoad();
    }
    // Clears the loading flag but tells no delegate, so any cancel report has to come from
    // elsewhere.
    void cancel() override {
        modelEvents().push_back(name + ":cancel");
        loading = false;
    }
    // Only logs, which lets the tests see that the queue resets every model in order.
    void reset() override { modelEvents().push_back(name + ":reset"); }
};

// finished is what isLoadFinished returns to the queue. startsItself makes queueLoadModel take
// over starting the model instead of the queue calling loadMore.
class PagedStepModel : public StepModel, public QDQueueModelPageSupport {
    QD_CLASS(PagedStepModel, StepModel)
public:
    bool finished = false;
    bool startsItself = false;
    bool isLoadFinished() const override { return finished; }
    // Logs "?" instead of nothing if the hook is called without a queue or with a model other than
    // this one.
    void queueWillStartLoadModel(const std::shared_ptr<QDQueueModel>& queue, const std::shared_ptr<Model>& m) override {
        modelEvents().push_back(name + ":will" + (m.get() == this && queue ? "" : "?"));
    }
    // Returning false lets the queue call loadMore itself. Returning true replaces that call: the
    // hook marks the model as loading and reports the start itself. The log counts the other
    // models; for example, a queue of 3 logs "after 2 others".
    bool queueLoadModel(const std::shared_ptr<QDQueueModel>& queue, const std::shared_ptr<Model>&) override {
        if (!startsItself) return false;
        modelEvents().push_back(name + ":startsItself after " + std::to_string(queue->models().size() - 1) + " others");
        loading = true;
        didStartLoad();
        return true;
    }
};

// A model that reports its start only on a later turn, as a request model does.
class LateStartModel : public StepModel {
    QD_CLASS(LateStartModel, StepModel)
public:
    // Only logs and never starts, so the start is reported later through reportStart.
    void loadMore(unsigned policy, bool) override { modelEvents().push_back(name + ":load" + std::to_string(policy)); }
    void reportStart() { startLoad(); }
    // Unlike StepModel::cancel, this tells the delegates (the queue among them) that the load was
    // cancelled.
    void reportCancel() {
        loading = false;
        didCancelLoad();
    }
};

}  // namespace

QD_IMPLEMENT_CLASS(StepModel)
QD_IMPLEMENT_CLASS(PagedStepModel)
QD_IMPLEMENT_CLASS(LateStartModel)

namespace {

class QueueModels : public ::testing::Test {
protected:
    std::shared_ptr<ModelEvents> watcher = std::make_shared<ModelEvents>();

    void SetUp() override { modelEvents().clear(); }

    // Creates n models named m0 to m(n-1); these names prefix their log entries.
    template <class T>
    std::vector<std::shared_ptr<T>> make(size_t n) {
        std::vector<std::shared_ptr<T>> out;
        for (size_t i = 0; i < n; ++i) {
            out.push_back(std::make_shared<T>());
            out.back()->name = "m" + std::to_string(i);
        }
        return out;
    }
    template <class T>
    std::shared_ptr<QDQueueModel> queueOf(const std::vector<std::shared_ptr<T>>& models) {
        auto queue = QDQueueModel::initWithModels(std::vector<std::shared_ptr<Model>>(models.begin(), models.end()));
        watcher->name = "queue";
        queue->addDelegate(watcher);
        return queue;
    }
};

TEST_F(QueueModels, ChainsModelsAndReportsOnce) {
    auto m = make<StepModel>(3);
    auto queue = queueOf(m);
    EXPECT_FALSE(queue->isLoadFinished());  // models that cannot answer
    EXPECT_FALSE(queue->isLoaded());
    // The first model gets the Disk policy with more set; later models log policy 7 with no "+".
    queue->loadMore(URLRequestCachePolicyDisk, true);
    EXPECT_TRUE(queue->isLoading());
    queue->loadMore(URLRequestCachePolicyDisk, true);  // ignored while the current model loads
    m[0]->finish();
    m[1]->finish();
    m[2]->finish();
    // The queue reports its start once, after the first model starts, and its finish once, after
    // the last model finishes. Each model's finish starts the next one.
    EXPECT_EQ(modelEvents(), (Log{"m0:load2+", "queue:start", "m1:load7", "m2:load7", "queue:finish"}));
    EXPECT_TRUE(queue->isLoaded());
    EXPECT_FALSE(queue->isLoading());
    // When the chain is done, the last model stays as the current one.
    EXPECT_EQ(queue->currentLoadingModel(), m[2]);

    // Past the last model without paging nothing starts.
    modelEvents().clear();
    queue->loadMore(URLRequestCachePolicyDefault, false);
    EXPECT_TRUE(modelEvents().empty());

    // Each model is reset, in queue order.
    queue->reset();
    EXPECT_EQ(modelEvents(), (Log{"m0:reset", "m1:reset", "m2:reset"}));
    // Reset, the queue starts over with its first model.
    EXPECT_FALSE(queue->currentLoadingModel());
    modelEvents().clear();
    // After a reset, loading begins again at m0, which receives the new policy (logged as 4).
    queue->loadMore(URLRequestCachePolicyNetwork, false);
    EXPECT_EQ(modelEvents(), (Log{"m0:load4", "queue:start"}));
}

TEST_F(QueueModels, AStartedModelCountsAsLoadingUntilItReportsItsEnd) {
    auto m = make<LateStartModel>(2);
    auto queue = queueOf(m);
    queue->loadMore(URLRequestCachePolicyDefault, false);
    queue->loadMore(URLRequestCachePolicyDefault, false);  // m0 has not reported its start yet
    EXPECT_EQ(modelEvents(), (Log{"m0:load7"}));
    m[0]->reportStart();
    m[0]->finish();
    // The queue tells its delegates that it started only once m0 reports its start; m0's finish
    // then moves the queue on to m1.
    EXPECT_EQ(modelEvents(), (Log{"m0:load7", "queue:start", "m1:load7"}));

    // A cancelled model ends the wait (without a report to the queue's delegates); a
    // reset starts over.
    modelEvents().clear();
    m[1]->reportCancel();
    queue->reset();
    queue->loadMore(URLRequestCachePolicyNetwork, false);
    queue->loadMore(URLRequestCachePolicyNetwork, false);
    // After the reset, the second loadMore adds nothing, because m0 has been told to load and
    // counts as loading until it reports its end.
    EXPECT_EQ(modelEvents(), (Log{"m0:reset", "m1:reset", "m0:load4"}));
    m[0]->fail(std::make_shared<NSError>("test", 1, Value()));
    modelEvents().clear();
    queue->loadMore(URLRequestCachePolicyNetwork, false);  // after a failure the queue starts over at once
    EXPECT_EQ(modelEvents(), (Log{"m0:load4"}));
}

TEST_F(QueueModels, PagingModelStaysCurrentUntilFinished) {
    auto m = make<PagedStepModel>(2);
    auto queue = queueOf(m);
    // Flags of 2 set bit 1, which marks the model at index 1 as a paging model.
    queue->setIsSupportPaging(true);
    queue->setPageSupportFlags(2);  // model 1 pages
    queue->loadMore(URLRequestCachePolicyDefault, false);
    m[0]->finish();
    m[1]->finish();
    // Each model gets the will hook just before it loads.
    EXPECT_EQ(modelEvents(), (Log{"m0:will", "m0:load7", "queue:start", "m1:will", "m1:load7", "queue:finish"}));

    for (int page = 0; page < 2; ++page) {
        modelEvents().clear();
        // While m1 is paging and not finished, loading more keeps it current and reloads it with
        // more set.
        queue->loadMore(URLRequestCachePolicyDefault, true);
        m[1]->finish();
        EXPECT_EQ(modelEvents(), (Log{"m1:will", "m1:load7+", "queue:finish"}));  // only the first model's start is told
    }

    // Model 1 has everything: the queue starts over, and first tells that it is finished
    // when every model says so.
    m[0]->finished = true;
    m[1]->finished = true;
    // isLoadFinished asks every model, so it becomes true only once both report that they are
    // finished.
    EXPECT_TRUE(queue->isLoadFinished());
    modelEvents().clear();
    queue->loadMore(URLRequestCachePolicyDefault, true);
    EXPECT_EQ(modelEvents(), (Log{"queue:finish", "m0:will", "m0:load7+", "queue:start"}));
    // After starting over, the queue's current model is the first model again.
    EXPECT_EQ(queue->currentLoadingModel(), m[0]);
}

TEST_F(QueueModels, OnlyTheFirst32ModelsCanPage) {
    auto m = make<PagedStepModel>(34);
    for (auto& model : m) model->finished = true;
    m[31]->finished = m[32]->finished = false;
    auto queue = queueOf(m);
    queue->setIsSupportPaging(true);
    // A value of -1 sets all 32 bits, but a model index beyond 31 has no bit.
    queue->setPageSupportFlags(-1);  // every bit

    queue->loadMore(URLRequestCachePolicyDefault, false);
    // Each marked model stays current after its finish until the next loadMore; since it says it
    // is finished, that call moves the queue on to the next model.
    for (size_t i = 0; i < 31; ++i) {
        m[i]->finish();  // a marked model: the queue waits for the screen
        EXPECT_EQ(queue->currentLoadingModel(), m[i]);
        queue->loadMore(URLRequestCachePolicyDefault, false);  // finished: on to the next
    }
    m[31]->finish();
    queue->loadMore(URLRequestCachePolicyDefault, false);
    EXPECT_EQ(queue->currentLoadingModel(), m[31]);  // marked and not finished: loads again
    m[31]->finished = true;
    m[31]->finish();
    queue->loadMore(URLRequestCachePolicyDefault, false);
    ASSERT_EQ(queue->currentLoadingModel(), m[32]);
    modelEvents().clear();
    m[32]->finish();  // index 32 cannot be marked: the queue goes on by itself
    EXPECT_EQ(queue->currentLoadingModel(), m[33]);
    // m32 cannot be marked, so its finish moved the queue straight on to m33 without a loadMore
    // from the test.
    EXPECT_EQ(modelEvents(), (Log{"m33:will", "m33:load7"}));
}

TEST_F(QueueModels, FailureStartsOverAndHooksReplaceTheLoad) {
    auto m = make<PagedStepModel>(3);
    // Only m1 takes over its own start, so the log below shows its hook entry and no load entry
    // for it.
    m[1]->startsItself = true;
    auto queue = queueOf(m);
    queue->loadMore(URLRequestCachePolicyDefault, false);
    m[0]->finish();
    EXPECT_EQ(modelEvents(), (Log{"m0:will", "m0:load7", "queue:start", "m1:will", "m1:startsItself after 2 others"}));

    modelEvents().clear();
    auto error = NSError::make("test", 5, "broken");
    queue->cancel();  // only the loading model is cancelled
    EXPECT_EQ(modelEvents(), (Log{"m1:cancel"}));
    // The failure reaches the queue's delegates with the same error object and leaves the queue
    // with no current model.
    m[1]->fail(error);
    EXPECT_EQ(watcher->errors, std::vector<std::shared_ptr<NSError>>{error});
    EXPECT_EQ(queue->currentLoadingModel(), nullptr);
    modelEvents().clear();
    queue->loadMore(URLRequestCachePolicyDefault, false);
    // After the failure, the next load starts the chain over at m0.
    EXPECT_EQ(modelEvents(), (Log{"m0:will", "m0:load7", "queue:start"}));

    // An empty queue is finished and loaded; a gone queue leaves its models' delegates.
    auto empty = QDQueueModel::initWithModels({});
    EXPECT_TRUE(empty->isLoadFinished());
    EXPECT_TRUE(empty->isLoaded());
    EXPECT_FALSE(empty->isLoading());
    // The queue is itself a model delegate and is added to each of its models' delegates.
    // Destroying the queue removes it from them and leaves m0 with no delegates at all.
    const ModelDelegate* asDelegate = queue.get();
    EXPECT_TRUE(m[0]->hasDelegate(asDelegate));
    queue.reset();
    EXPECT_FALSE(m[0]->hasDelegate(asDelegate));
    EXPECT_TRUE(m[0]->delegates().empty());
}

}  // namespace
