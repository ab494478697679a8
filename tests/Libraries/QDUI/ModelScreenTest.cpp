// The base model screen: the error mapping and its button, logging in again through
// the login gate, the overlay, action-model forwarding, the navigation bar, and the
// local-cache failover against a loopback server and the URL cache in virtual time.
#include <atomic>
#include <filesystem>
#include <fstream>

#include "Libraries/QDSDK/Classes/QDActionModel.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "Libraries/QDSDK/Classes/QDURLRequestModel.h"
#include "Libraries/QDUI/Controllers/QDModelViewController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "ScreenTestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// A model screen over a model the test drives, with four action selectors that log.
class ModelScreenTestScreen : public QDModelViewController {
    QD_CLASS(ModelScreenTestScreen, QDModelViewController)
public:
    // Each screen drives its own scripted model: tests call fail or finish on it and read loads()
    // and policies to see reloads.
    std::shared_ptr<ScreenTestModel> scripted = std::make_shared<ScreenTestModel>();
    bool loadingAllowed = true;
    // Records, in order, which registered selector the action models ran.
    std::vector<std::string> actions;

    void createModel() override { setModel(scripted); }
    bool canShowLoading() override { return loadingAllowed; }
    void actionStarted() { actions.push_back("started"); }
    void actionFinished() { actions.push_back("finished"); }
    void actionFailed() { actions.push_back("failed"); }
    void actionCanceled() { actions.push_back("canceled"); }
};

std::shared_ptr<ModelDelegate> modelScreenAsDelegate(const std::shared_ptr<QDModelViewController>& screen) {
    // The aliasing constructor shares ownership with the screen but points at its ModelDelegate
    // base. A model holding it keeps the screen alive exactly as the screen pointer would.
    return std::shared_ptr<ModelDelegate>(screen, static_cast<ModelDelegate*>(screen.get()));
}

class ModelScreenTest : public QDUIScreenTest {
protected:
    std::shared_ptr<ModelScreenTestScreen> shownScreen() {
        auto screen = std::make_shared<ModelScreenTestScreen>();
        show(screen);
        return screen;
    }
    // The overlay lies on the screen's view.
    static bool overlayShown(QDModelViewController& screen) {
        // The overlay counts as shown only while its superview is the screen's own view, not
        // merely while it exists.
        return screen.overlayView()->superview() == screen.view();
    }
    template <class V>
    static std::shared_ptr<V> inOverlay(QDModelViewController& screen) {
        // Looks only at direct subviews and returns the first of type V, or null if there is none.
        for (const auto& v : screen.overlayView()->subviews())
            if (auto found = std::dynamic_pointer_cast<V>(v)) return found;
        return nullptr;
    }
};

}  // namespace

// Registers the four methods under these string names, so the selector strings set on action
// models can find them. A name that is not registered, such as actionNobodyHas, runs nothing.
QD_REGISTER_CLASS(ModelScreenTestScreen, b) {
    b.selector("actionStarted", &ModelScreenTestScreen::actionStarted);
    b.selector("actionFinished", &ModelScreenTestScreen::actionFinished);
    b.selector("actionFailed", &ModelScreenTestScreen::actionFailed);
    b.selector("actionCanceled", &ModelScreenTestScreen::actionCanceled);
}

// ----- error mapping

