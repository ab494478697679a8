// The page view controller on screen with page documents and page data from loopback:
// configuration from "_data_params_", title bars and the refresh button, the overlays for
// loading, failures and pages this version cannot show, reloading, changing the page and
// rotation; and the stand-alone not-supported screen.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>


#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/QDPage.h"
#include "Libraries/QDPageKit/QDPageDataModel.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPageNotSupoortedViewController.h"
#include "Libraries/QDPageKit/QDPageViewController.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "PageModelTestSupport.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"

namespace {

constexpr const char* kPageControllerUpdateURL = "https://apps.example/quenda";

// Fixture for the page view controller. Each test starts with a fresh root view controller, a
// portrait status bar, the update URL above and https as the only openable scheme. TearDown puts
// the orientation back and clears the update URL and the opened URLs, so one test's landscape or
// taps do not reach the next.
class PageViewControllerTest : public PageModelTest {
protected:
    void SetUp() override {
        PageModelTest::SetUp();
        // A new root view controller each time, so no controller from an earlier test is left as
        // the root.
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        QDGlobal::globalObject()->setAppUpdateURL(std::string(kPageControllerUpdateURL));
        // Only https counts as openable, and the opened list starts empty, so openedURLs() later
        // holds exactly what the test's own tap opened.
        URLOpener::setOpenableSchemes(std::vector<std::string>{"https"});
        URLOpener::clearOpenedURLs();
    }
    void TearDown() override {
        // Portrait again, because the rotation test leaves the status bar in landscape-left.
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        QDGlobal::globalObject()->setAppUpdateURL(std::nullopt);
        URLOpener::clearOpenedURLs();
        PageModelTest::TearDown();
    }
    // Makes the controller the window's root, lays it out and drains the main run loop, so layout
    // and anything queued by appearing has run before the test looks.
    void show(const std::shared_ptr<UIViewController>& controller) {
        window->setRootViewController(controller);
        window->layoutIfNeeded();
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    // The overlay counts as shown only while it is a direct subview of the root view. The
    // QDModelViewController:: qualifier calls the base class's overlayView.
    static bool overlayShown(QDPageViewController& controller) {
        return controller.QDModelViewController::overlayView()->superview() == controller.view();
    }
    template <class V>
    static std::shared_ptr<V> inOverlay(QDPageViewController& controller) {
        for (const auto& view : controller.QDModelViewController::overlayView()->subviews())
            if (auto found = std::dynamic_pointer_cast<V>(view)) return found;
        return nullptr;
    }
    // Null both while there is no page model and while the model has no page yet.
    static std::shared_ptr<QDPage> shownPage(QDPageViewController& controller) {
        return controller.pageModel() ? controller.pageModel()->page() : nullptr;
    }
    bool pageShown(QDPageViewController& controller) {
        // A page counts as shown only once the model has also stopped loading. Callers wrap this
        // in ASSERT_TRUE, so a page that never arrives ends the test.
        return runUntil([&] { return shownPage(controller) && !controller.pageModel()->isLoading(); });
    }
    static std::string withDataParams(const std::string& url, const std::string& json) {
        // The JSON's own &, =, ;, ?, /, :, + and # are escaped along with the rest, so none of
        // them can end the "_data_params_" value early or start another query parameter.
        return url + "?_data_params_=" + NSString::stringByAddingPercentEscapes(json, NSUTF8StringEncoding, "&=;?/:+#");
    }
    // A page whose page data comes from "/data"; the page's look comes from the data.
    std::string pageWithData(const std::string& pagePath, const std::string& extra = "") {
        // The page names "/data" as its data URL and takes its whole portrait layout from the
        // data's "page" value through "{$page$}". `extra` is spliced in before the closing brace,
        // so it has to start with a comma.
        serveText(pagePath, R"({"_dataURL": ")" + server.url("/data") + R"(", "_portrait": "{$page$}")" + extra + "}");
        return server.url(pagePath);
    }
    // Page data whose page has a 600×50 title view item. The controller puts that bar at tag 1001,
    // and the refresh button goes inside it.
    static constexpr const char* kTitledPageData = R"({"page": {"QDPageTable": {"_trackCode": "data",
        "_titleViewItem": {"QDViewItem": {"_viewClass": "UIView", "_width": 600, "_height": 50}}}}})";
};

