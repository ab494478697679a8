// The featured categories page in a split screen, driven with synthetic taps: unfolding and
// folding, the marks, scrolling, the stacks it shows in the detail and keeps, and the click
// records.
#include <gtest/gtest.h>

#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoriesViewController.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoryCell.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoryRow.h"
#include "Libraries/QDShell/Portal/QDXFeaturedSubCategoryCell.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "PortalTestSupport.h"
#include "Support/UserTrack/TrackedRecords.h"

namespace {

// Row heights used both in the layouts and in the expected offsets. With nothing unfolded, row 1
// (b) starts at 100.
constexpr double kFeaturedCategoryHeight = 100;
constexpr double kFeaturedSubHeight = 80;

// A controller URL whose _obj_properties query sets the screen's name, so detailRoot can tell
// which category opened a stack; "a2" gives a screen named "a2".
std::string featuredScreenURL(const std::string& name) {
    return "controller://PortalTestScreen?_obj_properties=" + QueryString::stringForHttpRequest(R"({"name":")" + name + R"("})");
}

// One button filling a layout of the given width and height, with interaction turned off; its
// selected state is what marked() reads.
Value featuredLayout(const std::string& title, double height) {
    return Value::dictionary(
        {{"QDLinerLayout",
          Value::dictionary({{"_width", Value(256)},
                             {"_height", Value(height)},
                             {"_viewItems", Value::array({Value::dictionary(
                                                {{"QDViewItem", Value::dictionary({{"_viewClass", Value("StyledButton")},
                                                                                   {"_width", Value(256)},
                                                                                   {"_height", Value(height)},
                                                                                   {"userInteractionEnabled", Value(false)},
                                                                                   {"buttonTitles", Value::dictionary(
                                                                                        {{"0", Value(title)}})}})}})})}})}});
}

// A category of the page: its id is its name in lower case letters; subrows "<id>1", "<id>2", ...
Value featuredCategory(const std::string& id, bool withURL, int subrows) {
    // _url is left out when withURL is false, which is how d becomes a category without a stack.
    Value row = Value::dictionary({{"_categoryId", Value(id)}, {"_layout", featuredLayout(id, kFeaturedCategoryHeight)}});
    if (withURL) row.setObjectForKey(Value(featuredScreenURL(id)), "_url");
    Value subs = Value::array();
    for (int i = 1; i <= subrows; ++i) {
        const std::string sub = id + std::to_string(i);
        subs.addObject(Value::dictionary({{"QDXFeaturedSubCategoryRow",
                                           Value::dictionary({{"_categoryId", Value(sub)},
                                                              {"_url", Value(featuredScreenURL(sub))},
                                                              {"_layout", featuredLayout(sub, kFeaturedSubHeight)}})}}));
    }
    // _subrows is only set when there is at least one, so e, f and g carry no subrows key.
    if (subrows) row.setObjectForKey(subs, "_subrows");
    return Value::dictionary({{"QDXFeaturedCategoryRow", row}});
}

// Categories a (3 subrows), b (1), c (12), d (no URL, 1), e, f, g.
std::string featuredDocument() {
    // The order fixes the positions before any unfolding: a 0, b 1, c 2, d 3, e 4, f 5, g 6.
    Value rows = Value::array({featuredCategory("a", true, 3), featuredCategory("b", true, 1), featuredCategory("c", true, 12),
                               featuredCategory("d", false, 1), featuredCategory("e", true, 0),
                               featuredCategory("f", true, 0), featuredCategory("g", true, 0)});
    // Wraps the rows in one section of a QDPageTable, which is the document served at /featured.
    return JSON::write(Value::dictionary(
        {{"QDPageTable", Value::dictionary({{"_sections", Value::array({Value::dictionary(
                                                             {{"QDTableSection", Value::dictionary({{"_rows", rows}})}})})}})}}));
}

class FeaturedCategoriesTest : public PortalTest {
protected:
    std::shared_ptr<QDXFeaturedCategoriesViewController> page;
    std::shared_ptr<QDSplitViewController> split;
    std::shared_ptr<UIViewController> placeholder = std::make_shared<UIViewController>();