TEST_F(ModelScreenTest, ErrorsMapToPictureTextsButtonAndAction) {
    // Session-type errors use the crying picture and everything else uses the common error
    // picture.
    const std::string cry = "bundle://image_cry.png", common = "bundle://common_error.png";
    struct Case {
        const char* what;
        std::shared_ptr<NSError> error;
        ScreenTestErrorLook look;
        std::string action;
    } cases[] = {
        {"sid invalid", serviceError("ERR_SID_INVALID", "m", "s"),
         {cry, "状态异常", "您的登录状态存在异常，点击按钮重新刷新", "重新加载"}, "reload"},
        {"27", serviceError("27", "m", "会话过期"), {cry, "状态异常", "会话过期", "重新加载"}, "reload"},
        {"auth reject", serviceError("ERRCODE_AUTH_REJECT", "m", "s"),
         {cry, "状态异常", "您的登录状态存在异常，点击按钮重新登录", "重新登录"}, "gotoLogin"},
        {"26", serviceError("26", "m", "请重新登录"), {cry, "状态异常", "请重新登录", "重新登录"}, "gotoLogin"},
        {"transport", transportError(), {common, "加载失败", "请检查您的网络是否连接", "重新加载"}, "reload"},
        {"other answer", serviceError("ITEM_GONE", "宝贝不存在", "已下架"), {common, "宝贝不存在", "已下架", "重新加载"}, "reload"},
        {"not a response", plainError(), {common, "加载失败", "请检查您的网络是否连接", "重新加载"}, "reload"},
    };
    // ERR_SID_INVALID and 27 reload; ERRCODE_AUTH_REJECT and 26 log in again. The 27 and 26 cases
    // take their subtitle from the error's last argument, while the other two session cases show
    // fixed texts. Other service errors show their own title and subtitle, and transport or plain
    // errors get the network text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case logs in again, because the login-again cases clear the session.
        logIn();
        auto screen = shownScreen();
        ASSERT_EQ(screen->scripted->loads(), 1u);
        screen->scripted->fail(c.error);
        // Layout runs before the tap so that the button has a frame to hit.
        window->layoutIfNeeded();
        auto view = inOverlay<QDErrorView>(*screen);
        ASSERT_TRUE(view);
        EXPECT_TRUE(overlayShown(*screen));
        EXPECT_EQ(view, screen->errorView());
        EXPECT_EQ(view->frame(), screen->overlayView()->bounds());
        expectErrorViewLook(*view, c.look);
        ASSERT_TRUE(view->actionButton());

        ASSERT_TRUE(UITouchInjector::tap(view->actionButton()));
        // A reload goes to the network and skips the gate; logging in again asks the gate once and
        // does not load.
        if (c.action == "reload") {
            ASSERT_EQ(screen->scripted->loads(), 2u);
            EXPECT_EQ(screen->scripted->policies.back(), unsigned(URLRequestCachePolicyNetwork));
            EXPECT_TRUE(ScreenTestLoginGate::completions().empty());
        } else {
            EXPECT_EQ(screen->scripted->loads(), 1u);
            EXPECT_EQ(ScreenTestLoginGate::completions().size(), 1u);
        }
        // Resetting the gate empties its completions, so each case counts from zero.
        ScreenTestLoginGate::reset();
    }
}

TEST_F(ModelScreenTest, ALaterDifferentErrorBuildsTheErrorViewAgainAndTheSameErrorKeepsIt) {
    auto screen = shownScreen();
    screen->scripted->fail(transportError());
    auto first = screen->errorView();
    EXPECT_EQ(first->titleLabel()->text(), "加载失败");
    // Asking again without a new error returns the same view.
    EXPECT_EQ(screen->errorView(), first);

    window->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(first->actionButton()));  // reload
    // The reload tap takes the old error view off the overlay, so the next error has to build a
    // new one.
    EXPECT_FALSE(first->superview());
    screen->scripted->fail(serviceError("26", "m", "登录已失效，请重新登录"));
    window->layoutIfNeeded();
    auto second = inOverlay<QDErrorView>(*screen);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // The single subview is the new error view; the old one did not stay behind it.
    EXPECT_EQ(screen->overlayView()->subviews().size(), 1u);
    EXPECT_EQ(second->titleLabel()->text(), "状态异常");
    EXPECT_EQ(second->subtitleLabel()->text(), "登录已失效，请重新登录");
    EXPECT_EQ(second->actionButton()->titleForState(UIControlStateNormal), "重新登录");

    RenderedView shot(*screen->view());
    shot.save("ModelScreenTest_sessionError");
    // The sad face above the title, the button's frame below the subtitle.
    const CGRect picture = second->imageView()->convertRectToView(second->imageView()->bounds(), screen->view().get());
    // More than 200 non-white pixels inside the picture's rectangle show that the picture was
    // actually drawn; the button's rectangle gets the same check with 100.
    EXPECT_GT(shot.countDiffering(picture, {255, 255, 255, 255}), 200);
    const CGRect button = second->actionButton()->convertRectToView(second->actionButton()->bounds(), screen->view().get());
    EXPECT_GT(shot.countDiffering(button, {255, 255, 255, 255}), 100);
}

