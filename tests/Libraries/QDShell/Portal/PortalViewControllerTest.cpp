// The portal against the loopback server playing the main web host: which documents are
// applied (switches, stamp, content) and kept in the URL cache, the failover to the built-in
// document, the automatic and foreground reloads, the notice, and the portal's actions.
#include <gtest/gtest.h>

#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoriesViewController.h"
#include "Libraries/QDShell/Portal/QDXHomeViewController.h"
#include "Libraries/QDShell/Portal/QDXPortalConfiguration.h"
#include "Libraries/QDShell/Portal/QDXPortalModel.h"
#include "Libraries/QDShell/Portal/QDXPortalViewController.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDShell/QDXNavigator.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDToolbarNoticeView.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/UIApplication.h"
#include "PortalTestSupport.h"

namespace {

// The stamp the built-in document is expected to carry. After a first launch, the stored
// home-container timestamp and the model's timestampString both equal it. A served document with
// this same stamp is treated as nothing new.
constexpr const char* kBuiltInStamp = "20120101000000";

// A configuration document; an empty page URL leaves the member out.
std::string portalDocument(const std::string& stamp, bool cart, const std::string& pageURL = "",
                           const std::string& alert = "", const std::string& alertEnd = "", bool coinwell = false,
                           bool mallDetail = false, bool otherDetail = false) {
    // The four switches and the stamp are always present. CDetailH5Enabled is written as the
    // number 1 or 0 rather than a boolean, so that switch reaches the reader as a number.
    Value document = Value::dictionary({{"coinwellSecurityEnabled", Value(coinwell)},
                                        {"BDetailH5Enabled", Value(mallDetail)},
                                        {"CDetailH5Enabled", Value(otherDetail ? 1 : 0)},
                                        {"cartH5Enabled", Value(cart)},
                                        {"timestampString", Value(stamp)}});
    // Each optional member is added only for non-empty text. So portalDocument(stamp, cart) has no
    // portalPageURL, no systemAlert and no alert end.
    if (!pageURL.empty()) document.setObjectForKey(Value(pageURL), "portalPageURL");
    if (!alert.empty()) document.setObjectForKey(Value(alert), "systemAlert");
    if (!alertEnd.empty()) document.setObjectForKey(Value(alertEnd), "systemAlertEndDatetimeString");
    // Tests compare the URL cache byte-for-byte against this exact text. So a served document is
    // expected to be cached as it was served.
    return JSON::write(document);
}

// The local time of a 14-digit text in the pinned zone.
double portalSeconds(const std::string& text) {
    // The formatter uses its default time zone, so the seconds depend on the zone the suite runs
    // in.
    NSDateFormatter reader;
    reader.setDateFormat("yyyyMMddHHmmss");
    // The result is dereferenced without a check, so callers pass only well-formed 14-digit texts
    // such as kBuiltInStamp.
    return reader.dateFromString(text)->timeIntervalSince1970;
}

std::string portalScreenURL(const std::string& name) {
    // The properties are the JSON object {"name": name}, query-encoded. For example,
    // portalScreenURL("later") names a PortalTestScreen whose name member the tests then read back
    // as "later".
    return "controller://PortalTestScreen?_obj_properties=" + QueryString::stringForHttpRequest(R"({"name":")" + name + R"("})");
}

// Hears the portal model's failures, and what the URL cache held for the document then.
class PortalFailureRecorder : public ModelDelegate {
public:
    // Both cache and url must be set before the recorder is added as a delegate, because the
    // failure callback dereferences cache.
    std::shared_ptr<URLCache> cache;
    std::string url;
    std::vector<std::pair<std::string, std::string>> failures;  // domain, what the cache held then
    // The cache is read inside the callback, so the record shows what it held at the moment of
    // failure, before any later refresh. An absent entry is recorded as an empty string.
    void modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& error) override {
        auto data = cache->dataForURL(url);
        failures.emplace_back(error->domain(), data ? std::string(data->begin(), data->end()) : std::string());
    }
};

// The fixture members main, window, cache, server, clock, the answer recorders and
// advance/runUntil come from PortalTest.
class PortalViewControllerTest : public PortalTest {
protected:
    // The portal is also held by main->portal. Both references are dropped together in TearDown
    // and startAfresh.
    std::shared_ptr<QDXPortalViewController> portal;
    std::shared_ptr<NSObject> cartObserver;
    // Counts every cart-switch change notification from any sender. Tests zero it just before the
    // step whose notices they want to count.
    int cartNotes = 0;

