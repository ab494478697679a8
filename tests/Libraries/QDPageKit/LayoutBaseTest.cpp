// The layout base: screen sizes, the view's life cycle, the tracking code down the tree,
// and layouts whose definition waits for data from the loopback server.
#include <gtest/gtest.h>

#include <cfloat>

#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDLinerLayout.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDScreenSize.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "PageKitViewTestSupport.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace {

// Counts each sizeToFit call and then passes it on to QDLinerLayout. This lets a test tell whether
// asking for the view measured the layout, and how many times.
class CountingLinerLayout : public QDLinerLayout {
public:
    int measured = 0;
    void sizeToFit() override {
        ++measured;
        QDLinerLayout::sizeToFit();
    }
};

// A table that counts its reloads.
class LayoutCountingTableView : public UITableView {
public:
    using UITableView::UITableView;
    int reloads = 0;
    // Counts before forwarding. The count therefore includes the reload showInTable makes itself,
    // as well as any reload a layout's loaded data schedules later.
    void reloadData() override {
        ++reloads;
        UITableView::reloadData();
    }
};

// One row per layout; the row is as high as the layout measures, its cell shows the layout's view.
class LayoutRowsSource : public NSObject, public UITableViewDataSource, public UITableViewDelegate {
public:
    std::vector<std::shared_ptr<QDLayout>> layouts;
    std::vector<double> heightsAsked;

    // The row count is layouts.size() for any section asked for. This is what keeps the row index
    // in range in the two methods below, which look up layouts by row without checking.
    int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t) override { return int64_t(layouts.size()); }
    // Measures the layout afresh on every height query and returns exactly its measured height.
    // Each query is also appended to heightsAsked, so heightsAsked.back() is the height the table
    // asked for most recently.
    double tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath& path) override {
        auto& layout = layouts[size_t(path.row())];
        layout->sizeToFit();
        heightsAsked.push_back(layout->size().height);
        return layout->size().height;
    }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, const NSIndexPath& path) override {
        auto cell = table->dequeueReusableCellWithIdentifier("LayoutRow");
        if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "LayoutRow");
        // The init-statement copies the subview list into a local before looping, because
        // removeFromSuperview changes the content view's own list. A reused cell thus drops
        // whatever layout view it showed before.
        for (auto subviews = cell->contentView()->subviews(); auto& subview : subviews) subview->removeFromSuperview();
        auto& layout = layouts[size_t(path.row())];
        // Marks the layout so that it places its children again, before its view goes into the new
        // cell.
        layout->setNeedLayout(true);
        cell->contentView()->addSubview(layout->view());
        return cell;
    }
};

}  // namespace

class LayoutBaseTest : public PageKitViewTest {
protected:
    // The screen-size test changes the orientation of the shared current device. It is put back to
    // portrait before the base class tears down, so later tests do not inherit a landscape device.
    void TearDown() override {
        UIDevice::currentDevice()->setOrientation(UIDeviceOrientationPortrait);
        PageKitViewTest::TearDown();
    }

    // A table in the window showing the layout as its one row.
    std::pair<std::shared_ptr<LayoutCountingTableView>, std::shared_ptr<LayoutRowsSource>> showInTable(
        const std::shared_ptr<QDLayout>& row) {
        auto table = std::make_shared<LayoutCountingTableView>(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
        auto source = std::make_shared<LayoutRowsSource>();
        source->layouts = {row};
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
        // reloadData followed by layoutIfNeeded makes the table ask for the row height and build
        // the cell before returning. As a result, heightsAsked already holds the first measurement
        // and the layout's view is in the window. This reload also counts in reloads.
        table->reloadData();
        table->layoutIfNeeded();
        // Returned as shared pointers, so the table and its data source stay alive as long as the
        // caller keeps the pair.
        return {table, source};
    }

    // A document of a layout whose content comes from the path on the loopback server.
    std::string dataLayout(const std::string& path, const std::string& members) {
        // members is spliced in after a comma, so it must hold at least one member. For example,
        // dataLayout("/data", "\"_width\": 300") gives {"QDLinerLayout": {"_dataURL": "<server
        // url>/data", "_width": 300}}.
        return R"({"QDLinerLayout": {"_dataURL": ")" + server.url(path) + "\", " + members + "}}";
    }
};