// ----- logging in again

TEST_F(ModelScreenTest, LoggingInAgainClearsTheSessionAsksTheGateOnceAndReloadsOnSuccessOnly) {
    // "none" leaves the completion uncalled, as if the login were never finished.
    for (const char* answer : {"yes", "no", "none"}) {
        SCOPED_TRACE(answer);
        logIn();
        auto screen = shownScreen();
        screen->scripted->fail(serviceError("26", "m", "s"));
        window->layoutIfNeeded();
        ASSERT_TRUE(UITouchInjector::tap(screen->errorView()->actionButton()));
        // The session is cleared before the gate is asked, and the gate records that it saw a
        // logged-out state.
        EXPECT_FALSE(VOX::isLoggedIn());
        ASSERT_EQ(ScreenTestLoginGate::completions().size(), 1u);
        EXPECT_FALSE(ScreenTestLoginGate::loggedInWhenAsked()[0]);
        EXPECT_EQ(screen->scripted->loads(), 1u);

        if (std::string(answer) == "yes") ScreenTestLoginGate::completions()[0](true);
        if (std::string(answer) == "no") ScreenTestLoginGate::completions()[0](false);
        // The completion's work runs through the run loop, so the loop has to drain before the
        // checks.
        NSRunLoop::mainRunLoop()->runUntilIdle();
        if (std::string(answer) == "yes") {
            ASSERT_EQ(screen->scripted->loads(), 2u);
            EXPECT_EQ(screen->scripted->policies.back(), unsigned(URLRequestCachePolicyNetwork));
            EXPECT_FALSE(inOverlay<QDErrorView>(*screen));
        } else {
            EXPECT_EQ(screen->scripted->loads(), 1u);
            EXPECT_TRUE(inOverlay<QDErrorView>(*screen));
            EXPECT_TRUE(overlayShown(*screen));
        }
        ScreenTestLoginGate::reset();
    }
}

TEST_F(ModelScreenTest, GotoLoginDoesNothingUnlessTheLoginIsInvalid) {
    logIn();
    auto screen = shownScreen();
    screen->scripted->fail(transportError());
    // A transport error is not a login problem, so gotoLogin keeps the session and neither asks
    // the gate nor reloads.
    screen->gotoLogin();
    EXPECT_TRUE(VOX::isLoggedIn());
    EXPECT_TRUE(ScreenTestLoginGate::completions().empty());
    EXPECT_EQ(screen->scripted->loads(), 1u);
    EXPECT_TRUE(inOverlay<QDErrorView>(*screen));
}

TEST_F(ModelScreenTest, WithoutAGateLoggingInAgainOnlyClearsTheSession) {
    ScreenTestLoginGateMissing noGate;
    logIn();
    auto screen = shownScreen();
    // With no gate available, the tap clears the session and stops there: no completion is queued,
    // no load happens and the error view stays.
    screen->scripted->fail(serviceError("ERRCODE_AUTH_REJECT", "m", "s"));
    window->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(screen->errorView()->actionButton()));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_FALSE(VOX::isLoggedIn());
    EXPECT_TRUE(ScreenTestLoginGate::completions().empty());
    EXPECT_EQ(screen->scripted->loads(), 1u);
    EXPECT_TRUE(inOverlay<QDErrorView>(*screen));
}

TEST_F(ModelScreenTest, TheGateDoesNotKeepAClosedScreen) {
    auto screen = shownScreen();
    screen->scripted->fail(serviceError("26", "m", "s"));
    screen->gotoLogin();
    ASSERT_EQ(ScreenTestLoginGate::completions().size(), 1u);
    // The gate holds a completion but must not keep the screen alive. Calling it after the screen
    // is gone must do nothing.
    std::weak_ptr<ModelScreenTestScreen> weak = screen;
    window->setRootViewController(nullptr);
    screen.reset();
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_TRUE(weak.expired());
    ScreenTestLoginGate::completions()[0](true);  // nothing left to reload
}