    void SetUp() override {
        PortalTest::SetUp();
        // The block captures this. It must therefore be removed before the fixture goes away,
        // which TearDown does first.
        cartObserver = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            QDPrefsHelper::kCartH5EnabledChangedNotification, Value(), [this](auto&) { ++cartNotes; });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(cartObserver);
        portal.reset();
        main->portal.reset();
        PortalTest::TearDown();
    }

    // The portal made by name, shown as the main screen's content in the window.
    void launch() {
        // The portal is created through the runtime by class name with the "init" initializer. The
        // cast and assertion check that the name resolves to the portal class.
        portal = std::dynamic_pointer_cast<QDXPortalViewController>(
            NSObjectCreateByNameWithInitializer("QDXPortalViewController", "init", {}, UIViewController::staticClass()));
        ASSERT_TRUE(portal);
        // main->portal is set before the portal becomes toolbar content, so main already knows it
        // when it is shown.
        main->portal = portal;
        main->toolbar->setContentViewControllerWithTransitionStyle(portal, 0);
        window->setRootViewController(main);
        window->layoutIfNeeded();
        // A short advance lets the first display and its queued work run. No network request
        // happens yet: the first document comes from the cache or the built-in one.
        advance(0.01);
    }
    // Starts again as on a fresh installation: no portal, nothing cached or stored.
    void startAfresh() {
        // The window and toolbar let the portal go, and the run loop settles, before the
        // references are dropped.
        window->setRootViewController(nullptr);
        main->toolbar->setContentViewControllerWithTransitionStyle(nullptr, 0);
        advance(0.01);
        portal.reset();
        main->portal.reset();
        // Dropping the cached document makes the next launch seed the built-in document again.
        cache->removeURL(QDXPortalViewController::portalConfigurationURL(), true);
        // Clears queued answers and request counts on all three answer recorders.
        for (auto& answers : {portalAnswers, homeAnswers, featuredAnswers}) answers->reset();
        QDPrefsHelper::setCoinwellSecurityEnabled(false);
        QDPrefsHelper::setBDetailH5Enabled(false);
        QDPrefsHelper::setCDetailH5Enabled(false);
        QDPrefsHelper::setCartH5Enabled(false);
        // Zero dates, as a fresh home reads them, so any document stamp counts as newer.
        QDPrefsHelper::setHomeContainerTimestamp(Date{0});
        QDPrefsHelper::setSystemAlertReadDatetime(Date{0});
        main->toolbar->closeNotice();
        // Zeroed last, because setCartH5Enabled(false) above posts a notification when it changes
        // the switch.
        cartNotes = 0;
    }
    // The portal's view is let go and made again, as after a memory warning.
    void reloadView() {
        // The portal is first replaced on screen, so its view is detached before being dropped.
        // Putting the portal back then loads a fresh view and runs the view-load path again.
        main->toolbar->setContentViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), 0);
        advance(0.01);
        portal->setView(nullptr);
        portal->viewDidUnload();
        main->toolbar->setContentViewControllerWithTransitionStyle(portal, 0);
        advance(0.01);
    }
    // Never forces the view to load; an unloaded view counts as no error view.
    bool showsErrorView() { return portal->isViewLoaded() && portalHoldsErrorView(portal->view()); }
    // The built-in document's text as the server holds it, compared byte-for-byte with the cache.
    std::string builtInDocument() { return repositoryResourceForServer("portal_configuration.json"); }
    // The order is coinwell, BDetailH5, CDetailH5, cart. The switches vectors in the Case tables
    // use this same order.
    static std::vector<bool> storedSwitches() {
        return {QDPrefsHelper::coinwellSecurityEnabled(), QDPrefsHelper::isBDetailH5Enabled(),
                QDPrefsHelper::isCDetailH5Enabled(), QDPrefsHelper::isCartH5Enabled()};
    }
};