TEST_F(LayoutBaseTest, ScreenSizeFollowsTheDeviceKindAndOrientation) {
    struct Case {
        const char* idiom;
        UIDeviceOrientation orientation;
        float width, height;
    };
    // Pad: landscape is 1024 × 768 and portrait 768 × 1024; face up and face down count as
    // landscape, unknown as portrait. Phone: the same pattern with 480 × 320 and 320 × 480.
    const Case cases[] = {
        {"pad", UIDeviceOrientationLandscapeLeft, 1024, 768},  {"pad", UIDeviceOrientationLandscapeRight, 1024, 768},
        {"pad", UIDeviceOrientationPortrait, 768, 1024},       {"pad", UIDeviceOrientationPortraitUpsideDown, 768, 1024},
        {"pad", UIDeviceOrientationFaceUp, 1024, 768},         {"pad", UIDeviceOrientationFaceDown, 1024, 768},
        {"pad", UIDeviceOrientationUnknown, 768, 1024},        {"phone", UIDeviceOrientationLandscapeLeft, 480, 320},
        {"phone", UIDeviceOrientationPortrait, 320, 480},      {"phone", UIDeviceOrientationFaceUp, 480, 320},
        {"phone", UIDeviceOrientationUnknown, 320, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.idiom) + " " + std::to_string(int(c.orientation)));
        // Both the idiom override and the orientation are set before every read, so each case
        // stands on its own.
        Configuration::setOverride("device.idiom", Value(c.idiom));
        UIDevice::currentDevice()->setOrientation(c.orientation);
        EXPECT_EQ(QDScreenWidth(), c.width);
        EXPECT_EQ(QDScreenHeight(), c.height);
        // A new layout's context is the whole screen. A new item keeps the screen width but gets
        // FLT_MAX height, meaning unlimited height.
        EXPECT_EQ(QDLayout().contextSize(), CGSizeMake(c.width, c.height)) << "a new layout's room";
        EXPECT_EQ(QDViewItem().contextSize(), CGSizeMake(c.width, FLT_MAX)) << "a new item's room";
    }
}

TEST_F(LayoutBaseTest, AnUnmeasuredLayoutMeasuresOnceWhenItsViewIsFirstAskedFor) {
    auto layout = std::make_shared<CountingLinerLayout>();
    layout->setViewAttributes(test_support::json(R"({"_width": 200, "_height": 50, "backgroundColor": "red"})"));
    layout->setMarginLeft(10);
    // The first view() measures the layout. The frame follows from the 200 wide outer size less
    // the left margin of 10: it sits at x 10 and is 190 wide.
    auto view = layout->view();
    EXPECT_EQ(layout->measured, 1);
    EXPECT_EQ(view->frame(), CGRectMake(10, 0, 190, 50));
    EXPECT_TRUE(view->backgroundColor()->isEqual(UIColor::redColor())) << "plain attributes reach the view";
    // A loaded view is returned as is; the measured count staying at 1 shows no second
    // measurement.
    EXPECT_EQ(layout->view(), view);
    EXPECT_EQ(layout->measured, 1);
    EXPECT_TRUE(layout->isViewLoaded());

    // destroyView also resets the size to zero, so the next view() builds a new view and measures
    // again, bringing measured to 2.
    layout->destroyView();
    EXPECT_FALSE(layout->isViewLoaded());
    EXPECT_EQ(layout->size(), CGSizeZero);
    EXPECT_NE(layout->view(), view);
    EXPECT_EQ(layout->measured, 2);

    auto sized = std::make_shared<CountingLinerLayout>();
    // A size set directly skips measuring. With no background attribute the view is clear.
    sized->setSize({80, 20});
    EXPECT_EQ(sized->view()->frame(), CGRectMake(0, 0, 80, 20));
    EXPECT_EQ(sized->measured, 0) << "a layout given its size is not measured";
    EXPECT_TRUE(sized->view()->backgroundColor()->isEqual(UIColor::clearColor()));
}

