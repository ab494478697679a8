// The home page's fallback to the built-in page, the services rows that open the featured
// categories page in the detail two containers up, and the built-in documents as the
// portal shows them.
#include <gtest/gtest.h>

#include "Libraries/QDPageKit/QDBannerLayout.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoriesViewController.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoryRow.h"
#include "Libraries/QDShell/Portal/QDXHomeViewController.h"
#include "Libraries/QDShell/Portal/QDXServicesViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "PortalTestSupport.h"

namespace {

// One table, one section, two rows, each with its own item URL and a 700×60 layout; the reload
// test expects exactly this shape (1 section, 2 rows) back, and cuts its first 60 characters into
// an unfinished document.
constexpr const char* kServicesPage = R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [
    {"QDTableRow": {"_url": "quenda://go/item?id=1", "_layout": {"QDLinerLayout": {"_width": 700, "_height": 60}}}},
    {"QDTableRow": {"_url": "quenda://go/item?id=2", "_layout": {"QDLinerLayout": {"_width": 700, "_height": 60}}}}]}}]}})";

class HomeServicesTest : public PortalTest {
protected:
    // Makes the controller by class name through its "initWithPageURL:" initializer; the cast
    // gives null when nothing is made or it is not a T, which is why every caller asserts on the
    // result.
    template <class T>
    static std::shared_ptr<T> makePage(const char* className, const std::string& url) {
        Value args[] = {Value(url)};
        return std::dynamic_pointer_cast<T>(
            NSObjectCreateByNameWithInitializer(className, "initWithPageURL:", args, UIViewController::staticClass()));
    }
    // True once the page is parsed, its model has stopped loading and its table view exists;
    // runUntil's result is returned so callers can assert on a time-out.
    bool loaded(QDXPageTableViewController& page) {
        return runUntil([&] { return page.pageTable() && !page.pageModel()->isLoading() && page.tableView(); });
    }
    // Two rounds, so loads that the first layout starts are answered within the 0.5 s of virtual
    // time and laid out by the second round.
    void settle() {
        for (int round = 0; round < 2; ++round) {
            window->layoutIfNeeded();
            advance(0.5);
        }
    }
};

// The home path answers "offline" with 503 until a test says otherwise, so the only request fails
// and the built-in home must be shown.
TEST_F(HomeServicesTest, TheHomePageOfflineOnItsFirstStartShowsTheBuiltInPage) {
    auto home = makePage<QDXHomeViewController>("QDXHomeViewController", server.url(kHomePath));
    ASSERT_TRUE(home);
    window->setRootViewController(home);
    window->layoutIfNeeded();
    EXPECT_FALSE(cache->hasDataForURL(home->pageURL())) << "nothing is seeded before the first load";
    // Exactly one request: the failover must not ask the server again.
    ASSERT_TRUE(runUntil([&] { return homeAnswers->requests() == 1 && !home->pageModel()->isLoading(); }));
    // Without this step the built-in page's refresh would not yet have run, and loaded() could see
    // the model between states.
    advance(0.05);  // the failover's refresh
    ASSERT_TRUE(loaded(*home));
    settle();

    EXPECT_FALSE(portalHoldsErrorView(home->view()));
    // The cache now holds the bundle copy written in SetUp, with its hosts already pointed at the
    // loopback server.
    EXPECT_EQ(cachedText(home->pageURL()), repositoryResourceForServer("home.json"));
    auto table = home->pageTable();
    ASSERT_EQ(table->sections().size(), 2u);
    // Two sections: a banner first and four rows after it, as the built-in document lays them out.
    EXPECT_TRUE(std::dynamic_pointer_cast<QDBannerLayout>(table->sections()[0]->rows()[0]->layout()));
    EXPECT_EQ(table->sections()[1]->rows().size(), 4u);
    EXPECT_EQ(homeAnswers->requests(), 1);
}