TEST_F(PortalViewControllerTest, AFirstLaunchOfflineAppliesTheBuiltInDocumentAndTriesTheNetworkOnce) {
    // Two switches are stored on, so applying the built-in document (all off) must write them off.
    QDPrefsHelper::setCoinwellSecurityEnabled(true);
    QDPrefsHelper::setCartH5Enabled(true);
    cartNotes = 0;
    launch();

    EXPECT_EQ(storedSwitches(), (std::vector<bool>{false, false, false, false}));
    // Exactly one notice, for the cart switch going from on to off; coinwell sends none.
    EXPECT_EQ(cartNotes, 1);
    EXPECT_EQ(QDPrefsHelper::homeContainerTimestamp().timeIntervalSince1970, portalSeconds(kBuiltInStamp));
    EXPECT_EQ(cachedText(QDXPortalViewController::portalConfigurationURL()), builtInDocument());
    EXPECT_EQ(portal->portalModel()->portalConfiguration()->timestampString, kBuiltInStamp);

    // The content: the featured categories page as master, the home page in a stack as detail.
    auto split = std::dynamic_pointer_cast<QDSplitViewController>(portal->contentViewController());
    ASSERT_TRUE(split);
    EXPECT_EQ(split->view()->superview(), portal->view());
    auto master = std::dynamic_pointer_cast<QDNavigationController>(split->masterViewController());
    ASSERT_TRUE(master);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXFeaturedCategoriesViewController>(master->viewControllers()[0]));
    auto detail = std::dynamic_pointer_cast<QDNavigationController>(split->detailViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXHomeViewController>(detail->viewControllers()[0]));
    EXPECT_EQ(portal->homeContainerController(), detail);
    EXPECT_FALSE(showsErrorView());
    EXPECT_EQ(portalAnswers->requests(), 0) << "the first document comes from the cache";

    // Offline for a minute: one network attempt 3 s after the first display, no more.
    for (int second = 0; second < 60; ++second) advance(1);
    EXPECT_EQ(portalAnswers->requests(), 1);
    EXPECT_FALSE(showsErrorView());
    EXPECT_EQ(portal->contentViewController(), split);
    EXPECT_EQ(cachedText(QDXPortalViewController::portalConfigurationURL()), builtInDocument());

    auto homePage = std::dynamic_pointer_cast<QDXHomeViewController>(detail->viewControllers()[0]);
    // Waits until the home page has its table and its model is idle, so the screenshot shows the
    // loaded page.
    ASSERT_TRUE(runUntil([&] { return homePage->pageTable() && !homePage->pageModel()->isLoading(); }));
    advance(0.01);
    RenderedView shot(*window);
    shot.save("PortalViewControllerTest_offline");
}