TEST_F(PageViewControllerTest, DataParamsSetTheControllerAndTheRootViewOnly) {
    serveText("/page", R"({"nothing": 1})");
    // Keys without "_" go to the controller and "_" keys go to the root view; the red background
    // shows at y 100. "nope" and "_noSuchViewProperty" name nothing, and the test expects them to
    // be skipped without failing the controller.
    auto controller = QDPageViewController::initWithPageURL(withDataParams(
        server.url("/page"), R"({"defaultTitle": "A", "_backgroundColor": "red", "nope": 1, "_defaultTitle": "B",
                                 "_noSuchViewProperty": 2})"));
    EXPECT_EQ(controller->defaultTitle(), "A");
    EXPECT_TRUE(controller->isStatusStabled());
    // 21600 seconds is the page's expiration age; AFreshCachedPageShowsWithoutTheLoadingOverlay
    // advances the clock one second past it.
    EXPECT_EQ(controller->pageExpirationAge(), 21600);
    EXPECT_FALSE(controller->fullScreenMode());
    show(controller);
    EXPECT_EQ(controller->defaultTitle(), "A") << "a key with \"_\" never reaches the controller";
    auto bar = controller->defaultTitleView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), controller->view());
    // The default title bar spans the full width and is 40 points tall.
    // APageThisVersionCannotShowAsksForANewerVersion expects the overlay to start at that same y
    // of 40.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, controller->view()->bounds().size.width, 40));
    RenderedView shot(*controller->view());
    shot.save("PageViewControllerTest_defaultTitle");
    // (5,5) is the bar's fill, (5,39) is its last row in a darker grey, and (5,100) lies below the
    // bar on the root view's red background.
    EXPECT_TRUE(pixelNear(shot.at(5, 5), {221, 221, 221, 255}));
    EXPECT_TRUE(pixelNear(shot.at(5, 39), {204, 204, 204, 255}));
    EXPECT_TRUE(pixelNear(shot.at(5, 100), {255, 0, 0, 255}));
    const double middle = controller->view()->bounds().size.width / 2;
    // A 60×30 box at the bar's centre must differ from the bar grey in more than 10 pixels, so the
    // title "A" was actually drawn.
    EXPECT_GT(shot.countDiffering(CGRectMake(middle - 30, 5, 60, 30), {221, 221, 221, 255}), 10) << "the title is drawn";
}

TEST_F(PageViewControllerTest, WithoutTitleBarTheOverlayCoversTheRootViewAndPageDataFailuresOfferAReload) {
    pageWithData("/page");
    // The answer count lives in a shared atomic because the route handler keeps its own copy and
    // may run off the main thread.
    auto dataAnswers = std::make_shared<std::atomic<int>>(0);
    server.route("/data", [dataAnswers](const TestHTTPRequest&) {
        ++*dataAnswers;
        return TestHTTPResponse::text("down", 500);
    });
    auto controller = QDPageViewController::initWithPageURL(server.url("/page"));
    show(controller);
    ASSERT_TRUE(runUntil([&] { return inOverlay<QDErrorView>(*controller) != nullptr; }));
    EXPECT_FALSE(controller->defaultTitleView());
    // There is no title view item and no "defaultTitle", so there is no bar and the overlay takes
    // the whole root view.
    EXPECT_EQ(controller->QDModelViewController::overlayView()->frame(), controller->view()->bounds());
    auto error = inOverlay<QDErrorView>(*controller);
    EXPECT_EQ(error->titleLabel()->text(), "加载失败");
    EXPECT_EQ(error->subtitleLabel()->text(), "请检查您的网络是否连接");
    ASSERT_TRUE(error->actionButton());
    EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), "重新加载");
    EXPECT_FALSE(controller->modelError()) << "the page data's failure is not the screen's model error";
    // Taken just before the tap, so the +1 checked below comes from the tap alone.
    const size_t pageRequests = requestsTo("/page");
    // Lays out again so the button has its final frame when the touch is injected.
    window->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(error->actionButton()));
    // A second /data answer shows that the tap reloaded the page data as well as the page.
    ASSERT_TRUE(runUntil([&] { return *dataAnswers == 2; }));
    EXPECT_EQ(requestsTo("/page"), pageRequests + 1) << "forceReload asks the network for the page";
}

