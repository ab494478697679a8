// The tablet's page table screen: made by name, the title header of pushed pages, the sort
// segments of material lists and the URLs they make, the table announcing ended updates,
// page tracking and the reload on returning to the foreground.
#include <gtest/gtest.h>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDXPageTableView.h"
#include "Libraries/QDPageKit/QDXPageTableViewController.h"
#include "Libraries/QDPageKit/QDXPageTitleView.h"
#include "Libraries/QDPageKit/TestFeaturedCategoryViewController.h"
#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "PageModelTestSupport.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/StyledButton.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/UserTrack/TrackedRecords.h"

namespace {

// One section with a single 768 × 200 row, shared by every page served below.
constexpr const char* kDevicePageTableRows =
    R"({"QDTableSection": {"_rows": [{"QDTableRow": {"_layout": {"QDLinerLayout": {"_width": 768, "_height": 200}}}}]}})";

class DevicePageTableTest : public PageModelTest {
protected:
    void SetUp() override {
        PageModelTest::SetUp();
        // Tests start with a root screen in portrait; automatic page leaves are switched off here
        // and on again in TearDown so other suites keep the default.
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        QDUserTrack::setAutoPageLeaveDisabled(true);
    }
    void TearDown() override {
        QDUserTrack::setAutoPageLeaveDisabled(false);
        PageModelTest::TearDown();
    }
    // Members are spliced before "_sections" with a comma only when given; servePage("/titled",
    // title members) yields {"QDPageTable": {title members, "_sections": [rows]}}.
    void servePage(const std::string& path, const std::string& members = "") {
        serveText(path, R"({"QDPageTable": {)" + members + (members.empty() ? "" : ", ") + R"("_sections": [)" +
                            kDevicePageTableRows + "]}}");
    }
    // Built by class name through "initWithPageURL:", as the shell does; the cast gives null if
    // the object made is not that controller.
    static std::shared_ptr<QDXPageTableViewController> make(const std::string& url) {
        Value args[] = {Value(url)};
        return std::dynamic_pointer_cast<QDXPageTableViewController>(NSObjectCreateByNameWithInitializer(
            "QDXPageTableViewController", "initWithPageURL:", args, UIViewController::staticClass()));
    }
    // Shown means a page table exists, the model has stopped loading and the table view is in the
    // hierarchy; the result is runUntil's.
    bool shown(QDXPageTableViewController& controller) {
        return runUntil([&] {
            return controller.pageTable() && !controller.pageModel()->isLoading() && controller.tableView() &&
                   controller.tableView()->superview();
        });
    }
    // Advances the test clock, then drains the run loop so timers that fell due fire.
    void settle(double seconds = 1) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    // A navigation stack in the window whose root is a plain screen.
    std::shared_ptr<QDNavigationController> stack() {
        auto navigation = QDNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        settle();
        return navigation;
    }
    // Pushed without animation, waited for, then settled again so the title header is laid out
    // before callers read it.
    std::shared_ptr<QDXPageTableViewController> pushed(const std::shared_ptr<QDNavigationController>& navigation,
                                                       const std::string& url) {
        auto controller = make(url);
        navigation->pushViewControllerWithTransitionStyle(controller, QDTransitionStyleNone);
        settle();
        EXPECT_TRUE(shown(*controller));
        settle();
        return controller;
    }
    // Searches the table header's subviews for the title view; null when there is no header or no
    // title view in it.
    static std::shared_ptr<QDXPageTitleView> titleHeader(QDXPageTableViewController& controller) {
        auto header = controller.tableView()->tableHeaderView();
        if (!header) return nullptr;
        for (const auto& subview : header->subviews())
            if (auto title = std::dynamic_pointer_cast<QDXPageTitleView>(subview)) return title;
        return nullptr;
    }
    // A page URL of a material list whose data URL asks the API with "data" {"q": "shoes"}.
    std::string materialURL(const std::string& path, const std::string& api = "com.quenda.wireless.sucai.SearchItems",
                            const std::string& extraQuery = "") {
        const std::string dataURL = "http://data.example:8080/api/list?api=" + api +
                                    "&data=" + QueryString::stringForHttpRequest(R"({"q":"shoes"})") +
                                    "&page={$pageNo$}&size={$pageSize$}";
        return server.url(path) + "?_initialData=" +
               QueryString::stringForHttpRequest(R"({"dataURL":")" + dataURL + R"(","more":1})") + "&keep=1" + extraQuery;
    }
    // The "data" object of the data URL in a page URL's initial data.
    static Value sortedData(const std::string& pageURL) {
        const Value initial = test_support::json(QDPageParsing::pageQueryDictionary(pageURL).get("_initialData").stringValue());
        std::string dataURL = initial["dataURL"].stringValue();
        dataURL = NSString::stringByReplacingOccurrencesOfString(dataURL, "{$pageNo$}", "1");
        dataURL = NSString::stringByReplacingOccurrencesOfString(dataURL, "{$pageSize$}", "10");
        return test_support::json(QDPageParsing::pageQueryDictionary(dataURL).get("data").stringValue());
    }
    // Records with more than four fields are kept when field 3 equals the event, so callers may
    // read field 4.
    std::vector<std::vector<std::string>> recordsOfEvent(const std::string& event) {
        std::vector<std::vector<std::string>> found;
        for (auto& record : trackedRecords(home.path()))
            if (auto f = trace_test::fields(record); f.size() > 4 && f[3] == event) found.push_back(f);
        return found;
    }
};

TEST_F(DevicePageTableTest, MadeByNameWithTheShellsURLAndADevicePageTable) {
    servePage("/page");
    auto controller = make(server.url("/page"));
    ASSERT_TRUE(controller);
    // The URL given at creation is reported unchanged.
    EXPECT_EQ(controller->pageURL(), server.url("/page")) << "the shell's URL hook answers the address unchanged";
    EXPECT_TRUE(controller->userTrackManually());
    EXPECT_EQ(controller->sortTypeForSUCAIItems(), "1");
    EXPECT_EQ(controller->paginationDataExpirationAge(), 36000);
    EXPECT_EQ(controller->paginationDataRequestCachePolicy(), 7);
    controller->setDefaultTitle("Default");
    window->setRootViewController(controller);
    settle();
    ASSERT_TRUE(shown(*controller));
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXPageTableView>(controller->tableView()));
    // Outside a navigation stack there is neither a default title bar nor a title header.
    EXPECT_FALSE(controller->defaultTitleView()) << "no default title bar";
    EXPECT_FALSE(controller->tableView()->tableHeaderView()) << "a page outside any stack has no title header";