TEST_F(PortalViewControllerTest, NetworkDocumentsAreAppliedByTheirStamps) {
    struct Case {
        const char* name;
        std::string document;
        std::vector<bool> switches;
        int cartNotes;
        bool contentRebuilt;
        const char* stamp;
        bool cacheKeepsBuiltIn;
    };
    // Taken from the built-in document, so "later stamp, same page" points at the page already
    // shown.
    const std::string samePage = test_support::json(builtInDocument())["portalPageURL"].stringValue();
    // Worked cases. "Same stamp" changes nothing and leaves the cache with the built-in text,
    // though every switch differs. "Later stamp, same page" applies the switches (one cart notice)
    // and keeps the content. "Later stamp, another page" also rebuilds the content as the "later"
    // screen. "Earlier stamp" applies nothing and keeps the built-in stamp, yet the cache still
    // takes the served document.
    const Case cases[] = {
        {"same stamp", portalDocument(kBuiltInStamp, true, portalScreenURL("other"), "", "", true), {false, false, false, false},
         0, false, kBuiltInStamp, true},
        {"later stamp, same page", portalDocument("20130101000000", true, samePage, "", "", true, true, false),
         {true, true, false, true}, 1, false, "20130101000000", false},
        {"later stamp, another page", portalDocument("20130101000000", false, portalScreenURL("later"), "", "", false, false, true),
         {false, false, true, false}, 0, true, "20130101000000", false},
        {"earlier stamp", portalDocument("20110101000000", true, portalScreenURL("earlier")), {false, false, false, false},
         0, false, kBuiltInStamp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts fresh, so the built-in document is what the served one is compared
        // with.
        startAfresh();
        launch();
        auto content = portal->contentViewController();
        ASSERT_TRUE(content);
        // Zeroed after launch, so only the served document's effect is counted.
        cartNotes = 0;
        portalAnswers->answer(c.document);
        // Three seconds reach the automatic reload, which takes the queued answer.
        advance(3);
        EXPECT_EQ(portalAnswers->requests(), 1);
        EXPECT_EQ(storedSwitches(), c.switches);
        EXPECT_EQ(cartNotes, c.cartNotes);
        EXPECT_EQ(QDPrefsHelper::homeContainerTimestamp().timeIntervalSince1970, portalSeconds(c.stamp));
        EXPECT_EQ(portal->contentViewController() != content, c.contentRebuilt);
        if (c.contentRebuilt) {
            auto screen = std::dynamic_pointer_cast<PortalTestScreen>(portal->contentViewController());
            ASSERT_TRUE(screen);
            EXPECT_EQ(screen->name, "later");
            // The old content's view must no longer be attached anywhere.
            EXPECT_FALSE(content->isViewLoaded() && content->view()->superview()) << "the old content is gone";
        }
        const std::string cached = cachedText(QDXPortalViewController::portalConfigurationURL());
        EXPECT_EQ(cached, c.cacheKeepsBuiltIn ? builtInDocument() : c.document);
    }
}

TEST_F(PortalViewControllerTest, AnEarlierDocumentWaitsForTheNextViewLoad) {
    launch();
    // The earlier stamp keeps this document from being applied now, although it gets cached.
    const std::string earlier = portalDocument("20110101000000", true, portalScreenURL("earlier"));
    portalAnswers->answer(earlier);
    advance(3);
    EXPECT_FALSE(QDPrefsHelper::isCartH5Enabled());
    auto content = portal->contentViewController();

    // A view reload marks the next arriving document to be applied whatever its stamp.
    reloadView();
    EXPECT_FALSE(QDPrefsHelper::isCartH5Enabled()) << "the view load itself loads nothing";
    // Coming to the foreground starts an immediate reload; the earlier-stamped document is then
    // applied as the first one after the view load.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(UIApplicationWillEnterForegroundNotification, Value());
    advance(0.01);
    EXPECT_EQ(portalAnswers->requests(), 2);
    EXPECT_TRUE(QDPrefsHelper::isCartH5Enabled()) << "the first document after a view load is applied";
    EXPECT_EQ(QDPrefsHelper::homeContainerTimestamp().timeIntervalSince1970, portalSeconds("20110101000000"));
    auto screen = std::dynamic_pointer_cast<PortalTestScreen>(portal->contentViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->name, "earlier");
    EXPECT_EQ(screen->view()->superview(), portal->view());
}

TEST_F(PortalViewControllerTest, AnAnswerThatIsNotJSONFallsBackToTheBuiltInDocument) {
    launch();
    auto recorder = std::make_shared<PortalFailureRecorder>();
    recorder->cache = cache;
    recorder->url = QDXPortalViewController::portalConfigurationURL();
    // The recorder is registered before the bad answer, so it sees the one failure.
    portal->portalModel()->addDelegate(recorder);
    auto content = portal->contentViewController();

    // The answer is HTML, not JSON, so parsing fails with the configuration error domain.
    portalAnswers->answer("<html>维护中</html>");
    advance(3);
    ASSERT_EQ(recorder->failures.size(), 1u);
    EXPECT_EQ(recorder->failures[0].first, "QDXPortalConfigurationError");
    EXPECT_EQ(recorder->failures[0].second, builtInDocument())
        << "the bad answer left the cache and the screen seeded the built-in document";
    // Gives the failover's refresh time to run. Afterwards the cache and content are unchanged,
    // the model reports loaded, there is no error view, and there is neither a second failure nor
    // another request.
    advance(0.05);
    EXPECT_EQ(cachedText(QDXPortalViewController::portalConfigurationURL()), builtInDocument());
    EXPECT_TRUE(portal->portalModel()->isLoaded());
    EXPECT_FALSE(showsErrorView());
    EXPECT_EQ(portal->contentViewController(), content);
    EXPECT_EQ(recorder->failures.size(), 1u);
    EXPECT_EQ(portalAnswers->requests(), 1);
}

// A newer document whose portal page resolves to no screen (a damaged or missing page URL)
// would blank the first screen: it is not applied, the portal keeps showing what it showed,
// the cache keeps the document it had, and its stamp does not keep the next good document out.
TEST_F(PortalViewControllerTest, ANewerDocumentWhosePageShowsNothingLeavesTheContentAndTheKeptDocument) {
    // Later than both kept stamps used below, so only the page URL can keep these documents out.
    const std::string later = "20130101000000";
    // Starts from a valid document and replaces portalPageURL with the given value. A nil Value
    // removes the member instead.
    auto withPage = [&](const Value& page) {
        Value document = test_support::json(portalDocument(later, true, portalScreenURL("damaged"), "", "", true));
        if (page.isNil()) document.removeObjectForKey("portalPageURL");
        else document.setObjectForKey(page, "portalPageURL");
        return JSON::write(document);
    };
    Value deep = Value(portalScreenURL("deep"));
    // The page URL wrapped in 400 nested one-element lists.
    for (int i = 0; i < 400; ++i) deep = Value::array({deep});
    struct Case {
        const char* name;
        std::string document;
    };
    const Case cases[] = {
        {"no page URL", withPage(Value())},
        {"a number", withPage(Value(int64_t(7)))},
        {"a megabyte of text", withPage(Value(std::string(size_t(1) << 20, 'x')))},
        {"nested lists", withPage(deep)},
        {"an unknown screen", withPage(Value("controller://NoSuchPortalScreen"))},
    };
    // Each damaged case runs twice. It runs over the built-in document, and over a served document
    // stamped 20120601000000, which is later than the built-in stamp and earlier than the damaged
    // one.
    for (bool shownBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (shownBefore ? ", after a served document" : ", over the built-in one"));
            startAfresh();
            launch();
            // The network reload 3 s after the first display answers the built-in document
            // again, or a newer one.
            std::string kept = builtInDocument(), keptStamp = kBuiltInStamp;
            if (shownBefore) {
                keptStamp = "20120601000000";
                // Cart off and its own screen, so keeping it can be told apart from the built-in
                // document.
                kept = portalDocument(keptStamp, false, portalScreenURL("served"));
            }
            portalAnswers->answer(kept);
            advance(3);
            ASSERT_EQ(portalAnswers->requests(), 1);
            ASSERT_EQ(cachedText(QDXPortalViewController::portalConfigurationURL()), kept);
            auto content = portal->contentViewController();
            ASSERT_TRUE(content && content->view()->superview() == portal->view());
            // A snapshot of the kept document's switches, which the damaged document must not
            // change.
            const auto switches = storedSwitches();

            portalAnswers->answer(c.document);
            NSNotificationCenter::defaultCenter()->postNotificationNameObject(UIApplicationWillEnterForegroundNotification,
                                                                              Value());
            // The foreground starts the load. The extra 3 s also cover the automatic reload timer.
            advance(3);
            advance(0.05);  // the failover's refresh
            EXPECT_EQ(portal->contentViewController(), content);
            EXPECT_EQ(content->view()->superview(), portal->view()) << "the first screen still shows its content";
            EXPECT_FALSE(showsErrorView());
            EXPECT_EQ(storedSwitches(), switches);
            // The damaged document's later stamp is not stored. That is what lets the mended
            // document under the same stamp be applied below.
            EXPECT_EQ(QDPrefsHelper::homeContainerTimestamp().timeIntervalSince1970, portalSeconds(keptStamp));
            EXPECT_EQ(cachedText(QDXPortalViewController::portalConfigurationURL()), kept);
            ASSERT_TRUE(portal->portalModel()->portalConfiguration());
            EXPECT_EQ(portal->portalModel()->portalConfiguration()->timestampString, keptStamp);

            // The server mends the document under the same stamp: the next load applies it.
            portalAnswers->answer(portalDocument(later, true, portalScreenURL("mended"), "", "", true));
            NSNotificationCenter::defaultCenter()->postNotificationNameObject(UIApplicationWillEnterForegroundNotification,
                                                                              Value());
            advance(0.05);
            auto mended = std::dynamic_pointer_cast<PortalTestScreen>(portal->contentViewController());
            ASSERT_TRUE(mended);
            EXPECT_EQ(mended->name, "mended");
            // The mended document turns the cart on, showing its switches were applied too.
            EXPECT_TRUE(QDPrefsHelper::isCartH5Enabled());
        }
    }
}