TEST_F(PageViewControllerTest, ATitleViewItemGetsTheRefreshButtonAndTheActivityViewWhileLoading) {
    auto url = pageWithData("/page");
    // Flipped to true after the first load, so the request from the refresh tap hangs and the
    // loading state stays visible long enough to check.
    auto stall = std::make_shared<std::atomic<bool>>(false);
    server.route("/data", [stall](const TestHTTPRequest&) {
        return *stall ? TestHTTPResponse::stall() : TestHTTPResponse::json(kTitledPageData);
    });
    auto controller = QDPageViewController::initWithPageURL(url);
    show(controller);
    ASSERT_TRUE(pageShown(*controller));
    // The bar only appears after the data arrives, so the test waits for tag 1001 before reading
    // it.
    ASSERT_TRUE(runUntil([&] { return controller->view()->viewWithTag(1001) != nullptr; }));
    auto bar = controller->view()->viewWithTag(1001);
    EXPECT_EQ(bar->frame().size, CGSizeMake(600, 50));
    auto button = controller->refreshButton();
    EXPECT_EQ(button->superview(), bar);
    // The button sits 8 points from the top and 8 from the right of the 600-wide bar, so its right
    // edge is at 592.
    EXPECT_EQ(button->frame().origin.y, 8);
    EXPECT_EQ(CGRectGetMaxX(button->frame()), 600 - 8);
    EXPECT_GT(button->frame().size.width, 0);
    EXPECT_FALSE(overlayShown(*controller));
    *stall = true;
    // While the stalled request is pending, the activity view takes the button's place at the same
    // 8-point inset, and the button is removed from the bar.
    ASSERT_TRUE(UITouchInjector::tap(button));
    auto activity = controller->refreshingActivityView();
    ASSERT_TRUE(runUntil([&] { return overlayShown(*controller); }));
    EXPECT_EQ(activity->superview(), bar);
    EXPECT_TRUE(activity->isAnimating());
    EXPECT_EQ(activity->frame().origin.y, 8);
    EXPECT_EQ(CGRectGetMaxX(activity->frame()), 600 - 8);
    EXPECT_FALSE(button->superview());
    EXPECT_TRUE(overlayShown(*controller)) << "the page data's loading shows below the title bar";
    // The overlay starts at y 50, the title bar's height, so the bar stays visible above it.
    EXPECT_EQ(controller->QDModelViewController::overlayView()->frame().origin.y, 50);
    // Lets the stalled request finish so it is not left pending when the test ends.
    server.releaseStalled();
}

TEST_F(PageViewControllerTest, APageThisVersionCannotShowAsksForANewerVersion) {
    // A minimum app version the test expects this app not to meet.
    serveText("/page", R"({"QDPageTable": {"_minimumAppVersion": "99.0"}})");
    auto controller = QDPageViewController::initWithPageURL(withDataParams(server.url("/page"), R"({"defaultTitle": "旧"})"));
    show(controller);
    // The page still loads and pageShown holds, but the overlay shows the not-supported error view
    // instead of the page.
    ASSERT_TRUE(pageShown(*controller));
    auto error = inOverlay<QDErrorView>(*controller);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->imageView()->image(), URLImageResponse::cachedImageForURL("bundle://not_supported_error.png"));
    EXPECT_TRUE(error->imageView()->image());
    EXPECT_EQ(error->titleLabel()->text(), "版本太低");
    EXPECT_EQ(error->subtitleLabel()->text(), "页面无法显示，请到App Store下载新版。");
    EXPECT_EQ(error->actionButton()->titleForState(UIControlStateNormal), "下载新版");
    // 40 is the height of the default title bar that "defaultTitle" creates.
    EXPECT_EQ(controller->QDModelViewController::overlayView()->frame().origin.y, 40) << "below the default title bar";
    RenderedView shot(*controller->view());
    shot.save("PageViewControllerTest_notSupported");
    window->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(error->actionButton()));
    // The action button opens only the update URL that SetUp installed.
    EXPECT_EQ(URLOpener::openedURLs(), std::vector<std::string>{kPageControllerUpdateURL});
}

TEST_F(PageViewControllerTest, PageDataFillsTheDocumentOrBothCacheEntriesGo) {
    auto url = pageWithData("/page");
    auto data = std::make_shared<std::string>(R"({"page": {"QDPageTable": {"_trackCode": "filled", "_navigationTitle": "数据"}}})");
    // The route reads the data string while the test replaces it, so both sides take this lock.
    auto dataLock = std::make_shared<std::mutex>();
    server.route("/data", [data, dataLock](const TestHTTPRequest&) {
        std::lock_guard lock(*dataLock);
        return TestHTTPResponse::json(*data);
    });
    auto good = QDPageViewController::initWithPageURL(url);
    show(good);
    ASSERT_TRUE(runUntil([&] { return shownPage(*good) != nullptr; }));
    EXPECT_EQ(shownPage(*good)->trackCode(), "filled");
    EXPECT_TRUE(good->pageModel()->pageContent().isNil());
    // The data's "_navigationTitle" becomes the controller's title.
    EXPECT_EQ(good->title(), "数据");
    EXPECT_FALSE(overlayShown(*good));

    {
        std::lock_guard lock(*dataLock);
        *data = R"({"page": {"NoSuchPageClass": {}}})";
    }
    // The cached good data is removed so the second controller fetches the broken data. The page
    // document stays cached.
    cache->removeURL(server.url("/data"), true);
    auto bad = QDPageViewController::initWithPageURL(url);
    auto recorder = std::make_shared<PageModelRecordingDelegate>();
    show(bad);
    ASSERT_TRUE(runUntil([&] { return inOverlay<QDErrorView>(*bad) != nullptr; }));
    EXPECT_FALSE(shownPage(*bad));
    // An unknown page class in the data fails the fill, and both the page's and the data's cache
    // entries are removed. A later open therefore fetches both again.
    EXPECT_FALSE(cache->hasDataForURL(url));
    EXPECT_FALSE(cache->hasDataForURL(server.url("/data")));
}