// ----- overlay

TEST_F(ModelScreenTest, TheOverlayStaysWhileItHoldsTheLoadingLabelOrTheErrorView) {
    // A screen whose model is loading shows the overlay with the grey loading label straight away,
    // at the view's full bounds.
    auto screen = shownScreen();  // loading
    ASSERT_TRUE(overlayShown(*screen));
    auto label = inOverlay<ActivityLabel>(*screen);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "正在加载...");
    EXPECT_EQ(label->style(), ActivityLabelStyleGray);
    EXPECT_EQ(screen->overlayView()->frame(), screen->view()->bounds());

    // The error view is added next to the loading label, which stays. The overlay is taken off
    // only once both are gone.
    screen->showError(true);
    EXPECT_EQ(screen->overlayView()->subviews().size(), 2u);
    screen->showError(false);
    EXPECT_TRUE(overlayShown(*screen));
    EXPECT_EQ(inOverlay<ActivityLabel>(*screen), label);
    screen->showLoading(false);
    EXPECT_TRUE(screen->overlayView()->subviews().empty());
    EXPECT_FALSE(overlayShown(*screen));

    // With loading not allowed, the model still loads but no overlay or label appears.
    auto quiet = std::make_shared<ModelScreenTestScreen>();
    quiet->loadingAllowed = false;
    show(quiet);
    EXPECT_TRUE(quiet->scripted->loading);
    EXPECT_FALSE(overlayShown(*quiet));
    EXPECT_FALSE(inOverlay<ActivityLabel>(*quiet));
}

TEST_F(ModelScreenTest, TheOverlayOfAScreenWithoutAViewIsEmpty) {
    auto screen = std::make_shared<ModelScreenTestScreen>();
    // The overlay exists before the view is loaded, with a zero frame, and asking for it does not
    // load the view.
    EXPECT_EQ(screen->overlayView()->frame(), CGRectZero);
    EXPECT_FALSE(screen->isViewLoaded());
}

// ----- action models

TEST_F(ModelScreenTest, ActionModelCallbacksRunTheScreensSelectorsAndOtherModelsAreIgnored) {
    auto screen = shownScreen();
    // The screen's own load is finished first, so no overlay is left from it for the checks below.
    screen->scripted->finish();

    auto action = std::make_shared<QDActionModel>();
    action->setActionStartSelector("actionStarted");
    action->setActionFinishedSelector("actionFinished");
    action->setActionFailedSelector("actionFailed");
    action->setActionCanceledSelector("actionCanceled");
    action->addDelegate(modelScreenAsDelegate(screen));
    action->didStartLoad();
    action->didFinishLoad();
    action->didFailLoadWithError(plainError());
    action->didCancelLoad();
    EXPECT_EQ(screen->actions, (std::vector<std::string>{"started", "finished", "failed", "canceled"}));
    // An action model's failure runs its selector only. It becomes no model error and shows no
    // overlay.
    EXPECT_FALSE(screen->modelError());
    EXPECT_FALSE(overlayShown(*screen));

    // A selector the screen does not have, and no selector at all: nothing.
    screen->actions.clear();
    action->setActionFinishedSelector("actionNobodyHas");
    action->setActionFailedSelector("");
    action->didFinishLoad();
    action->didFailLoadWithError(plainError());
    EXPECT_TRUE(screen->actions.empty());

    // A model that is neither the screen's own nor an action model.
    auto other = std::make_shared<ScreenTestModel>();
    // Results from any model other than the screen's own are ignored entirely.
    other->addDelegate(modelScreenAsDelegate(screen));
    other->loadMore(URLRequestCachePolicyDefault, false);
    other->fail(plainError());
    EXPECT_FALSE(screen->modelError());
    EXPECT_FALSE(overlayShown(*screen));
    EXPECT_TRUE(screen->actions.empty());

    // A service action model performs its selector on its action delegate itself: once.
    auto service = std::make_shared<QDSDKActionModel>();
    service->setActionFinishedSelector("actionFinished");
    service->setActionDelegate(screen);
    service->addDelegate(modelScreenAsDelegate(screen));
    auto request = std::make_shared<NSObject>();
    service->requestDidStartLoad(request);
    service->requestDidFinishLoad(request);
    EXPECT_EQ(screen->actions, std::vector<std::string>{"finished"});
}