TEST_F(PortalViewControllerTest, ReturningToTheForegroundReloadsOnlyAfterALoadEnded) {
    launch();
    // The gate holds the served answer until it is opened, keeping the first load running.
    auto gate = std::make_shared<TestGate>();
    // Replaces the portal route. Each request is counted, then answered with a built-in-stamped
    // document once the gate opens.
    server.route(kPortalPath, [gate, answers = portalAnswers](const TestHTTPRequest&) {
        answers->respond();
        return TestHTTPResponse::text(portalDocument(kBuiltInStamp, false)).waitFor(gate);
    });
    auto foreground = [] {
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(UIApplicationWillEnterForegroundNotification,
                                                                          Value());
    };
    // Moves the clock so the 3 s automatic reload comes due.
    clock->advance(3);  // the automatic reload starts and waits at the gate
    ASSERT_TRUE(runUntil([&] { return portalAnswers->requests() == 1; }));
    EXPECT_TRUE(portal->portalModel()->isLoading());
    // Arrives while the load waits at the gate, so it must start nothing.
    foreground();
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !portal->portalModel()->isLoading(); }));
    EXPECT_EQ(portalAnswers->requests(), 1) << "no second load while one runs";

    // The load has ended, so this foreground starts the second request.
    foreground();
    ASSERT_TRUE(runUntil([&] { return portalAnswers->requests() == 2 && !portal->portalModel()->isLoading(); }));
    // A short settle with no third request.
    advance(0.01);
    EXPECT_EQ(portalAnswers->requests(), 2);
}