TEST_F(LayoutBaseTest, ABackgroundItemFillsTheViewBehindTheChildren) {
    auto layout = pagekit_test::makeAs<QDLinerLayout>(R"({"QDLinerLayout": {"_width": 200, "_height": 60,
        "_backgroundViewItem": {"QDViewItem": {"_viewClass": "UIView", "backgroundColor": "blue"}},
        "_viewItems": [{"QDViewItem": {"_viewClass": "UIView", "_width": 40, "_height": 20, "backgroundColor": "red"}}]}})");
    auto view = layout->view();
    // The background item's view is subview 0, below the child's. It spans the layout's full 200 ×
    // 60, while the child keeps its own 40 × 20.
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(view->subviews()[0]->frame(), CGRectMake(0, 0, 200, 60));
    EXPECT_TRUE(view->subviews()[0]->backgroundColor()->isEqual(UIColor::blueColor()));
    EXPECT_EQ(view->subviews()[1]->frame(), CGRectMake(0, 0, 40, 20));
}

TEST_F(LayoutBaseTest, ALayoutWithADataURLKeepsItsDefinitionBack) {
    const std::string document = dataLayout("/data", R"("_gravity": 2, "_width": 300, "_marginLeft": 4,
        "backgroundColor": "red", "_viewItems": [{"QDViewItem": {"_viewClass": "UILabel"}}])");
    auto layout = pagekit_test::makeAs<QDLinerLayout>(document);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->dataURL(), server.url("/data"));
    // The whole definition is kept unapplied in layoutContent. Of its members, only the fixed
    // width of 300 is read now. Gravity, margin, items and view attributes stay at their defaults
    // until data arrives.
    EXPECT_EQ(layout->layoutContent(), test_support::json(document).dictionaryPtr()->get("QDLinerLayout"));
    EXPECT_EQ(layout->gravity(), 0);
    EXPECT_EQ(layout->marginLeft(), 0);
    EXPECT_TRUE(layout->viewItems().empty());
    EXPECT_TRUE(layout->viewAttributes().isNil());
    EXPECT_EQ(layout->fixedWidth(), 300);
    EXPECT_EQ(layout->fixedHeight(), 0);
    EXPECT_FALSE(layout->dataRequest()->isLoading()) << "nothing is requested before the view is asked for";
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LayoutBaseTest, ThePagesTrackingCodeReachesEveryItem) {
    auto table = pagekit_test::makeAs<QDPageTable>(R"({"QDPageTable": {"_trackCode": "Home",
        "_titleViewItem": {"QDViewItem": {}},
        "_headerLayout": {"QDLinerLayout": {"_viewItems": [{"QDViewItem": {}}]}},
        "_footerLayout": {"QDFrameLayout": {"_backgroundViewItem": {"QDViewItem": {}}}},
        "_sections": [{"QDTableSection": {"_rows": [{"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [
            {"QDViewItem": {}},
            {"QDLinerLayout": {"_viewItems": [{"QDViewItem": {}}, {"QDViewItem": {}}]}}]}}}}]}}]}})");
    ASSERT_TRUE(table);
    // Pushes the page's code down from the table. The walk below checks that it reached the title
    // item, header, footer and row layouts, including nested ones and background items.
    table->setPageTrackCodeOfViewItems(table->trackCode());
    std::vector<std::shared_ptr<QDViewItem>> items{table->titleViewItem()};
    // Recurses through each layout's children and its background item. A null background casts to
    // null, so it is skipped. Only items are collected, not the layouts themselves.
    std::function<void(const std::shared_ptr<NSObject>&)> collect = [&](const std::shared_ptr<NSObject>& object) {
        if (auto item = std::dynamic_pointer_cast<QDViewItem>(object)) items.push_back(item);
        if (auto layout = std::dynamic_pointer_cast<QDLayout>(object)) {
            for (auto& child : layout->viewItems()) collect(child);
            collect(layout->backgroundViewItem());
        }
    };
    collect(table->headerLayout());
    collect(table->footerLayout());
    collect(table->sections()[0]->rows()[0]->layout());
    // 1 title + 1 header child + 1 footer background + 1 row child + 2 in the nested layout = 6.
    ASSERT_EQ(items.size(), 6u);
    for (auto& item : items) EXPECT_EQ(item->pageTrackCode(), "Home");
}