    // The test screen made by name fills the application frame with an opaque background.
    auto test = NSObjectCreateByName("TestFeaturedCategoryViewController", UIViewController::staticClass());
    auto screen = std::dynamic_pointer_cast<UIViewController>(test);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->view()->frame(), UIScreen::mainScreen()->applicationFrame());
    ASSERT_TRUE(screen->view()->backgroundColor());
    EXPECT_EQ(screen->view()->backgroundColor()->alpha(), 1);
}

TEST_F(DevicePageTableTest, OnlyAPushedPageWithATitleGetsTheTitleHeader) {
    servePage("/titled", R"("_navigationTitle": "女装", "_navigationSubtitle": "春季新品")");
    servePage("/untitled");
    auto navigation = stack();
    // Only a pushed page gets the header, titled by the page's own titles or else its default
    // title; a pushed page with neither, or a stack's root, gets none.
    const struct {
        const char* name;
        const char* path;
        bool pushed;
        const char* defaultTitle;
        const char* title;
        const char* subtitle;
    } cases[] = {
        {"pushed, page titles", "/titled", true, "", "女装", "春季新品"},
        {"pushed, default title", "/untitled", true, "默认标题", "默认标题", ""},
        {"pushed, no title", "/untitled", true, "", nullptr, nullptr},
        {"root of the stack", "/titled", false, "", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<QDXPageTableViewController> controller;
        if (c.pushed) {
            controller = make(server.url(c.path));
            controller->setDefaultTitle(c.defaultTitle);
            navigation->pushViewControllerWithTransitionStyle(controller, QDTransitionStyleNone);
            settle();
        } else {
            controller = make(server.url(c.path));
            // The root case replaces the stack, so it must stay last: later cases would push onto
            // the new one.
            navigation = QDNavigationController::initWithRootViewController(controller);
            window->setRootViewController(navigation);
            settle();
        }
        ASSERT_TRUE(shown(*controller));
        settle();
        auto title = titleHeader(*controller);
        if (!c.title) {
            EXPECT_FALSE(title);
        } else {
            ASSERT_TRUE(title);
            EXPECT_EQ(title->title(), c.title);
            EXPECT_EQ(title->subtitle(), c.subtitle);
            // These URLs have no initial data, so the header shows no sort segments.
            EXPECT_FALSE(title->enableSUCAIItemsSorting());
            // The header is 128 high and as wide as the view.
            EXPECT_EQ(controller->tableView()->tableHeaderView()->frame().size.height, 128);
            EXPECT_EQ(title->frame().size, CGSizeMake(controller->view()->bounds().size.width, 128));
            EXPECT_EQ(controller->view()->viewWithTag(QDPageViewController::kTitleViewTag), nullptr)
                << "no separate title bar";
        }
        // Each pushed page is popped so the next case is pushed onto the root again.
        if (c.pushed) {
            navigation->popViewController();
            settle();
        }
    }
}

TEST_F(DevicePageTableTest, TheTitleHeaderDrawsTitleSubtitleAndSortSegments) {
    servePage("/list", R"("_navigationTitle": "精选女装", "_navigationSubtitle": "按销量与价格排序")");
    auto controller = pushed(stack(), materialURL("/list"));
    auto title = titleHeader(*controller);
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->enableSUCAIItemsSorting());
    auto& segments = title->sortTypeSegmentedControl();
    EXPECT_EQ(segments->superview(), title);
    const CGSize size = title->bounds().size;
    // The segments sit 10 in from the right and bottom; the title label starts at 20 and ends 10
    // before them, with the subtitle as wide.
    EXPECT_EQ(CGRectGetMaxX(segments->frame()), size.width - 10);
    EXPECT_EQ(CGRectGetMaxY(segments->frame()), size.height - 10);
    EXPECT_EQ(segments->buttons().size(), 3u);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    EXPECT_EQ(title->titleLabel()->frame().origin.x, 20);
    EXPECT_EQ(title->titleLabel()->frame().size.width, size.width - 20 - segments->frame().size.width - 10);
    EXPECT_EQ(title->subtitleLabel()->frame().size.width, title->titleLabel()->frame().size.width);
    // The back button exists with a zero frame.
    EXPECT_EQ(title->backButton()->frame(), CGRectZero) << "made but never placed";
    RenderedView shot(*controller->view());
    shot.save("DevicePageTableTest_titleHeader");
    // y = 127 is the last row of the 128-high header.
    EXPECT_TRUE(pixelNear(shot.at(5, 127), {238, 238, 238, 255})) << "the bottom line";
    EXPECT_GT(shot.countDiffering(CGRectMake(20, 20, 200, 40), {252, 252, 252, 255}), 50) << "the title is drawn";
}