TEST_F(PortalViewControllerTest, TheNoticeShowsWhileItsEndIsAheadAndLaterThanTheLastClosed) {
    const double now = NSDateNow().timeIntervalSince1970;
    NSDateFormatter writer;
    writer.setDateFormat("yyyyMMddHHmmss");
    // Texts relative to now: past is an hour ago, ahead is a day on, later is two days on.
    const std::string past = writer.stringFromDate(Date{now - 3600});
    const std::string ahead = writer.stringFromDate(Date{now + 86400});
    const std::string later = writer.stringFromDate(Date{now + 2 * 86400});
    struct Case {
        const char* name;
        std::string end;
        std::string lastClosed;  // "" never closed
        bool shown;
    };
    const Case cases[] = {
        {"end passed", past, "", false},
        {"end ahead", ahead, "", true},
        {"end equals the last closed", ahead, ahead, false},
        {"end later than the last closed", later, ahead, true},
        {"end unreadable", "2099-12-31", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        // A stored read datetime stands for a notice last closed with that end.
        if (!c.lastClosed.empty()) QDPrefsHelper::setSystemAlertReadDatetime(Date{portalSeconds(c.lastClosed)});
        const std::string document = portalDocument("20130101000000", false, portalScreenURL("home"), "今晚系统维护", c.end);
        // Seeded straight into the cache, so launch applies this document, notice included, before
        // any network load.
        cache->storeDataForURL(Bytes(document.begin(), document.end()), QDXPortalViewController::portalConfigurationURL());
        launch();
        auto notice = main->toolbar->noticeView();
        // Shown means the notice view exists and is attached.
        const bool shown = notice && notice->superview();
        EXPECT_EQ(shown, c.shown);
        if (!shown) continue;
        RenderedView shot(*window);
        shot.save("PortalViewControllerTest_notice");
        main->toolbar->closeNotice();
        // Closing stores the notice's end as the read datetime. That is why "end equals the last
        // closed" stays hidden.
        EXPECT_EQ(QDPrefsHelper::systemAlertReadDatetime().timeIntervalSince1970, portalSeconds(c.end));
        reloadView();
        EXPECT_FALSE(notice->superview()) << "a closed notice is not shown again";
    }
}

TEST_F(PortalViewControllerTest, HomeResetsTheSplitAndClearsTheCategory) {
    // Queued before launch so the featured page loads its categories on first display.
    featuredAnswers->answer(repositoryResourceForServer("featured_categories.json"));
    launch();
    auto split = std::dynamic_pointer_cast<QDSplitViewController>(portal->contentViewController());
    ASSERT_TRUE(split);
    auto home = std::dynamic_pointer_cast<QDNavigationController>(portal->homeContainerController());
    ASSERT_TRUE(home);
    auto master = std::dynamic_pointer_cast<QDNavigationController>(split->masterViewController());
    auto featured = std::dynamic_pointer_cast<QDXFeaturedCategoriesViewController>(master->viewControllers()[0]);
    ASSERT_TRUE(featured);
    // Waits for the featured page to finish loading before scripting it.
    ASSERT_TRUE(runUntil([&] { return featured->pageTable() && !featured->pageModel()->isLoading(); }));
    advance(0.1);

    // A script for "_portal" reaches the featured categories page.
    QDUINavigator::setNavigator(std::make_shared<QDXNavigator>());
    // A script action naming the selector changeToCategory: with the argument "1".
    auto script = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(
        R"(script:{"selector":"changeToCategory:","arguments":["1"]})", std::string("_portal"), 0, nullptr);
    EXPECT_TRUE(QDUINavigator::navigator()->openURLAction(script));
    advance(0.5);
    EXPECT_EQ(featured->currentSelectedCategoryId(), "1");
    // Selecting a category replaces the home container as the split's detail.
    EXPECT_NE(split->detailViewController(), home) << "the category's stack shows";

    // Home while another stack shows: the home container comes back, nothing selected.
    portal->resetPortal();
    advance(0.5);
    EXPECT_EQ(split->detailViewController(), home);
    EXPECT_EQ(featured->currentSelectedCategoryId(), std::nullopt);

    // Home while the home container shows a pushed page: popped to its root with a fade.
    home->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), 0);
    advance(0.5);
    auto watch = std::make_shared<TransitionStyleRecorder>();
    home->setDelegate(watch);
    // Sent by selector with true, as a script would, to pop the home stack to its root.
    portal->performSelectorWithObject("resetPortalAnimated:", Value(true));
    advance(1);
    EXPECT_EQ(home->viewControllers().size(), 1u);
    // Exactly one transition, a fade, recorded by the delegate during the pop.
    EXPECT_EQ(watch->styles, (std::vector<QDTransitionStyle>{QDTransitionStyleFade}));
    // The delegate is cleared so the recorder is not left on the home stack.
    home->setDelegate(nullptr);
}