TEST_F(LayoutBaseTest, WhileItsDataLoadsALayoutShowsAPlaceholderAsLargeAsDeclared) {
    auto gate = std::make_shared<TestGate>();
    // The response waits on the gate, so the request stays in flight until gate->open(). This is
    // what lets the test inspect the loading state.
    server.route("/held", [gate](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"title": "好货"})").waitFor(gate);
    });
    auto layout = pagekit_test::makeAs<QDLinerLayout>(dataLayout("/held", R"("_width": 300, "_height": "fill_parent")"));
    // The context gives 220 of height for "fill_parent", so the placeholder is 300 × 220 even
    // before any data arrives.
    layout->setContextSize({500, 220});
    auto area = stage({500, 220});
    auto placeholder = layout->view();
    area->addSubview(placeholder);
    EXPECT_TRUE(layout->isDataLoading());
    // While loading, view() returns the overlay view rather than the layout's real view.
    EXPECT_EQ(placeholder, layout->overlayView());
    EXPECT_EQ(placeholder->frame(), CGRectMake(0, 0, 300, 220));
    ASSERT_EQ(placeholder->subviews().size(), 1u);
    auto spinner = std::dynamic_pointer_cast<ActivityLabel>(placeholder->subviews()[0]);
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->text(), "正在加载...");
    EXPECT_EQ(spinner->style(), ActivityLabelStyleGray);
    EXPECT_EQ(spinner->frame(), placeholder->bounds());
    // A repeated view() returns the same placeholder. The single request counted at the end shows
    // it did not start a second load.
    EXPECT_EQ(layout->view(), placeholder) << "asked again while loading";
    ASSERT_TRUE(server.waitForRequestCount(1));

    RenderedView shot(*area);
    shot.save("LayoutBaseTest_loading");
    // More than 20 non-white pixels inside the placeholder shows the label was drawn. The 200
    // points to its right must stay untouched.
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 0, 300, 220), kPageWhite), 20) << "the activity label shows";
    EXPECT_EQ(shot.countDiffering(CGRectMake(300, 0, 200, 220), kPageWhite), 0);

    gate->open();
    ASSERT_TRUE(runUntil([&] { return layout->isDataLoaded(); }));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(LayoutBaseTest, AFailedLayoutShowsItsErrorForGood) {
    // A 500 status reaches the layout as a data error: dataError is set, while isDataLoading and
    // isDataLoaded are both false.
    server.route("/broken", [](const TestHTTPRequest&) { return TestHTTPResponse::text("no", 500); });
    auto layout = pagekit_test::makeAs<QDLinerLayout>(dataLayout("/broken", R"("_width": 400, "_height": 260)"));
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "Row");
    cell->setFrame(CGRectMake(0, 0, 400, 260));
    window->addSubview(cell);
    cell->contentView()->addSubview(layout->view());
    ASSERT_TRUE(runUntil([&] { return layout->dataError() != nullptr; }));
    EXPECT_FALSE(layout->isDataLoading());
    EXPECT_FALSE(layout->isDataLoaded());

    // Checks run both after the failure and after the rebuild: the overlay holds a single
    // QDErrorView with the failure texts, no action button, and the bundle image, sized to the
    // layout's declared 400 × 260.
    auto expectErrorShown = [&](const char* when) {
        SCOPED_TRACE(when);
        auto placeholder = layout->view();
        EXPECT_EQ(placeholder, layout->overlayView());
        ASSERT_EQ(placeholder->subviews().size(), 1u);
        auto error = std::dynamic_pointer_cast<QDErrorView>(placeholder->subviews()[0]);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->titleLabel()->text(), "加载失败");
        EXPECT_EQ(error->subtitleLabel()->text(), "请检查您的网络是否连接, 下拉页面重新加载");
        EXPECT_FALSE(error->actionButton());
        EXPECT_EQ(error->imageView()->image(), URLImageResponse::cachedImageForURL("bundle://loadingFailed.png"));
        EXPECT_TRUE(error->imageView()->image());
        EXPECT_EQ(error->frame(), CGRectMake(0, 0, 400, 260));
    };
    expectErrorShown("after the failure");

    // The cell is built again: its content loses its views and takes the layout's view again.
    for (auto subviews = cell->contentView()->subviews(); auto& subview : subviews) subview->removeFromSuperview();
    // Destroying and rebuilding the view must show the error again from the stored failure. The
    // request count below confirms the layout does not retry.
    layout->destroyView();
    cell->contentView()->addSubview(layout->view());
    expectErrorShown("in the rebuilt cell");
    EXPECT_EQ(server.requests().size(), 1u) << "not requested again";

    RenderedView shot(*cell);
    shot.save("LayoutBaseTest_failed");
    // One area checks the picture and one the texts: each must differ from white in more than 50
    // pixels.
    EXPECT_GT(shot.countDiffering(CGRectMake(150, 20, 100, 100), kPageWhite), 50) << "the picture";
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 140, 400, 100), kPageWhite), 50) << "the texts";
}