// A served home that is shown stays over a reload that fails, whatever failed (the answer, the
// document, the connection): a passing notice tells it, and neither the error view nor the
// built-in home takes its place.
TEST_F(HomeServicesTest, AFailedReloadKeepsTheServedHomeShownAndSaysSo) {
    // Each case is a body with a status for the reload; the first load always gets kServicesPage.
    const struct {
        const char* name;
        std::string body;
        int status;
    } cases[] = {
        {"empty answer", "", 200},
        {"cut document", std::string(kServicesPage).substr(0, 60), 200},
        {"a page without rows", R"({"QDPageTable": {"_sections": []}})", 200},
        {"server unavailable", "offline", 503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty cache and zeroed counter per case, so the first load comes from the server and not
        // from a previous case.
        cache->removeAll(true);
        homeAnswers->reset();
        homeAnswers->answer(kServicesPage);
        auto home = makePage<QDXHomeViewController>("QDXHomeViewController", server.url(kHomePath));
        ASSERT_TRUE(home);
        window->setRootViewController(home);
        window->layoutIfNeeded();
        ASSERT_TRUE(runUntil([&] { return homeAnswers->requests() == 1 && !home->pageModel()->isLoading(); }));
        ASSERT_TRUE(loaded(*home));
        settle();
        // Kept as a pointer so that identity, not equal content, is checked after the reload.
        const auto served = home->pageTable();
        ASSERT_EQ(served->sections().size(), 1u);

        // Takes the view by value when the lambda is made, and asks whether the shared HUD sits on
        // that view, is visible and reads the refused-reload notice.
        auto noticeShown = [&, view = home->view()] {
            auto hud = QDProgressHUDHelper::sharedHUDHelper()->hud();
            return hud && hud->superview() == view && !hud->isHidden() &&
                   hud->labelText() == QDModelScreenSupport::kRefusedReloadNotice;
        };
        // No notice after a good first load, so a later true comes from the reload.
        EXPECT_FALSE(noticeShown());
        homeAnswers->answer(c.body, c.status);
        home->reload();
        ASSERT_TRUE(runUntil([&] { return homeAnswers->requests() == 2 && !home->pageModel()->isLoading(); }));
        // A fallback would refresh here; the next wait lets it finish before anything is checked.
        advance(0.05);  // a fallback's refresh would go now
        ASSERT_TRUE(runUntil([&] { return !home->pageModel()->isLoading(); }));
        settle();
        // Same object: a reload that failed neither replaced nor reparsed the table.
        EXPECT_EQ(home->pageTable(), served) << "the served home gave way";
        EXPECT_FALSE(portalHoldsErrorView(home->view()));
        EXPECT_TRUE(noticeShown());
        // Still the two rows of kServicesPage.
        EXPECT_EQ(home->tableView()->numberOfRowsInSection(0), 2);
        // Releases this case's home and empties the window so the next case's controller is the
        // only one running.
        home.reset();
        window->setRootViewController(nullptr);
    }
}

TEST_F(HomeServicesTest, AServicesRowPushesTheFeaturedCategoriesServicesPageOntoTheDetail) {
    // Serves the two-row page; its rows point at item URLs that the test expects to go unopened.
    server.route("/services", [](const TestHTTPRequest&) { return TestHTTPResponse::text(kServicesPage); });
    struct Case {
        const char* name;
        bool inSplit;
    };
    for (const Case c : {Case{"in a split", true}, Case{"without a split", false}}) {
        SCOPED_TRACE(c.name);
        auto services = makePage<QDXServicesViewController>("QDXServicesViewController", server.url("/services"));
        ASSERT_TRUE(services);
        // A placeholder root, so a push shows as a second controller.
        auto detail = QDNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        // Records the transition style of each push on the detail stack.
        auto watch = std::make_shared<TransitionStyleRecorder>();
        detail->setDelegate(watch);
        if (c.inSplit) {
            auto split = QDSplitViewController::initWithMasterViewControllerDetailViewController(
                QDNavigationController::initWithRootViewController(services), detail);
            split->setShowMasterInPortrait(true);
            window->setRootViewController(split);
            // The services page finds the split above it through its own container chain.
            EXPECT_EQ(services->hdSplitViewController(), split);
        } else {
            window->setRootViewController(QDNavigationController::initWithRootViewController(services));
            EXPECT_FALSE(services->hdSplitViewController());
        }
        window->layoutIfNeeded();
        ASSERT_TRUE(loaded(*services));
        settle();

        // A cell of the first section, tapped below.
        auto cell = services->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 1));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(UITouchInjector::tap(cell));
        settle();
        EXPECT_FALSE(services->tableView()->indexPathForSelectedRow()) << "the row is deselected";
        // Neither item URL of kServicesPage reaches the navigator.
        EXPECT_TRUE(navigator->opened.empty()) << "the row's own URL is not used";
        // Without a split nothing is pushed: the detail stack is not in the window and stays at
        // its root.
        if (!c.inSplit) {
            EXPECT_EQ(detail->viewControllers().size(), 1u);
            continue;
        }
        ASSERT_EQ(detail->viewControllers().size(), 2u);
        auto pushed = std::dynamic_pointer_cast<QDXServicesViewController>(detail->viewControllers()[1]);
        ASSERT_TRUE(pushed);
        EXPECT_EQ(pushed->pageURL(), server.url(kFeaturedPath));
        // One push, and it fades.
        EXPECT_EQ(watch->styles, (std::vector<QDTransitionStyle>{QDTransitionStyleFade}));
        // Detaches the recorder before the next case builds a new detail.
        detail->setDelegate(nullptr);
    }
}