TEST_F(DevicePageTableTest, SortSegmentsAskForTheNextSortAndShowTheirArrows) {
    servePage("/list", R"("_navigationTitle": "精选")");
    auto controller = pushed(stack(), materialURL("/list"));
    auto priceImage = [&](const char* name) { return URLImageResponse::cachedImageForURL(std::string("bundle://") + name); };
    const struct {
        int tapped;
        const char* expectedSort;  // after the tap; the same as before when nothing is asked
        int selected;
        const char* priceArrow;
    } steps[] = {
        {0, "1", 0, "sort_segment_price_default.png"},  // "默 认" while "1": nothing
        {1, "8", 1, "sort_segment_price_up.png"},       // "价 格" while "1"
        {1, "7", 1, "sort_segment_price_down.png"},     // "价 格" while "8"
        {1, "8", 1, "sort_segment_price_up.png"},       // "价 格" while "7"
        {2, "3", 2, "sort_segment_price_default.png"},  // "销 量"
        {0, "1", 0, "sort_segment_price_default.png"},
    };
    size_t clicks = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.tapped) + " to " + step.expectedSort);
        const std::string before = controller->pageURL();
        auto title = titleHeader(*controller);
        ASSERT_TRUE(title);
        // Decided before the tap: a tap that keeps the current sort must keep the URL too, and is
        // not counted as a click.
        const bool asks = std::string(step.expectedSort) != controller->sortTypeForSUCAIItems();
        ASSERT_TRUE(UITouchInjector::tap(title->sortTypeSegmentedControl()->buttons()[size_t(step.tapped)]));
        settle();
        EXPECT_EQ(controller->sortTypeForSUCAIItems(), step.expectedSort);
        EXPECT_EQ(controller->pageURL() != before, asks);
        clicks += asks;
        ASSERT_TRUE(shown(*controller));
        settle();
        auto shownTitle = titleHeader(*controller);
        // Each sort change reloads the page, so the header is looked up again instead of reusing
        // the old one.
        ASSERT_TRUE(shownTitle) << "the reloaded page has a new header";
        EXPECT_EQ(shownTitle->currentSUCAIItemsSortType(), step.expectedSort);
        auto& control = shownTitle->sortTypeSegmentedControl();
        EXPECT_EQ(control->selectedSegmentIndex(), step.selected);
        EXPECT_EQ(control->buttons()[1]->imageForState(UIControlStateNormal), priceImage(step.priceArrow));
        const Value data = sortedData(controller->pageURL());
        // The first step leaves the original URL, whose data has no "order", so the check is
        // skipped there.
        if (controller->pageURL() != materialURL("/list")) EXPECT_EQ(data["order"].stringValue(), step.expectedSort);
    }
    // Event 2101 records must match the counted sort changes one for one, the first being the tap
    // that set "8".
    const auto recorded = recordsOfEvent("2101");
    EXPECT_EQ(recorded.size(), clicks);
    ASSERT_FALSE(recorded.empty());
    EXPECT_TRUE(NSString::hasSuffix(recorded[0][4], "Button-Sort8")) << recorded[0][4];
}