TEST_F(LayoutBaseTest, LoadedDataFillsTheDefinitionAndTheRealViewTakesThePlaceholdersPlace) {
    auto gate = std::make_shared<TestGate>();
    server.route("/shelf", [gate](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"title": "今日特价", "count": 3})").waitFor(gate);
    });
    // Row stacks its items vertically: a 20-high label, the data layout, then another 20-high
    // label. The data layout is the second item, so it is found at viewItems()[1].
    auto row = pagekit_test::makeAs<QDLinerLayout>(R"({"QDLinerLayout": {"_orientation": 1, "_width": 320, "_viewItems": [
        {"QDViewItem": {"_viewClass": "UILabel", "_width": 320, "_height": 20, "text": "头条"}},
        )" + dataLayout("/shelf", R"("_width": "fill_parent", "_height": 30, "_viewItems": [
            {"QDViewItem": {"_viewClass": "UILabel", "_width": 200, "_height": 30, "text": "{$title@view$}",
                            "tag": "{$count@view$}", "font": "{$missing@view$}"}}])") + R"(,
        {"QDViewItem": {"_viewClass": "UILabel", "_width": 320, "_height": 20, "text": "尾"}}]}})");
    ASSERT_TRUE(row);
    auto shelf = std::dynamic_pointer_cast<QDLayout>(row->viewItems()[1]);
    EXPECT_EQ(shelf->parentItem(), row.get());

    auto [table, source] = showInTable(row);
    // Before data arrives the shelf measures as its declared 30, so the row is 20 + 30 + 20 = 70.
    EXPECT_EQ(source->heightsAsked.back(), 70) << "20 + the placeholder's 30 + 20";
    ASSERT_TRUE(shelf->overlayView());
    EXPECT_EQ(shelf->overlayView()->superview(), row->view());
    // The placeholder sits in the row's view where the shelf goes, just below the 20-high first
    // label.
    EXPECT_EQ(shelf->overlayView()->frame(), CGRectMake(0, 20, 320, 30));
    ASSERT_TRUE(server.waitForRequestCount(1));
    // Captured after the request arrives, so later comparisons count only reloads caused by the
    // loaded data.
    const int reloadsBefore = table->reloads;

    gate->open();
    ASSERT_TRUE(runUntil([&] { return shelf->isDataLoaded(); }));
    // After loading, the row is marked to place its children again and the placeholder leaves the
    // view tree. The table reload itself is deferred to a later run-loop turn, so the count has
    // not moved yet.
    EXPECT_TRUE(row->needLayout()) << "the parent places its children again";
    EXPECT_EQ(table->reloads, reloadsBefore) << "the table reloads at the next turn";
    EXPECT_FALSE(shelf->overlayView()->superview()) << "the placeholder is taken out";
    auto shelfView = shelf->view();
    EXPECT_EQ(shelfView->superview(), row->loadedView());
    auto label = std::dynamic_pointer_cast<UILabel>(shelfView->subviews().at(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "今日特价");
    // "{$count@view$}" filled from the data's 3 becomes the label's tag. The title template fills
    // the text.
    EXPECT_EQ(label->tag(), 3);
    // Once the definition is built, the kept content and data are dropped, leaving the applied
    // attributes as a dictionary.
    EXPECT_TRUE(shelf->layoutContent().isNil());
    EXPECT_TRUE(shelf->layoutData().isNil());
    EXPECT_TRUE(shelf->viewAttributes().isDictionary());

    // Running the loop idle lets the deferred reload happen exactly once. After advancing time by
    // 1 the count must still be reloadsBefore + 1.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(table->reloads, reloadsBefore + 1);
    table->layoutIfNeeded();
    EXPECT_EQ(shelfView->frame(), CGRectMake(0, 20, 320, 30)) << "placed where the placeholder was";
    advance(1);
    EXPECT_EQ(table->reloads, reloadsBefore + 1) << "once";

    RenderedView shot(*table);
    shot.save("LayoutBaseTest_loaded");
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 20, 200, 30), kPageWhite), 20) << "the loaded title";
}