// The page data can make a document within the limits large: here 2,400 labels whose font sizes,
// counted once before the data came, are put together from the data's parts, each its own size.
// The filled document is held to the limits: the error view, and both cache entries go.
TEST_F(PageViewControllerTest, APageFilledBeyondTheLimitsByItsDataIsRefused) {
    // Builds 400 rows of 6 labels each, 2400 labels in all. With ownSizes, label n gets
    // "{$a<n/48>$}.{$b<n%48>$}"; for example, n = 100 gives "{$a2$}.{$b4$}", which the data fills
    // as "12.5". Otherwise every label uses "{$a0$}", which is "10".
    auto rows = [](bool ownSizes) {
        std::string out;
        for (size_t r = 0; r < 400; ++r) {
            std::string labels;
            for (size_t i = 0; i < 6; ++i) {
                const size_t n = r * 6 + i;
                const std::string font = ownSizes ? "{$a" + std::to_string(n / 48) + "$}.{$b" + std::to_string(n % 48) + "$}" : "{$a0$}";
                labels += std::string(i ? "," : "") + R"({"QDViewItem": {"_viewClass": "UILabel", "font": ")" + font +
                          R"(", "text": "价"}})";
            }
            out += std::string(r ? "," : "") + R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [)" + labels +
                   "]}}}}";
        }
        return out;
    };
    std::string data = "{";
    // a0 to a49 hold "10" to "59". Each entry ends with ", " because the b keys follow.
    for (int i = 0; i < 50; ++i) data += R"("a)" + std::to_string(i) + R"(": ")" + std::to_string(10 + i) + R"(", )";
    // b0 to b47 hold "1" to "48". Since n/48 stays at or below 49 and n%48 below 48, every
    // placeholder has a key.
    for (int i = 0; i < 48; ++i) data += std::string(i ? ", " : "") + R"("b)" + std::to_string(i) + R"(": ")" + std::to_string(i + 1) + "\"";
    data += "}";
    server.route("/data", [data](const TestHTTPRequest&) { return TestHTTPResponse::json(data); });
    // The first pass, with one shared size, must show the page. The second must be refused.
    for (bool ownSizes : {false, true}) {
        SCOPED_TRACE(ownSizes ? "each label in a size of its own" : "every label in one size");
        // Each pass uses its own page path, so the cache entries checked below belong to that
        // pass.
        const std::string pagePath = ownSizes ? "/own" : "/one";
        serveText(pagePath, R"({"_dataURL": ")" + server.url("/data") +
                                R"(", "_portrait": {"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [)" +
                                rows(ownSizes) + "]}}]}}}");
        auto controller = QDPageViewController::initWithPageURL(server.url(pagePath));
        show(controller);
        if (!ownSizes) {
            ASSERT_TRUE(pageShown(*controller));
            EXPECT_FALSE(overlayShown(*controller));
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return inOverlay<QDErrorView>(*controller) != nullptr; }));
        EXPECT_FALSE(shownPage(*controller));
        EXPECT_FALSE(cache->hasDataForURL(server.url(pagePath)));
        EXPECT_FALSE(cache->hasDataForURL(server.url("/data")));
    }
}