    void SetUp() override {
        PortalTest::SetUp();
        // Every makePage loads from this route, so each new page reads the same document.
        server.route("/featured", [](const TestHTTPRequest&) { return TestHTTPResponse::text(featuredDocument()); });
        makePage();
    }
    // A new page as the master of a new split screen in the window, loaded.
    void makePage() {
        // The previous root is dropped first, so the old page and split are released before new
        // ones are made.
        window->setRootViewController(nullptr);
        Value args[] = {Value(server.url("/featured"))};
        // Created by name through the registered initWithPageURL: initializer and checked against
        // UIViewController; the cast fails if the result is not the featured page.
        page = std::dynamic_pointer_cast<QDXFeaturedCategoriesViewController>(NSObjectCreateByNameWithInitializer(
            "QDXFeaturedCategoriesViewController", "initWithPageURL:", args, UIViewController::staticClass()));
        ASSERT_TRUE(page);
        split = QDSplitViewController::initWithMasterViewControllerDetailViewController(
            QDNavigationController::initWithRootViewController(page), placeholder);
        // Keeps the master shown in portrait, so the table is laid out and can be tapped.
        split->setShowMasterInPortrait(true);
        window->setRootViewController(split);
        window->layoutIfNeeded();
        // Waits until the page table exists, the model has finished loading and the table view
        // exists, then lets layout and animations run.
        ASSERT_TRUE(runUntil([&] { return page->pageTable() && !page->pageModel()->isLoading() && page->tableView(); }));
        settle();
    }
    void TearDown() override {
        page.reset();
        split.reset();
        PortalTest::TearDown();
    }
    // Lets layouts, the navigation they start and the animations run (twice, for what the
    // first round starts).
    void settle(double seconds = 1) {
        for (int round = 0; round < 2; ++round) {
            window->layoutIfNeeded();
            advance(seconds);
        }
    }
    std::shared_ptr<UITableView> table() { return page->tableView(); }
    // Taps the row shown at a position (scrolled into sight first).
    void tapRow(int64_t row) {
        // Scrolls first without animation so the row's cell exists and can be tapped.
        const NSIndexPath path(0, row);
        table()->scrollToRowAtIndexPathAtScrollPositionAnimated(path, UITableViewScrollPositionNone, false);
        auto cell = table()->cellForRowAtIndexPath(path);
        ASSERT_TRUE(cell) << "row " << row;
        ASSERT_TRUE(UITouchInjector::tap(cell)) << "row " << row;
        settle();
    }
    std::shared_ptr<QDXFeaturedCategoryRow> category(const std::string& id) {
        // Null when no row has that id.
        return std::dynamic_pointer_cast<QDXFeaturedCategoryRow>(page->rowItemForCategoryId(id));
    }
    // The ids of the unfolded categories.
    std::vector<std::string> unfolded() {
        std::vector<std::string> ids;
        // Checks the categories in document order, so the result is ordered a to g, whatever the
        // tap order.
        for (const char* id : {"a", "b", "c", "d", "e", "f", "g"})
            if (category(id)->expanded()) ids.push_back(id);
        return ids;
    }
    // The ids of the shown rows that are marked.
    std::vector<std::string> marked() {
        std::vector<std::string> ids;
        // Walks the shown rows in order, skipping rows whose layout view is not loaded. The mark
        // is the selected state of the layout view's first subview, the button. With a unfolded
        // and a2 picked, this gives a, then a2.
        for (int64_t i = 0; i < table()->numberOfRowsInSection(0); ++i) {
            auto row = page->rowItemForIndexPath(NSIndexPath(0, i));
            if (!row || !row->layout()->isViewLoaded()) continue;
            auto button = std::dynamic_pointer_cast<UIControl>(row->layout()->view()->subviews().front());
            if (!button || !button->isSelected()) continue;
            auto category = std::dynamic_pointer_cast<QDXFeaturedCategoryRow>(row);
            auto sub = std::dynamic_pointer_cast<QDXFeaturedSubCategoryRow>(row);
            ids.push_back(category ? category->categoryId().value_or("") : sub->categoryId().value_or(""));
        }
        return ids;
    }
    // Where scrolling a row's top to the voz ends, within what the table can scroll.
    double vozOffset(double rowTop) {
        // The largest offset is the content height minus the visible height, never below 0. For a
        // row top of 100, 1000 of content in a 600-high table gives 100; 650 of content gives 50.
        const double most = std::max(0.0, table()->contentSize().height - table()->bounds().size.height);
        return std::clamp(rowTop, 0.0, most);
    }
    // The name of the screen at the root of the detail's stack ("" when the detail is no stack).
    std::string detailRoot() {
        // Gives "" while the detail is still the placeholder or any other non-stack, and "?" when
        // the stack's root is some other class.
        auto stack = std::dynamic_pointer_cast<QDNavigationController>(split->detailViewController());
        if (!stack) return "";
        auto screen = std::dynamic_pointer_cast<PortalTestScreen>(stack->viewControllers().front());
        return screen ? screen->name : "?";
    }
    std::shared_ptr<QDNavigationController> keptStack(const std::string& id) {
        // Null when the page keeps no stack for that id.
        auto found = page->categoryNavigationControllers().find(id);
        return found == page->categoryNavigationControllers().end() ? nullptr : found->second;
    }
    // The offset that centres a row, within what the table can scroll.
    double centredOffset(int64_t row) {
        // Puts the row's middle in the middle of the table, then clamps. A row at 1160, 80 high,
        // in a 600-high table gives 1160 + 40 − 300 = 900 before clamping.
        const CGRect rect = table()->rectForRowAtIndexPath(NSIndexPath(0, row));
        const double height = table()->bounds().size.height;
        const double most = std::max(0.0, table()->contentSize().height - height);
        return std::clamp(rect.origin.y + rect.size.height / 2 - height / 2, 0.0, most);
    }
    std::vector<std::string> clicks() {
        std::vector<std::string> names;
        // Reads the records kept under the temporary home and keeps the fifth field of those whose
        // fourth field is "2101"; records with fewer than five fields are skipped.
        for (auto& record : trackedRecords(home.path()))
            if (auto f = trace_test::fields(record); f.size() > 4 && f[3] == "2101") names.push_back(f[4]);
        return names;
    }
};

// b has one subrow, so unfolding it inserts row 2 and the 7 rows become 8; b's top at 100 is where
// the table scrolls.
TEST_F(FeaturedCategoriesTest, ATappedCategoryUnfoldsAloneIsMarkedScrolledToTheVozAndShowsItsStack) {
    EXPECT_EQ(table()->numberOfRowsInSection(0), 7);
    auto categoryCell = table()->cellForRowAtIndexPath(NSIndexPath(0, 1));
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXFeaturedCategoryCell>(categoryCell));
    EXPECT_EQ(categoryCell->accessoryType(), UITableViewCellAccessoryNone) << "rows start without an accessory";