// ----- navigation bar

TEST_F(ModelScreenTest, TheNavigationBarFollowsEachScreensChoiceAsItAppears) {
    auto hiding = std::make_shared<ModelScreenTestScreen>();
    // Each screen's choice is applied as it appears, so pushing a screen that keeps the default
    // brings the bar back.
    hiding->setDefaultHideNavigationBar(true);
    auto navigation = UINavigationController::navigationControllerWithRootViewController(hiding);
    show(navigation);
    EXPECT_TRUE(navigation->isNavigationBarHidden());

    auto showing = std::make_shared<ModelScreenTestScreen>();
    navigation->pushViewControllerAnimated(showing, false);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

// ----- local-cache failover

namespace {

constexpr double kFailoverTestRequestAge = 60;

// Loads the text at its URL through the URL cache.
class FailoverTestModel : public QDURLRequestModel {
public:
    std::string url;
    std::string text;

    // A load that arrives while one is in flight is dropped. The caller's policy and the 60-second
    // expiry go on a request that collects the raw bytes.
    void loadMore(unsigned policy, bool more) override {
        if (isLoading()) return;
        auto request = URLRequest::requestWithURLDelegate(url, requestDelegate());
        request->setCachePolicy(policy);
        request->setCacheExpirationAge(kFailoverTestRequestAge);
        request->setResponse(URLDataResponse::response());
        request->send();
    }
    // The text and the from-cache flag are set before the base finish handler, so whatever that
    // finish triggers already reads the new values.
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override {
        const auto& bytes = std::static_pointer_cast<URLDataResponse>(request->response())->data();
        text.assign(bytes.begin(), bytes.end());
        setLoadedFromCache(request->respondedFromCache());
        QDURLRequestModel::requestDidFinishLoad(request);
    }
};

class FailoverTestScreen : public QDModelViewController {
    QD_CLASS(FailoverTestScreen, QDModelViewController)
public:
    std::shared_ptr<FailoverTestModel> texts = std::make_shared<FailoverTestModel>();
    bool failover = true, cacheFirst = false, autoReload = false;
    double freshAge = 60;
    std::string localPath;
    std::vector<std::string> shown;  // the text of every model shown

    void createModel() override { setModel(texts); }
    bool isFailoverEnabled() override { return failover; }
    bool shouldUseLocalCacheFirst() override { return cacheFirst; }
    bool shouldAutoReloadFromLocalCache() override { return autoReload; }
    std::string targetURL() override { return texts->url; }
    double cacheExpirationAge() override { return freshAge; }
    std::string localDataPath() override { return localPath; }
    // The base runs first; then the text that was shown is recorded.
    void didShowModel(bool firstTime) override {
        QDModelViewController::didShowModel(firstTime);
        shown.push_back(texts->text);
    }
};

class ModelScreenFailoverTest : public QDUIScreenTest {
protected:
    std::string previousResources;
    // The decrement is a post-decrement: with 1, the first request gets 502 and the next gets
    // "live"; with 0, every request is live. 1000 keeps the server down for any test here.
    std::atomic<int> failuresLeft{1000};  // answers 502 while positive, then "live"

    void SetUp() override {
        QDUIScreenTest::SetUp();
        // The previous resources directory is saved so TearDown can restore it. The new one holds
        // home.json with the exact bytes "shipped".
        previousResources = ApplicationEnvironment::resourcesDirectory();
        const std::string dir = home.path() + "/FailoverResources";
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/home.json", std::ios::binary) << "shipped";
        ApplicationEnvironment::setResourcesDirectory(dir);
        server.route("GET", "/home", [this](const TestHTTPRequest&) {
            if (failuresLeft-- > 0) return TestHTTPResponse::text("down", 502);
            return TestHTTPResponse::text("live");
        });
    }
    void TearDown() override {
        ApplicationEnvironment::setResourcesDirectory(previousResources);
        QDUIScreenTest::TearDown();
    }

    std::shared_ptr<FailoverTestScreen> screenForHome() {
        auto screen = std::make_shared<FailoverTestScreen>();
        screen->texts->url = server.url("/home");
        return screen;
    }
    // Every request the loopback server has received is counted; only /home is routed.
    size_t homeRequests() { return server.requests().size(); }
    void storeText(const std::string& text, const std::string& url) { cache->storeDataForURL(Bytes(text.begin(), text.end()), url); }
    std::string cachedText(const std::string& url) {
        auto data = cache->dataForURL(url);
        // Returns an empty string when nothing is cached for the URL.
        return data ? std::string(data->begin(), data->end()) : std::string();
    }
};

}  // namespace

QD_IMPLEMENT_CLASS(FailoverTestScreen)

TEST_F(ModelScreenFailoverTest, AFailedLoadFallsBackToStaleCachedDataWithoutAnErrorView) {
    auto screen = screenForHome();
    storeText("yesterday", screen->texts->url);
    // After 120 s the stored entry is twice the request's 60-second age, so it cannot answer the
    // load on its own and the network is asked.
    advance(2 * kFailoverTestRequestAge);  // too old to answer a load by itself
    show(screen);
    ASSERT_TRUE(runUntil([&] { return !screen->texts->isLoading(); }));
    EXPECT_EQ(homeRequests(), 1u);
    EXPECT_FALSE(screen->overlayView()->superview());
    EXPECT_FALSE(screen->modelError());
    // The failed load leaves no error and no overlay: the model is reset and the cache entry is
    // stamped anew with the current time.
    EXPECT_FALSE(screen->texts->isLoaded());  // reset
    EXPECT_EQ(*cache->timestampForURL(screen->texts->url), Clock::currentTimeIntervalSince1970());  // seeded now

    // A refresh comes between 0.04 and 0.06 s later and is answered from the freshly stamped
    // cache, without a second request.
    advance(0.04);
    EXPECT_TRUE(screen->shown.empty());
    advance(0.02);  // the refresh reads the seeded cache
    EXPECT_EQ(screen->shown, std::vector<std::string>{"yesterday"});
    EXPECT_TRUE(screen->texts->loadedFromCache());
    EXPECT_EQ(homeRequests(), 1u);
    EXPECT_FALSE(screen->overlayView()->superview());
}

TEST_F(ModelScreenFailoverTest, WithNothingCachedTheResourceFileSeedsTheCache) {
    auto screen = screenForHome();
    screen->localPath = "home.json";
    show(screen);
    ASSERT_TRUE(runUntil([&] { return !screen->texts->isLoading(); }));
    // With nothing cached, the resource file's text is stored under the URL, and the refresh shows
    // it without another request.
    EXPECT_EQ(cachedText(screen->texts->url), "shipped");
    EXPECT_FALSE(screen->overlayView()->superview());
    advance(0.06);
    EXPECT_EQ(screen->shown, std::vector<std::string>{"shipped"});
    EXPECT_EQ(homeRequests(), 1u);
}

TEST_F(ModelScreenFailoverTest, AMissingResourceFileSeedsNothingAndTheModelLoadsFromTheNetwork) {
    // The first request gets 502 and the second "live". The missing file seeds nothing, so the
    // refresh has to use the network.
    failuresLeft = 1;
    auto screen = screenForHome();
    screen->localPath = "missing.json";
    show(screen);
    ASSERT_TRUE(runUntil([&] { return !screen->texts->isLoading(); }));
    EXPECT_FALSE(cache->hasDataForURL(screen->texts->url));
    advance(0.06);
    ASSERT_TRUE(runUntil([&] { return !screen->shown.empty(); }));
    EXPECT_EQ(screen->shown, std::vector<std::string>{"live"});
    EXPECT_EQ(homeRequests(), 2u);
}

TEST_F(ModelScreenFailoverTest, WhenTheFallbackLoadFailsTooTheErrorViewShowsAndNothingMoreIsAsked) {
    auto screen = screenForHome();
    show(screen);
    // No cache and no file: the refresh after 0.06 s also meets 502, and only then does the error
    // view show. Five more seconds bring no third request.
    ASSERT_TRUE(runUntil([&] { return !screen->texts->isLoading(); }));
    advance(0.06);
    ASSERT_TRUE(runUntil([&] { return homeRequests() == 2 && !screen->texts->isLoading(); }));
    ASSERT_TRUE(screen->modelError());
    EXPECT_EQ(screen->errorView()->superview(), screen->overlayView());
    EXPECT_EQ(screen->overlayView()->superview(), screen->view());
    advance(5);
    EXPECT_EQ(homeRequests(), 2u);
}

TEST_F(ModelScreenFailoverTest, SeedingLeavesFreshDataAloneAndStoresAgainWhatIsOlder) {
    struct Case {
        const char* what;
        double storedAgo, freshAge;
        bool storedAgain;
    } cases[] = {
        {"fresh", 100, 600, false},
        {"older than the age", 100, 60, true},
        {"age 0", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = screenForHome();
        screen->freshAge = c.freshAge;
        storeText("kept", screen->texts->url);
        const double storedAt = *cache->timestampForURL(screen->texts->url);
        advance(c.storedAgo + 1);
        screen->saveLocalCachedData();
        const double stamp = *cache->timestampForURL(screen->texts->url);
        EXPECT_EQ(stamp, c.storedAgain ? Clock::currentTimeIntervalSince1970() : storedAt);
        EXPECT_EQ(cachedText(screen->texts->url), "kept");
        if (c.freshAge == 0) {  // every call stores it again
            advance(1);
            screen->saveLocalCachedData();
            EXPECT_EQ(*cache->timestampForURL(screen->texts->url), Clock::currentTimeIntervalSince1970());
        }
    }
}

TEST_F(ModelScreenFailoverTest, ALoadFromTheSeededCacheIsFollowedByANetworkReloadThreeSecondsLater) {
    // The server answers "live" from the start. The cache is seeded as the view loads, and the
    // first load is answered from it within show.
    failuresLeft = 0;
    auto screen = screenForHome();
    screen->cacheFirst = true;
    screen->autoReload = true;
    screen->localPath = "home.json";
    show(screen);  // seeded as the view loads, then answered by the cache
    EXPECT_EQ(screen->shown, std::vector<std::string>{"shipped"});
    EXPECT_TRUE(screen->texts->loadedFromCache());
    // The network reload comes after 3 s: there is none at 2.9 s and one by 3.1 s.
    advance(2.9);
    EXPECT_EQ(homeRequests(), 0u);
    advance(0.2);
    ASSERT_TRUE(runUntil([&] { return screen->shown.size() == 2; }));
    EXPECT_EQ(screen->shown.back(), "live");
    EXPECT_FALSE(screen->texts->loadedFromCache());
    // A load answered by the network schedules no further reload.
    advance(4);  // a load from the network schedules nothing
    EXPECT_EQ(homeRequests(), 1u);
    EXPECT_EQ(screen->shown.size(), 2u);
}

TEST_F(ModelScreenFailoverTest, WithFailoverOffAFailedLoadShowsTheErrorView) {
    auto screen = screenForHome();
    // With failover off, neither cacheFirst nor the local file seeds anything, and the failed load
    // shows the error view.
    screen->failover = false;
    screen->cacheFirst = true;
    screen->localPath = "home.json";
    show(screen);
    ASSERT_TRUE(runUntil([&] { return !screen->texts->isLoading(); }));
    EXPECT_FALSE(cache->hasDataForURL(screen->texts->url));
    EXPECT_EQ(screen->errorView()->superview(), screen->overlayView());
    EXPECT_EQ(screen->errorView()->titleLabel()->text(), "加载失败");
}