TEST_F(HomeServicesTest, TheBuiltInDocumentsDescribeThePortal) {
    // The portal page: a split with the featured categories page as master and the home page
    // in a stack as detail, both on the configured main web host.
    const Value portal = test_support::json(repositoryResourceForServer("portal_configuration.json"));
    // Each flag must be a boolean, whatever its value.
    for (const char* key : {"coinwellSecurityEnabled", "BDetailH5Enabled", "CDetailH5Enabled", "cartH5Enabled"})
        EXPECT_TRUE(portal[key].isBool()) << key;
    EXPECT_TRUE(portal["systemAlert"].isNil());
    // A timestamp of 14 characters, the length checked here.
    EXPECT_EQ(portal["timestampString"].stringValue().size(), 14u);
    // The portal page URL itself builds the split, its stacks and both pages.
    auto content = NSURLQDXAdditions::toViewController(*NSURL::URLWithString(portal["portalPageURL"].stringValue()));
    auto split = std::dynamic_pointer_cast<QDSplitViewController>(content);
    ASSERT_TRUE(split);
    auto master = std::dynamic_pointer_cast<QDNavigationController>(split->masterViewController());
    auto detail = std::dynamic_pointer_cast<QDNavigationController>(split->detailViewController());
    ASSERT_TRUE(master && detail);
    auto featured = std::dynamic_pointer_cast<QDXFeaturedCategoriesViewController>(master->viewControllers()[0]);
    auto home = std::dynamic_pointer_cast<QDXHomeViewController>(detail->viewControllers()[0]);
    ASSERT_TRUE(featured && home);
    EXPECT_EQ(featured->pageURL(), server.url(kFeaturedPath));
    EXPECT_EQ(home->pageURL(), server.url(kHomePath));

    // The featured categories: categories with subcategories, one with more than 10, one
    // without URL; every URL makes a screen.
    featuredAnswers->answer(repositoryResourceForServer("featured_categories.json"));
    homeAnswers->answer(repositoryResourceForServer("home.json"));
    split->setShowMasterInPortrait(true);
    window->setRootViewController(split);
    window->layoutIfNeeded();
    ASSERT_TRUE(loaded(*featured));
    ASSERT_TRUE(loaded(*home));
    settle();
    size_t withSubrows = 0, withMany = 0, withoutURL = 0;
    for (const auto& row : featured->pageTable()->sections()[0]->rows()) {
        auto category = std::dynamic_pointer_cast<QDXFeaturedCategoryRow>(row);
        ASSERT_TRUE(category);
        // A bool adds as 0 or 1, so each counter counts categories.
        withSubrows += !category->subrows().empty();
        withMany += category->subrows().size() > 10;
        if (!category->url()) {
            ++withoutURL;
            continue;
        }
        // Each category URL must make a controller; the message names the one that does not.
        EXPECT_TRUE(NSURLQDXAdditions::toViewController(*NSURL::URLWithString(*category->url())))
            << *category->url();
    }
    // At least three categories with subcategories, exactly one with more than 10, and exactly one
    // without a URL.
    EXPECT_GE(withSubrows, 3u);
    EXPECT_EQ(withMany, 1u);
    EXPECT_EQ(withoutURL, 1u);

    // Selects category "1" so that the saved render shows its subcategories.
    featured->changeToCategory(std::string("1"));
    settle();
    // Saves a render of the whole window under the test's name.
    RenderedView shot(*window);
    shot.save("HomeServicesTest_builtInPortal");
}

}  // namespace