TEST_F(PageViewControllerTest, ReloadTakesThePageDataFromTheNetworkOnce) {
    auto url = pageWithData("/page");
    server.route("/data", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"page": {"QDPageTable": {}}})"); });
    auto controller = QDPageViewController::initWithPageURL(url);
    show(controller);
    ASSERT_TRUE(pageShown(*controller));
    EXPECT_EQ(requestsTo("/data"), 1u);
    // After a normal load the controller's next page-data policy is 7. reload sets it to 4 for one
    // load, and it is back to 7 once that load is done.
    EXPECT_EQ(controller->nextPageDataCachePolicy(), 7u);
    // The cache holds the data, yet reload asks the network.
    auto oldDataModel = controller->pageDataModel();
    controller->reload();
    EXPECT_EQ(controller->nextPageDataCachePolicy(), 4u);
    ASSERT_TRUE(runUntil([&] { return requestsTo("/data") == 2 && shownPage(*controller); }));
    // A new page-data model is built, and it did not come from the cache.
    EXPECT_NE(controller->pageDataModel(), oldDataModel) << "reload drops the page-data model";
    EXPECT_FALSE(controller->pageDataModel()->loadedFromCache());
    EXPECT_EQ(controller->nextPageDataCachePolicy(), 7u);
}

TEST_F(PageViewControllerTest, AFreshCachedPageShowsWithoutTheLoadingOverlay) {
    serveText("/page", R"({"QDPageTable": {"_trackCode": "one"}})");
    auto controller = QDPageViewController::initWithPageURL(server.url("/page"));
    show(controller);
    ASSERT_TRUE(pageShown(*controller));
    EXPECT_FALSE(overlayShown(*controller));
    // Loading the fresh page again from the cache shows no loading overlay meanwhile.
    controller->pageModel()->loadMore(7, false);
    EXPECT_TRUE(controller->pageModel()->isLoading());
    EXPECT_FALSE(overlayShown(*controller));
    ASSERT_TRUE(pageShown(*controller));
    // Once outdated, a load shows it.
    clock->advance(21601);
    controller->pageModel()->loadMore(7, false);
    EXPECT_TRUE(overlayShown(*controller));
    ASSERT_TRUE(pageShown(*controller));
    // One request from the first show and one after expiry; the load while fresh was served from
    // the cache.
    EXPECT_EQ(requestsTo("/page"), 2u) << "the cache entry is as old as the page";
}

TEST_F(PageViewControllerTest, ChangingThePageURLDropsBothModelsAndRotationShowsTheOtherPage) {
    auto first = pageWithData("/page", R"(, "x": 1)");
    server.route("/data", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"page": {"QDPageTable": {}}})"); });
    serveText("/other", R"({"_portrait": {"QDPageTable": {"_navigationTitle": "竖"}},
                           "_landscape": {"QDPageTable": {"_navigationTitle": "横"}}})");
    auto controller = QDPageViewController::initWithPageURL(first);
    show(controller);
    ASSERT_TRUE(pageShown(*controller));
    auto oldModel = controller->pageModel();
    ASSERT_TRUE(controller->pageDataModel());
    // Changing the URL builds a new page model, and the base class's model() returns that same
    // object.
    controller->changePageURL(server.url("/other"));
    EXPECT_NE(controller->pageModel(), oldModel);
    EXPECT_EQ(controller->model(), std::static_pointer_cast<Model>(controller->pageModel()));
    EXPECT_EQ(controller->pageURL(), server.url("/other"));
    ASSERT_TRUE(pageShown(*controller));
    // "/other" has no "_dataURL", so no page-data model remains after the change.
    EXPECT_FALSE(controller->pageDataModel());
    EXPECT_EQ(controller->title(), "竖");
    // The test sets the status bar orientation and calls the rotation callback. Once the run loop
    // drains, the title comes from the "_landscape" page.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    controller->willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientationLandscapeLeft, 0.3);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(controller->title(), "横");
}

TEST_F(PageViewControllerTest, TheNotSupportedScreenOpensTheUpdateURL) {
    auto screen = std::make_shared<QDPageNotSupoortedViewController>();
    show(screen);
    auto error = screen->errorView();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->frame(), screen->view()->bounds());
    EXPECT_EQ(error->imageView()->image(), URLImageResponse::cachedImageForURL("bundle://page_not_supported_sign.png"));
    EXPECT_TRUE(error->imageView()->image());
    EXPECT_EQ(error->titleLabel()->text(), "版本太低");
    RenderedView shot(*screen->view());
    shot.save("PageViewControllerTest_notSupportedScreen");
    // Probes x 3 at y 300 when the render has an image, else at y 0. The background there must be
    // a light grey.
    EXPECT_TRUE(pixelNear(shot.at(3, shot.image() ? 300 : 0), {238, 238, 238, 255}));
    window->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(error->actionButton()));
    EXPECT_EQ(URLOpener::openedURLs(), std::vector<std::string>{kPageControllerUpdateURL});
    // The class can be looked up by its name, spelled as it stands.
    EXPECT_TRUE(NSClassFromString("QDPageNotSupoortedViewController"));
}

}  // namespace