    tapRow(1);  // b
    EXPECT_EQ(unfolded(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 8);
    EXPECT_TRUE(std::dynamic_pointer_cast<QDXFeaturedSubCategoryCell>(table()->cellForRowAtIndexPath(NSIndexPath(0, 2))));
    EXPECT_EQ(marked(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(table()->contentOffset().y, vozOffset(kFeaturedCategoryHeight));
    EXPECT_EQ(detailRoot(), "b");
    EXPECT_EQ(page->cachedCategoryIds(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(table()->indexPathForSelectedRow(), NSIndexPath(0, 1)) << "the tapped row stays selected";

    // Tapping a folds b; a's three subrows follow at rows 1 to 3, so row 2 is a2.
    tapRow(0);  // a: b folds
    EXPECT_EQ(unfolded(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(marked(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(detailRoot(), "a");
    tapRow(2);  // a2
    EXPECT_EQ(marked(), (std::vector<std::string>{"a", "a2"}));
    EXPECT_EQ(detailRoot(), "a2");
    // Kept ids run newest first: a2's stack, then a's, then b's.
    EXPECT_EQ(page->cachedCategoryIds(), (std::vector<std::string>{"a2", "a", "b"}));

    // Three taps give three click records in tap order, each ending in the button name of the
    // tapped row.
    const auto recorded = clicks();
    ASSERT_EQ(recorded.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(NSString::hasSuffix(recorded[i], std::vector<std::string>{"Button-b", "Button-a", "Button-a2"}[i]))
            << recorded[i];

    // Saves an image of the window in this state.
    RenderedView shot(*window);
    shot.save("FeaturedCategoriesTest_unfolded");
}

TEST_F(FeaturedCategoriesTest, SelectionsFollowTheStepsOfTheCategoryRules) {
    // The state expected after each tap: unfolded ids, marked ids, currentSelectedCategoryId (""
    // when none) and the detail's root.
    struct Step {
        const char* tap;  // a category or subcategory id; "-" for changeToCategory: nil
        std::vector<std::string> unfolded, marked;
        std::string current, detail;
    };
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    const Scenario scenarios[] = {
        {"a folded category brings back its last subcategory",
         {{"a", {"a"}, {"a"}, "a", "a"}, {"a2", {"a"}, {"a", "a2"}, "a2", "a2"}, {"b", {"b"}, {"b"}, "b", "b"},
          {"a", {"a"}, {"a", "a2"}, "a2", "a2"}}},
        {"the selected unfolded category at its stack's root folds",
         {{"a", {"a"}, {"a"}, "a", "a"}, {"a", {}, {"a"}, "a", "a"}}},
        {"the unfolded category with a subcategory selected folds and shows its own stack",
         {{"a", {"a"}, {"a"}, "a", "a"}, {"a1", {"a"}, {"a", "a1"}, "a1", "a1"}, {"a", {}, {"a"}, "a", "a"}}},
        {"an unfolded category without a stack stays unfolded and opens nothing",
         {{"d", {"d"}, {"d"}, "d", ""}, {"d", {"d"}, {"d"}, "d", ""}}},
        {"nil folds everything and clears the marks",
         {{"a", {"a"}, {"a"}, "a", "a"}, {"a3", {"a"}, {"a", "a3"}, "a3", "a3"}, {"-", {}, {}, "", "a3"}}},
    };
    // Each scenario starts from a new page, so unfolding, marks and kept stacks do not carry over.
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        makePage();
        for (const Step& step : scenario.steps) {
            SCOPED_TRACE(step.tap);
            if (std::string(step.tap) == "-") {
                // nil clears the selection, but the last scenario shows the detail keeps the stack
                // shown before (a3).
                page->changeToCategory(std::nullopt);
                settle();
            } else {
                // Finds the row's current position by identity, because positions shift as
                // categories unfold; a subcategory is only found while its category is unfolded.
                auto row = page->rowItemForCategoryId(std::string(step.tap));
                auto shown = table()->numberOfRowsInSection(0);
                int64_t at = -1;
                for (int64_t i = 0; i < shown; ++i)
                    if (page->rowItemForIndexPath(NSIndexPath(0, i)) == row) at = i;
                ASSERT_GE(at, 0);
                tapRow(at);
            }
            EXPECT_EQ(unfolded(), step.unfolded);
            EXPECT_EQ(marked(), step.marked);
            EXPECT_EQ(page->currentSelectedCategoryId().value_or(""), step.current);
            EXPECT_EQ(detailRoot(), step.detail);
        }
    }
}

TEST_F(FeaturedCategoriesTest, ADeeperStackPopsToItsRootWithTheReverseStyleExceptDuringARotation) {
    tapRow(0);  // a
    // The page keeps a's stack; pushing onto it makes it deeper than its root.
    auto stack = keptStack("a");
    ASSERT_TRUE(stack);
    stack->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    settle();
    auto watch = std::make_shared<TransitionStyleRecorder>();
    // Set as delegate, the recorder lists the style of each later transition, so the pop's style
    // can be checked.
    stack->setDelegate(watch);

    tapRow(0);  // a again, its stack is deeper: stays unfolded, pops
    EXPECT_EQ(unfolded(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(watch->styles, (std::vector<QDTransitionStyle>{QDTransitionStyleSlideRight}));

    // A rotation shows the page again without popping the shown stack.
    stack->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    settle();
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    // willRotate sets the skip flag; didShowModel then shows the page without popping the two-deep
    // stack and clears the flag.
    page->willRotateToInterfaceOrientationDuration(UIInterfaceOrientationLandscapeLeft, 0.3);
    EXPECT_TRUE(page->skipPopToCategoryRootDuringRotation());
    page->didShowModel(false);
    settle();
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_FALSE(page->skipPopToCategoryRootDuringRotation());
    stack->setDelegate(nullptr);
}

TEST_F(FeaturedCategoriesTest, ACategoryOfManySubrowsScrollsToTheVozOnceThenCentres) {
    // c's first tap scrolls its top to the voz and sets the flag; later taps on its subrows centre
    // the tapped row instead.
    EXPECT_FALSE(category("c")->hasScrolledToVoz());
    tapRow(2);  // c, 12 subrows
    EXPECT_TRUE(category("c")->hasScrolledToVoz());

    // With c unfolded at row 2, its subrows fill rows 3 to 14, so row 13 is c11 and row 14 is c12.
    tapRow(13);  // c11
    EXPECT_EQ(page->currentSelectedCategoryId(), "c11");
    EXPECT_EQ(table()->contentOffset().y, centredOffset(13)) << "only the selected row is centred";
    EXPECT_GT(table()->contentOffset().y, 2 * kFeaturedCategoryHeight) << "not back at the category";
    tapRow(14);  // c12
    EXPECT_EQ(table()->contentOffset().y, centredOffset(14));

    // Tapping b folds c; b stays at row 1 with its top at 100.
    tapRow(1);  // b: at most 10 subrows, scrolled to the voz every time
    EXPECT_EQ(table()->contentOffset().y, vozOffset(kFeaturedCategoryHeight));
}

TEST_F(FeaturedCategoriesTest, FiveStacksAreKeptAndAMemoryWarningKeepsTheCurrentOne) {
    // Opens five stacks in turn, settling after each one through the comma operator.
    for (const char* id : {"a", "b", "e", "f", "g"}) page->changeToCategory(std::string(id)), settle();
    auto firstA = keptStack("a");
    ASSERT_TRUE(firstA);
    page->changeToCategory(std::string("b"));  // reused: keeps its place
    settle();
    // Newest-created first; reopening b does not move it ahead of e, f and g.
    EXPECT_EQ(page->cachedCategoryIds(), (std::vector<std::string>{"g", "f", "e", "b", "a"}));

    page->changeToCategory(std::string("c"));  // a sixth new stack drops the oldest-created
    settle();
    EXPECT_EQ(page->cachedCategoryIds(), (std::vector<std::string>{"c", "g", "f", "e", "b"}));
    EXPECT_FALSE(keptStack("a"));
    EXPECT_EQ(detailRoot(), "c");
    page->changeToCategory(std::string("a"));
    settle();
    // a's stack was dropped, so showing a again builds a new stack object.
    EXPECT_NE(keptStack("a"), firstA) << "made again";

    // After the warning, only the stack of the current category, a, is kept.
    page->didReceiveMemoryWarning();
    EXPECT_EQ(page->cachedCategoryIds(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(page->categoryNavigationControllers().size(), 1u);
    EXPECT_TRUE(keptStack("a"));
}

TEST_F(FeaturedCategoriesTest, RowsAreMadeFromThePageDocumentByName) {
    // A subrow of another row type is left out of subrows, so only x1 remains.
    auto row = pagekit_test::makeAs<QDXFeaturedCategoryRow>(
        R"({"QDXFeaturedCategoryRow": {"_categoryId": "x", "_expanded": true,
            "_subrows": [{"QDXFeaturedSubCategoryRow": {"_categoryId": "x1"}}, {"QDTableRow": {}}]}})");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->categoryId(), "x");
    EXPECT_TRUE(row->expanded());
    ASSERT_EQ(row->subrows().size(), 1u) << "only subcategory rows";
    EXPECT_EQ(row->subrows()[0]->categoryId(), "x1");
    EXPECT_EQ(row->tableViewCellAccessoryType(), -1);
    EXPECT_EQ(row->subrows()[0]->tableViewCellAccessoryType(), -1);
    EXPECT_EQ(row->transitionStyle(), 5);
    // categoryId can be set by key.
    row->setValueForKey(Value("y"), "categoryId");
    EXPECT_EQ(row->categoryId(), "y");
    EXPECT_TRUE(page->isFeaturedCategoryRowItem(row));
    EXPECT_FALSE(page->isFeaturedCategoryRowItem(row->subrows()[0]));
    EXPECT_TRUE(page->isSubCategoryRowItem(row->subrows()[0]));
    // targetURL is the URL passed to initWithPageURL: in makePage.
    EXPECT_EQ(page->targetURL(), server.url("/featured"));
    EXPECT_EQ(page->localDataPath(), "featured_categories.json");
}

}  // namespace