TEST_F(PortalViewControllerTest, TheRechargeCenterOpensOnlyUnderTheMainScreen) {
    // Made plainly by name as well; scripts find their three selectors.
    auto plain = NSObjectCreateByName("QDXPortalViewController", UIViewController::staticClass());
    ASSERT_TRUE(std::dynamic_pointer_cast<QDXPortalViewController>(plain));
    for (const char* selector : {"changeToCategory:", "resetPortal", "goToRechargeCenter"})
        EXPECT_TRUE(plain->respondsToSelector(selector)) << selector;

    launch();
    portal->goToRechargeCenter();
    // One request with the value 12, recorded on main.
    EXPECT_EQ(main->chargeTypes, (std::vector<int64_t>{12}));

    // With the portal itself as the window's root, no main screen sits above it.
    window->setRootViewController(portal);
    portal->performSelector("goToRechargeCenter");
    EXPECT_EQ(main->chargeTypes, (std::vector<int64_t>{12})) << "another root asks nothing";
}

TEST_F(PortalViewControllerTest, ConfigurationsReadTheirDatesAsLocalTimes) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // Only the first text is readable; the table gives its expected seconds. Empty, dashed,
    // 15-digit and month-13 texts all read as no date.
    const Case cases[] = {{"20130501083000", 1367368200}, {"", std::nullopt}, {"2013-05-01", std::nullopt},
                          {"201305010830001", std::nullopt}, {"20131301000000", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same text feeds both date members. An unknown key and a cart value of the number 2
        // are added to check tolerant reading.
        auto configuration = QDXPortalConfiguration::configurationWithDictionary(
            test_support::json(R"({"timestampString": ")" + std::string(c.text) + R"(", "systemAlertEndDatetimeString": ")" +
                               c.text + R"(", "unknown": 1, "cartH5Enabled": 2})"));
        auto stamp = configuration->timestamp();
        EXPECT_EQ(stamp.has_value(), c.seconds.has_value());
        if (stamp && c.seconds) EXPECT_EQ(stamp->timeIntervalSince1970, *c.seconds);
        EXPECT_EQ(configuration->systemAlertEndDatetime().has_value(), c.seconds.has_value());
        EXPECT_TRUE(configuration->cartH5Enabled) << "a non-zero number is on";
        // No portalPageURL member leaves the page URL empty.
        EXPECT_FALSE(configuration->portalPageURL);
    }
}

}  // namespace