TEST_F(LayoutBaseTest, ARowTakesTheLoadedHeightAfterTheReload) {
    // The data gives the height: the placeholder has none, the loaded layout is 90 high.
    server.route("/grow", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"h": 90})"); });
    auto row = pagekit_test::makeAs<QDLinerLayout>(R"({"QDLinerLayout": {"_orientation": 1, "_viewItems": [
        {"QDViewItem": {"_viewClass": "UILabel", "_width": 320, "_height": 20, "text": "头条"}}, )" +
                                                   dataLayout("/grow", R"("_width": 320, "_height": "{$h@view$}",
            "_viewItems": [{"QDViewItem": {"_viewClass": "UIView", "_width": 320, "_height": 10}}])") + "]}}");
    auto [table, source] = showInTable(row);
    // The placeholder height comes from a template with no data yet, so it adds nothing and the
    // row is 20.
    EXPECT_EQ(source->heightsAsked.back(), 20);
    auto grow = std::dynamic_pointer_cast<QDLayout>(row->viewItems()[1]);
    ASSERT_TRUE(runUntil([&] { return grow->isDataLoaded(); }));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    table->layoutIfNeeded();
    // After the load and reload the data sets the height to 90, so the row is 20 + 90 = 110. The
    // table's row rect agrees with this.
    EXPECT_EQ(source->heightsAsked.back(), 110);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)).size.height, 110);
    EXPECT_EQ(grow->view()->frame(), CGRectMake(0, 20, 320, 90));
}

TEST_F(LayoutBaseTest, AnAnswerThatIsNoJSONIsDroppedFromTheCacheAndTheDefinitionBuiltWithoutData) {
    // A text answer cannot be parsed as JSON. The test expects no error, a loaded state, and the
    // definition built as if there were no data.
    server.route("/page.html", [](const TestHTTPRequest&) { return TestHTTPResponse::text("<html>维护中</html>"); });
    auto layout = pagekit_test::makeAs<QDLinerLayout>(dataLayout("/page.html", R"("_width": 200, "_height": 40,
        "_viewItems": [{"QDViewItem": {"_viewClass": "UILabel", "_width": 200, "_height": 20, "text": "固定"}},
                       {"QDViewItem": {"_viewClass": "UILabel", "_width": 200, "_height": 20, "text": "{$title@view$}"}}])"));
    auto page = std::make_shared<QDPageTable>();
    layout->setParentItem(page.get());
    auto area = stage({200, 40});
    area->addSubview(layout->view());
    ASSERT_TRUE(runUntil([&] { return layout->isDataLoaded(); }));
    // The unparsable body must not remain in the cache under its URL.
    EXPECT_FALSE(cache->hasDataForURL(server.url("/page.html")));
    EXPECT_TRUE(layout->dataError() == nullptr);
    auto view = layout->view();
    EXPECT_EQ(view->superview(), area);
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(view->subviews()[0])->text(), "固定");
    // The templated title has nothing to fill it, so the label's text is empty while the fixed
    // label keeps its text.
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(view->subviews()[1])->text(), "") << "the placeholder's member is left out";
}