TEST_F(DevicePageTableTest, SortingCanBeSwitchedOffAndNeedsAMaterialAPI) {
    servePage("/list", R"("_navigationTitle": "精选")");
    auto navigation = stack();
    // Sorting needs the search or get API in the initial data; another API, the
    // without_sucai_sorting property or no initial data turn it off. Each page has a title, so the
    // header exists either way.
    const struct {
        const char* name;
        std::string url;
        bool sorting;
    } cases[] = {
        {"search API, any case", materialURL("/list"), true},
        {"get API", materialURL("/list", "com.quenda.wireless.sucai.getitems"), true},
        {"another API", materialURL("/list", "com.quenda.wireless.other"), false},
        {"switched off", materialURL("/list", "com.quenda.wireless.sucai.getitems",
                                     "&_obj_properties=" + QueryString::stringForHttpRequest(R"({"without_sucai_sorting": true})")),
         false},
        {"no initial data", server.url("/list"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = pushed(navigation, c.url);
        EXPECT_EQ(controller->isSUCAIItemListPage(), c.sorting);
        auto title = titleHeader(*controller);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->enableSUCAIItemsSorting(), c.sorting);
        bool segmentsShown = false;
        // The segments count as shown only if a SegmentedControl is among the header's subviews.
        for (const auto& subview : title->subviews()) segmentsShown |= bool(std::dynamic_pointer_cast<SegmentedControl>(subview));
        EXPECT_EQ(segmentsShown, c.sorting);
        navigation->popViewController();
        settle();
    }
}

TEST_F(DevicePageTableTest, TheSortedURLKeepsItsPlaceAndOnlyTheInitialData) {
    const std::string dataURL = "http://data.example/api?api=com.quenda.wireless.sucai.getitems&data=" +
                                QueryString::stringForHttpRequest(R"({"q":"裙","order":"1"})") +
                                "&page={$pageNo$}&size={$pageSize$}";
    const std::string initial = QueryString::stringForHttpRequest(R"({"dataURL":")" + dataURL + R"(","title":"t"})");
    const struct {
        const char* name;
        std::string url;
        std::string prefix;
    } cases[] = {
        {"port 8080", "https://pages.example:8080/sub/list.html?x=1&_initialData=" + initial + "&y=2",
         "https://pages.example:8080/sub/list.html?_initialData="},
        {"port 80 dropped", "http://pages.example:80/list?_initialData=" + initial, "http://pages.example/list?_initialData="},
        {"no path", "http://pages.example?_initialData=" + initial, "http://pages.example?_initialData="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sorted = QDXPageTableViewController::changeAlbumURLWithSortType(c.url, "7");
        ASSERT_TRUE(NSString::hasPrefix(sorted, c.prefix)) << sorted;
        const Dictionary query = QDPageParsing::pageQueryDictionary(sorted);
        EXPECT_EQ(query.size(), 1u) << "only the initial data";
        const Value initialData = test_support::json(query.get("_initialData").stringValue());
        EXPECT_EQ(initialData["title"].stringValue(), "t");
        const std::string newDataURL = initialData["dataURL"].stringValue();
        EXPECT_TRUE(NSString::hasPrefix(newDataURL, "http://data.example/api?")) << newDataURL;
        EXPECT_NE(newDataURL.find("page={$pageNo$}"), std::string::npos) << newDataURL;
        EXPECT_NE(newDataURL.find("size={$pageSize$}"), std::string::npos) << newDataURL;
        const Value data = sortedData(sorted);
        EXPECT_EQ(data["order"].stringValue(), "7");
        EXPECT_EQ(data["q"].stringValue(), "裙");
    }
    // URLs without initial data, with broken JSON, with a non-JSON "data" or empty come back
    // unchanged.
    for (const std::string& unreadable : std::vector<std::string>{std::string("http://pages.example/list?x=1"),
                                          "http://pages.example/list?_initialData=" + QueryString::stringForHttpRequest("{broken"),
                                          "http://pages.example/list?_initialData=" +
                                              QueryString::stringForHttpRequest(R"({"dataURL":"http://d.example/?data=nojson"})"),
                                          std::string("")}) {
        SCOPED_TRACE(unreadable);
        EXPECT_EQ(QDXPageTableViewController::changeAlbumURLWithSortType(unreadable, "7"), unreadable);
    }
    // An empty sort type also leaves the URL as it was.
    EXPECT_EQ(QDXPageTableViewController::changeAlbumURLWithSortType(cases[0].url, ""), cases[0].url);

    // An unreadable page URL stays, the click is still recorded and the sort kept.
    servePage("/page");
    // This page URL has no initial data, so the sort cannot be written into it.
    auto controller = make(server.url("/page?x=1"));
    window->setRootViewController(controller);
    ASSERT_TRUE(shown(*controller));
    // Called directly: the URL stays, yet the sort is stored and one Button-Sort7 click is
    // recorded.
    controller->didChangeSUCAIAlbumURLWithSortType("7");
    EXPECT_EQ(controller->pageURL(), server.url("/page?x=1"));
    EXPECT_EQ(controller->sortTypeForSUCAIItems(), "7");
    const auto clicks = recordsOfEvent("2101");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(NSString::hasSuffix(clicks[0][4], "Button-Sort7")) << clicks[0][4];
}

TEST_F(DevicePageTableTest, UpdatesAreAnnouncedOnceAtTheNextLayout) {
    auto table = std::make_shared<QDXPageTableView>(CGRectMake(0, 0, 300, 400), UITableViewStylePlain);
    window->addSubview(table);
    int announced = 0;
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        "NOTIFICATION_QD_TABLE_VIEW_DID_END_UPDATES", Value(),
        [&](const std::shared_ptr<NSNotification>&) { ++announced; });
    table->layoutIfNeeded();
    EXPECT_EQ(announced, 0);
    // Two update batches before any layout still produce a single announcement at the next layout.
    for (int batch = 0; batch < 2; ++batch) {
        table->beginUpdates();
        table->endUpdates();
    }
    EXPECT_TRUE(table->needNotifyDidEndUpdates());
    table->setNeedsLayout();
    table->layoutIfNeeded();
    EXPECT_EQ(announced, 1);
    // A layout without new updates, or a content-size change without updates, announces nothing.
    table->setNeedsLayout();
    table->layoutIfNeeded();
    table->setContentSize(CGSizeMake(300, 900));
    EXPECT_EQ(announced, 1) << "nothing more without updates";
    table->beginUpdates();
    table->endUpdates();
    // After another batch, a content-size change announces, even though no layout has run.
    table->setContentSize(CGSizeMake(300, 1000));
    EXPECT_EQ(announced, 2) << "a content-size change announces too";
    // Removed because the block captures the local counter by reference.
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
}

TEST_F(DevicePageTableTest, OneEnterPerAppearanceOnceShownAndOneLeavePerDisappearance) {
    servePage("/page");
    auto navigation = stack();
    auto controller = pushed(navigation, server.url("/page"));
    EXPECT_TRUE(controller->userTrackEnabled());
    EXPECT_TRUE(controller->userTrackEntered());
    auto pageRecords = [&](const char* event) {
        size_t count = 0;
        // Only records whose field 2 ends with this controller's class name are counted; the
        // test's own comments name 2001 an enter and 2002 a leave.
        for (const auto& f : recordsOfEvent(event)) count += NSString::hasSuffix(f[2], "QDXPageTableViewController");
        return count;
    };
    EXPECT_EQ(pageRecords("2001"), 1u);
    EXPECT_EQ(pageRecords("2002"), 0u);
    // A second screen on top: one leave; back: one enter.
    navigation->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    settle();
    EXPECT_EQ(pageRecords("2002"), 1u);
    navigation->popViewController();
    settle();
    EXPECT_EQ(pageRecords("2001"), 2u);
    // While a reload runs the page reports nothing; once shown again it enters.
    auto gate = std::make_shared<TestGate>();
    server.route("/page", [gate](const TestHTTPRequest&) {
        return TestHTTPResponse::text(R"({"QDPageTable": {"_sections": [)" + std::string(kDevicePageTableRows) + "]}}")
            .waitFor(gate);
    });
    controller->reload();
    // While reloading, tracking is off, so the push and pop below record neither leave nor enter.
    EXPECT_FALSE(controller->userTrackEnabled());
    navigation->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    settle();
    navigation->popViewController();
    settle();
    EXPECT_EQ(pageRecords("2002"), 1u);
    EXPECT_EQ(pageRecords("2001"), 2u);
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !controller->pageModel()->isLoading(); }));
    settle();
    // The appearance that happened during the reload yields one enter once the page is shown.
    EXPECT_EQ(pageRecords("2001"), 3u) << "the appearance during the reload enters once the page is shown";
    EXPECT_EQ(pageRecords("2002"), 1u);
}

TEST_F(DevicePageTableTest, ReturningToTheForegroundReloadsOnlyAnOutdatedOrFailedPageOnScreen) {
    servePage("/page");
    auto controller = make(server.url("/page"));
    window->setRootViewController(controller);
    ASSERT_TRUE(shown(*controller));
    auto foreground = [&] {
        // A reload counts if loading starts right after the notification or a new request reaches
        // the server.
        const size_t before = requestsTo("/page");
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(UIApplicationWillEnterForegroundNotification);
        const bool reloading = controller->pageModel()->isLoading();
        runUntil([&] { return !controller->pageModel()->isLoading(); });
        settle();
        return reloading || requestsTo("/page") > before;
    };
    EXPECT_FALSE(foreground()) << "fresh";
    // 21601 s makes the model outdated, as the assertion confirms.
    settle(21601);
    ASSERT_TRUE(controller->pageModel()->isOutdated());
    window->setRootViewController(nullptr);
    settle();
    // Outdated but not on screen: the foreground notification does not reload.
    EXPECT_FALSE(foreground()) << "outdated but off screen";
    window->setRootViewController(controller);
    settle();
    // Putting the page back on screen may reload it; this waits until any such load ends.
    ASSERT_TRUE(runUntil([&] { return !controller->pageModel()->isLoading(); }));
    // Outdated again while on screen, so the foreground reloads once, and the fresh page then does
    // not.
    settle(21601);
    EXPECT_TRUE(foreground()) << "outdated on screen";
    EXPECT_FALSE(foreground()) << "fresh again";
    // A model error alone makes the next foreground reload the page.
    controller->setModelError(QDPageParsing::pageKitError("QDPageError"));
    EXPECT_TRUE(foreground()) << "failed";
}

}  // namespace