TEST_F(LayoutBaseTest, TheDataRequestCarriesThePagesCacheSettings) {
    server.route("/cached", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"title": "网络"})"); });
    const std::string rowLayout = dataLayout("/cached", R"("_width": 200, "_height": 20, "_viewItems": [
        {"QDViewItem": {"_viewClass": "UILabel", "_width": 200, "_height": 20, "text": "{$title@view$}"}}])");
    auto table = pagekit_test::makeAs<QDPageTable>(
        R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [{"QDTableRow": {"_layout": )" + rowLayout +
        "}}]}}]}}");
    table->setPageRequestCachePolicy(URLRequestCachePolicyMemory | URLRequestCachePolicyDisk);
    table->setPageExpirationAge(600);
    auto layout = table->sections()[0]->rows()[0]->layout();
    EXPECT_EQ(layout->page(), table);
    // 3 is Memory | Disk combined, copied from the page that owns the row.
    EXPECT_EQ(layout->dataRequest()->cachePolicy(), 3u);
    EXPECT_EQ(layout->dataRequest()->cacheExpirationAge(), 600);

    // Data stored five minutes ago is fresh for the page: it is shown at once, without the network.
    const std::string stored = R"({"title": "缓存"})";
    // The stored data is 300 seconds old when view() runs, within the 600-second age. view()
    // therefore finishes the load at once from the cache, without any request.
    cache->storeDataForURL(Bytes(stored.begin(), stored.end()), server.url("/cached"));
    advance(300);
    auto view = layout->view();
    EXPECT_TRUE(layout->isDataLoaded());
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(view->subviews().at(0))->text(), "缓存");
    EXPECT_TRUE(server.requests().empty());

    // Outside a page: no cache settings, so the same stored data is not used.
    auto loose = pagekit_test::makeAs<QDLinerLayout>(rowLayout);
    EXPECT_EQ(loose->page(), nullptr);
    EXPECT_EQ(loose->dataRequest()->cachePolicy(), unsigned(URLRequestCachePolicyNone));
    EXPECT_EQ(loose->dataRequest()->cacheExpirationAge(), 0);
    loose->view();
    ASSERT_TRUE(runUntil([&] { return loose->isDataLoaded(); }));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(loose->view()->subviews().at(0))->text(), "网络");
}

TEST_F(LayoutBaseTest, ANewDataURLReplacesARunningLoad) {
    auto gate = std::make_shared<TestGate>();
    server.route("/first", [gate](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"t": "一"})").waitFor(gate); });
    server.route("/second", [](const TestHTTPRequest&) { return TestHTTPResponse::json(R"({"t": "二"})"); });
    auto layout = std::make_shared<QDLinerLayout>();
    layout->setLayoutContent(test_support::json(R"({"_width": 100, "_height": 20, "_viewItems": [
        {"QDViewItem": {"_viewClass": "UILabel", "_width": 100, "_height": 20, "text": "{$t@view$}"}}]})"));
    // Content and URL are set directly here rather than parsed, with the same effect as _dataURL
    // in a document.
    layout->setDataURL(server.url("/first"));
    auto area = stage({100, 20});
    area->addSubview(layout->view());
    ASSERT_TRUE(server.waitForRequestCount(1));

    // The view is already shown, so the new URL is requested at once while the first request is
    // still held by the gate.
    layout->setDataURL(server.url("/second"));
    EXPECT_TRUE(layout->isDataLoading()) << "shown in a view: sent at once";
    ASSERT_TRUE(runUntil([&] { return layout->isDataLoaded(); }));
    EXPECT_EQ(layout->dataRequest()->urlPath(), server.url("/second"));
    // The held first answer is released only after the second load has finished. The label still
    // showing the second answer shows that the late first answer does not replace it.
    gate->open();
    NSRunLoop::mainRunLoop()->runUntilIdle();
    auto view = layout->view();
    EXPECT_EQ(view->superview(), area);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(view->subviews().at(0))->text(), "二");
}
