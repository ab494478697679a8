// The page table screen on screen with page documents and list pages from loopback: the
// pagination section, rows and their cells, taps, pull to refresh with its header, the cap on
// row layouts with views, pagination failures and the full-screen mode.
#include <gtest/gtest.h>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPagePaginationDataModel.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDPageTableViewController.h"
#include "Libraries/QDPageKit/QDPaginationDataLoadingCell.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "PageModelTestSupport.h"
#include "Platform/TableFramework/Views/DragRefreshHeaderView.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/TextMeasurementCache.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITouch.h"
#include "Support/UIKit/CountingTextMeasurer.h"
#include "Platform/UIKit/UITouchInjector.h"

// A view a row's items name: counts the views made and measured, and measures 40 × 30.
class PageTableCountedView : public UIView {
    QD_CLASS(PageTableCountedView, UIView)
public:
    static inline int made = 0, measured = 0;
    PageTableCountedView() { ++made; }
    CGSize sizeThatFits(CGSize) const override {
        ++measured;
        return {40, 30};
    }
};
QD_IMPLEMENT_CLASS(PageTableCountedView)

namespace {

// Counts the full-screen calls.
class FullScreenCountingPageTable : public QDPageTableViewController {
public:
    int began = 0, ended = 0;
    void beginFullScreen() override { ++began; }
    void endFullScreen() override { ++ended; }
    static std::shared_ptr<FullScreenCountingPageTable> initWithPageURL(const std::string& url) {
        auto controller = std::make_shared<FullScreenCountingPageTable>();
        controller->initializeWithPageURL(url);
        return controller;
    }
};

class PageTableViewControllerTest : public PageModelTest {
protected:
    void SetUp() override {
        PageModelTest::SetUp();
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    }
    void show(const std::shared_ptr<UIViewController>& controller) {
        window->setRootViewController(controller);
        window->layoutIfNeeded();
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    // The error view the screen shows over its content, if any.
    static std::shared_ptr<QDErrorView> errorViewOf(QDPageTableViewController& controller) {
        for (const auto& view : controller.QDModelViewController::overlayView()->subviews())
            if (auto found = std::dynamic_pointer_cast<QDErrorView>(view)) return found;
        return nullptr;
    }
    bool tableShown(QDPageTableViewController& controller) {
        return runUntil([&] {
            return controller.pageTable() && !controller.pageModel()->isLoading() && controller.tableView() &&
                   controller.tableView()->superview();
        });
    }
    template <class C = QDPageTableViewController>
    std::shared_ptr<C> showPage(const std::string& path) {
        auto controller = C::initWithPageURL(server.url(path));
        show(controller);
        EXPECT_TRUE(tableShown(*controller));
        controller->tableView()->layoutIfNeeded();
        return controller;
    }
    // A row of a layout `height` points high, with the members given.
    static std::string row(double height, const std::string& members = "") {
        return R"({"QDTableRow": {)" + members + (members.empty() ? "" : ", ") +
               R"("_layout": {"QDLinerLayout": {"_width": 768, "_height": )" + std::to_string(height) + "}}}}";
    }
    static std::string rows(int count, double height, const std::string& members = "") {
        std::string out;
        for (int i = 0; i < count; ++i) out += (i ? "," : "") + row(height, members);
        return out;
    }
    void servePageTable(const std::string& path, const std::string& sections, const std::string& extra = "") {
        serveText(path, R"({"QDPageTable": {)" + extra + (extra.empty() ? "" : ", ") + R"("_sections": [)" + sections + "]}}");
    }
    static std::string section(const std::string& rowList) { return R"({"QDTableSection": {"_rows": [)" + rowList + "]}}"; }
    // The pagination members of a page table over "/list" (10 a page).
    std::string paginated() {
        return R"("_paginationEnabled": true, "_paginationDataURL": ")" + server.url("/list") +
               R"(?page={$pageNo$}&size={$pageSize$}", "_pageSize": 10, "_totalCountKeyPath": "{$data$$total$}",
            "_paginationDataKeyPath": "{$data$$list$}", "*_paginationTemplate": )" + row(80, R"("_url": "{$_row_items[0]$$id@page$}")");
    }
    static std::string listPage(int items, int total) {
        std::string list;
        for (int i = 1; i <= items; ++i) list += (i > 1 ? "," : "") + std::string(R"({"id": "item)") + std::to_string(i) + "\"}";
        return R"({"data": {"total": )" + std::to_string(total) + R"(, "list": [)" + list + "]}}";
    }
    static size_t liveRowViews(QDPageTable& table) {
        size_t live = 0;
        for (const auto& s : table.sections())
            for (const auto& r : s->rows()) live += r->layout() && r->layout()->isViewLoaded();
        return live;
    }
    // Drags the table from its middle down (positive) or up until its offset is `target`,
    // then lets go; answers the offset at the release.
    double dragTableTo(UITableView& table, double target) {
        const CGRect frame = table.convertRectToView(table.bounds(), nullptr);
        CGPoint point = CGPointMake(CGRectGetMidX(frame), frame.origin.y + 200);
        auto touch = UITouchInjector::touchDown(window, point);
        for (int step = 0; step < 2000 && std::abs(table.contentOffset().y - target) > 1e-9; ++step) {
            const double missing = target - table.contentOffset().y;
            // Beyond the top the table moves half as far as the finger.
            const double move = table.contentOffset().y < 0 || target < 0 ? -missing * 2 : -missing;
            point.y += std::clamp(move, -20.0, 20.0);
            clock->advance(0.1);  // slowly: no fling
            UITouchInjector::touchMove(touch, point);
        }
        const double released = table.contentOffset().y;
        clock->advance(0.1);
        UITouchInjector::touchUp(touch, point);
        return released;
    }
};

TEST_F(PageTableViewControllerTest, PaginationSectionLoadsOnePageAtATimeAndGoesAtTheEnd) {
    servePageTable("/page", section(rows(2, 100)), paginated());
    auto gate = std::make_shared<TestGate>();
    server.route("/list", [gate](const TestHTTPRequest&) { return TestHTTPResponse::json(listPage(2, 2)).waitFor(gate); });
    auto controller = showPage("/page");
    auto table = controller->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(1, 0)).size.height, 60);
    auto cell = std::dynamic_pointer_cast<QDPaginationDataLoadingCell>(table->cellForRowAtIndexPath(NSIndexPath(1, 0)));
    ASSERT_TRUE(cell) << "the pagination cell is on screen";
    EXPECT_EQ(cell->reuseIdentifier(), "QDPaginationDataLoadingCell");
    EXPECT_EQ(cell->textLabel()->text(), "正在加载...");
    ASSERT_TRUE(runUntil([&] { return requestsTo("/list") == 1; }));
    ASSERT_TRUE(controller->paginationDataModel()->isLoading());
    // The cell appears again while the page is on its way: no second load.
    table->reloadData();
    table->layoutIfNeeded();
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(requestsTo("/list"), 1u);
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !controller->paginationDataModel()->isLoading(); }));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_TRUE(controller->isStatusStabled());
    EXPECT_EQ(table->numberOfSections(), 1) << "two of two items: no next page";
    EXPECT_EQ(table->numberOfRowsInSection(0), 4) << "the page's rows were appended";
    EXPECT_EQ(requestsTo("/list"), 1u);
}

TEST_F(PageTableViewControllerTest, WhileAPageIsMergedTheTableHasNoSectionsAndStrayIndexPathsAreBlank) {
    servePageTable("/page", section(rows(2, 100, R"("_url": "http://a.example/1")")));
    auto controller = showPage("/page");
    auto* table = controller->tableView().get();
    controller->setIsStatusStabled(false);
    EXPECT_EQ(controller->numberOfSectionsInTableView(table), 0);
    controller->setIsStatusStabled(true);
    EXPECT_EQ(controller->numberOfSectionsInTableView(table), 1);
    for (const NSIndexPath stray : {NSIndexPath(0, 2), NSIndexPath(3, 0)}) {
        SCOPED_TRACE(stray.description());
        auto cell = controller->tableViewCellForRowAtIndexPath(table, stray);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "QDPageTableBlankCell");
        EXPECT_TRUE(cell->textLabel()->text().empty());
        EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryNone);
        EXPECT_EQ(controller->tableViewHeightForRowAtIndexPath(table, stray), 0);
        EXPECT_EQ(controller->tableViewHeightForHeaderInSection(table, stray.section()), 0);
        EXPECT_EQ(controller->tableViewHeightForFooterInSection(table, stray.section()), 0);
    }
    controller->tableViewDidSelectRowAtIndexPath(table, NSIndexPath(3, 0));
    EXPECT_TRUE(navigator->opened.empty());
}

TEST_F(PageTableViewControllerTest, RowCellsShowTheirLayoutsAndOnlyRowsWithURLsAreSelectable) {
    servePageTable("/page", section(row(120, R"("_url": "http://a.example/plain", "_tableViewCellAccessoryType": -1,
                                                  "_backgroundColor": "rgba_0,255,0,1", "_target": "_self")") +
                                    "," + row(120, R"("_url": "http://a.example/disclosed")") + "," + row(120)));
    QDPageKitHelper::setDefaultHelper(hooks);
    auto controller = showPage("/page");
    auto table = controller->tableView();
    auto page = controller->pageTable();
    const struct {
        int row;
        UITableViewCellAccessoryType accessory;
        UITableViewCellSelectionStyle selection;
    } expected[] = {
        {0, UITableViewCellAccessoryNone, UITableViewCellSelectionStyleBlue},
        {1, UITableViewCellAccessoryDisclosureIndicator, UITableViewCellSelectionStyleBlue},
        {2, UITableViewCellAccessoryNone, UITableViewCellSelectionStyleNone},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.row);
        auto cell = table->cellForRowAtIndexPath(NSIndexPath(0, e.row));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "QDPageTableViewController_QDTableSection_QDTableRow");
        EXPECT_EQ(cell->accessoryType(), e.accessory);
        EXPECT_EQ(cell->selectionStyle(), e.selection);
        auto& layout = page->sections()[0]->rows()[size_t(e.row)]->layout();
        EXPECT_EQ(layout->loadedView()->superview(), cell->contentView());
        EXPECT_EQ(cell->frame().size.height, 120);
    }
    RenderedView shot(*controller->view());
    shot.save("PageTableViewControllerTest_rows");
    EXPECT_TRUE(pixelNear(shot.at(300, 60), {0, 255, 0, 255})) << "the row's background colour";

    // Pressed, a row with URL shows the selection; one without shows none and opens nothing.
    for (int pressed : {1, 2}) {
        SCOPED_TRACE(pressed);
        auto cell = table->cellForRowAtIndexPath(NSIndexPath(0, pressed));
        const CGRect frame = cell->convertRectToView(cell->bounds(), nullptr);
        const CGPoint middle = CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
        auto touch = UITouchInjector::touchDown(window, middle);
        clock->advance(0.3);
        NSRunLoop::mainRunLoop()->runUntilIdle();
        RenderedView pressedShot(*controller->view());
        pressedShot.save("PageTableViewControllerTest_pressed" + std::to_string(pressed));
        const bool blue = pixelNear(pressedShot.at(300, frame.origin.y + 30), {5, 140, 245, 255}, 8);
        EXPECT_EQ(blue, pressed == 1);
        UITouchInjector::touchCancel(touch);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    ASSERT_TRUE(UITouchInjector::tap(table->cellForRowAtIndexPath(NSIndexPath(0, 2))));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_TRUE(navigator->opened.empty());

    // A row with URL and no disclosure indicator opens its URL action from its layout's view.
    ASSERT_TRUE(UITouchInjector::tap(table->cellForRowAtIndexPath(NSIndexPath(0, 0))));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    ASSERT_EQ(navigator->opened.size(), 1u);
    EXPECT_EQ(navigator->opened[0]->urlPath(), "http://a.example/plain");
    EXPECT_EQ(navigator->opened[0]->target(), "_self");
    EXPECT_EQ(navigator->opened[0]->sourceView(), page->sections()[0]->rows()[0]->layout()->loadedView());
    EXPECT_TRUE(hooks->tracked.empty()) << "no tracking codes";
    EXPECT_TRUE(hooks->extraInfoAsked.empty()) << "rows get no extra information";
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "deselected";
}

TEST_F(PageTableViewControllerTest, RowsThatNeedALoginGoThroughTheHooksAndTrackedRowsAreTracked) {
    servePageTable("/page", section(row(120, R"("_url": "http://a.example/login", "_isNeedLogin": true)") + "," +
                                    row(120, R"("_url": "http://a.example/tracked", "_trackCode": "Row")")),
                   R"("_trackCode": "PageCode")");
    QDPageKitHelper::setDefaultHelper(hooks);
    auto controller = showPage("/page");
    auto table = controller->tableView();
    ASSERT_TRUE(UITouchInjector::tap(table->cellForRowAtIndexPath(NSIndexPath(0, 0))));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    ASSERT_EQ(hooks->logins.size(), 1u);
    EXPECT_EQ(hooks->logins[0].first, controller);
    EXPECT_EQ(hooks->logins[0].second, controller->pageTable()->sections()[0]->rows()[0]);
    EXPECT_TRUE(navigator->opened.empty()) << "only the login gate opens it";
    EXPECT_TRUE(hooks->tracked.empty());
    // The gate's callback by name.
    Value args[] = {Value(hooks->logins[0].second)};
    controller->performSelector("navigateWithPageItem:", args);
    ASSERT_EQ(navigator->opened.size(), 1u);
    EXPECT_EQ(navigator->opened[0]->urlPath(), "http://a.example/login");

    ASSERT_TRUE(UITouchInjector::tap(table->cellForRowAtIndexPath(NSIndexPath(0, 1))));
    NSRunLoop::mainRunLoop()->runUntilIdle();
    ASSERT_EQ(hooks->tracked.size(), 1u);
    EXPECT_EQ(hooks->tracked[0], controller->pageTable()->sections()[0]->rows()[1]);
    EXPECT_EQ(navigator->opened.size(), 2u);
}

TEST_F(PageTableViewControllerTest, ADragReleasedAt65PointsReloadsAndTheHeaderShowsTheLoad) {
    servePageTable("/page", section(rows(12, 100)));
    auto controller = showPage("/page");
    auto table = controller->tableView();
    auto header = controller->headerView();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->superview(), table);
    EXPECT_EQ(header->frame(), CGRectMake(0, -table->bounds().size.height, table->bounds().size.width,
                                          table->bounds().size.height));
    EXPECT_EQ(header->status(), DragRefreshHeaderStatusPullToReload);
    EXPECT_TRUE(header->updateDate());

    EXPECT_EQ(dragTableTo(*table, -64), -64);
    clock->advance(2);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(requestsTo("/page"), 1u) << "64 points: no reload";
    EXPECT_FALSE(controller->pageModel()->isLoading());

    auto gate = std::make_shared<TestGate>();
    server.route("/page", [gate](const TestHTTPRequest&) {
        return TestHTTPResponse::text(R"({"QDPageTable": {"_sections": [)" + section(rows(12, 100)) + "]}}").waitFor(gate);
    });
    auto touchHeaderStatus = [&] { return header->status(); };
    EXPECT_EQ(dragTableTo(*table, -65), -65);
    EXPECT_TRUE(controller->pageModel()->isLoading()) << "65 points: reload";
    EXPECT_EQ(touchHeaderStatus(), DragRefreshHeaderStatusLoading);
    EXPECT_EQ(table->contentInset().top, 60) << "the header in sight while the table is pulled down";
    EXPECT_TRUE(URLRequestQueue::mainQueue()->suspended()) << "until the table has bounced back";
    clock->advance(0.5);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_FALSE(URLRequestQueue::mainQueue()->suspended());
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !controller->pageModel()->isLoading(); }));
    clock->advance(0.5);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(header->status(), DragRefreshHeaderStatusPullToReload);
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(requestsTo("/page"), 2u);
}

TEST_F(PageTableViewControllerTest, BeyondTwentyRowLayoutsWithViewsTheOnesOffScreenLoseThem) {
    servePageTable("/page", section(rows(30, 250)));
    auto controller = showPage("/page");
    auto table = controller->tableView();
    auto page = controller->pageTable();
    ASSERT_EQ(table->indexPathsForVisibleRows().size(), 5u) << "five rows of 250 points in sight";
    const auto& rowList = page->sections()[0]->rows();
    for (size_t r = 5; r < 25; ++r) rowList[r]->layout()->view();
    ASSERT_EQ(liveRowViews(*page), 25u);
    // One row further down: the cell of row 5 is built.
    table->setContentOffset(CGPointMake(0, 250));
    table->layoutIfNeeded();
    EXPECT_EQ(liveRowViews(*page), 20u);
    for (size_t r = 1; r <= 5; ++r) EXPECT_TRUE(rowList[r]->layout()->isViewLoaded()) << "row in sight " << r;
    EXPECT_FALSE(rowList[0]->layout()->isViewLoaded()) << "off screen, first in order";
    for (size_t r = 6; r <= 9; ++r) EXPECT_FALSE(rowList[r]->layout()->isViewLoaded()) << r;
    for (size_t r = 10; r < 25; ++r) EXPECT_TRUE(rowList[r]->layout()->isViewLoaded()) << r;
}

TEST_F(PageTableViewControllerTest, RowsAreMeasuredAgainWithoutBuildingTheirItemViewsAgain) {
    // Rows of counted items stacked top to bottom, measured from their items, below a row
    // that fills the screen: their views go again once their cells are not in sight.
    auto countedRow = [](size_t items) {
        std::string list;
        for (size_t i = 0; i < items; ++i)
            list += (i ? "," : "") + std::string(R"({"QDViewItem": {"_viewClass": "PageTableCountedView"}})");
        return R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_orientation": 1, "_viewItems": [)" + list + "]}}}}";
    };
    // 500 items: as many as one list of a document may hold.
    servePageTable("/page", section(row(2000) + "," + countedRow(3) + "," + countedRow(500)));
    PageTableCountedView::made = 0;
    auto controller = showPage("/page");
    auto table = controller->tableView();
    // The three items of the short row are measured in the rooms of the long row's first three.
    ASSERT_EQ(PageTableCountedView::made, 500) << "one view per item and room to measure the rows";
    ASSERT_FALSE(controller->pageTable()->sections()[0]->rows()[2]->layout()->isViewLoaded());

    for (int pass = 0; pass < 2; ++pass) {
        table->reloadData();
        table->layoutIfNeeded();
        EXPECT_EQ(controller->tableViewHeightForRowAtIndexPath(table.get(), NSIndexPath(0, 1)), 90);
        EXPECT_EQ(controller->tableViewHeightForRowAtIndexPath(table.get(), NSIndexPath(0, 2)), 15000);
    }
    EXPECT_EQ(PageTableCountedView::made, 500) << "measured again from what was measured";

    // In sight, the rows build their views to show them, once.
    table->setContentOffset(CGPointMake(0, 2000));
    table->layoutIfNeeded();
    EXPECT_TRUE(controller->pageTable()->sections()[0]->rows()[1]->layout()->isViewLoaded());
    EXPECT_EQ(PageTableCountedView::made, 500 + 3 + 500);
}

TEST_F(PageTableViewControllerTest, RowsOfOneShapeShareOneMeasurementWhenTheTableAsksTheirHeights) {
    // Forty rows of one counted item below a row that fills the screen, then a row whose item
    // has margins (measured in another room): the heights asked in one go build one view a
    // shape. (Each row measured its own item before.)
    const std::string plain = R"({"QDViewItem": {"_viewClass": "PageTableCountedView"}})";
    const std::string withMargins =
        R"({"QDViewItem": {"_viewClass": "PageTableCountedView", "_marginVoz": 5, "_marginBottom": 5}})";
    auto itemRow = [](const std::string& item) {
        return R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [)" + item + "]}}}}";
    };
    std::string list = row(2000);
    for (int i = 0; i < 40; ++i) list += "," + itemRow(plain);
    list += "," + itemRow(withMargins);
    servePageTable("/page", section(list));
    PageTableCountedView::made = 0;
    auto controller = showPage("/page");
    auto table = controller->tableView();
    EXPECT_EQ(PageTableCountedView::made, 2) << "one view a shape to measure 41 rows";
    for (int64_t r = 1; r <= 40; ++r)
        EXPECT_EQ(controller->tableViewHeightForRowAtIndexPath(table.get(), NSIndexPath(0, r)), 30) << r;
    EXPECT_EQ(controller->tableViewHeightForRowAtIndexPath(table.get(), NSIndexPath(0, 41)), 40);

    // Later turns measure again from what each item measured.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(PageTableCountedView::made, 2);
}

TEST_F(PageTableViewControllerTest, APaginationFailureShowsTheErrorWhoseButtonReloadsThePage) {
    servePageTable("/page", section(rows(2, 100)), paginated());
    server.route("/list", [](const TestHTTPRequest&) { return TestHTTPResponse::text("not JSON"); });
    auto controller = showPage("/page");
    std::shared_ptr<QDErrorView> error;
    ASSERT_TRUE(runUntil([&] { return (error = errorViewOf(*controller)) != nullptr; }));
    EXPECT_EQ(controller->modelError()->domain(), "QDPaginationDataError");
    EXPECT_EQ(controller->QDModelViewController::overlayView()->superview(), controller->view());
    ASSERT_TRUE(error->actionButton());
    const size_t pageRequests = requestsTo("/page");
    RenderedView errorShot(*controller->view());
    errorShot.save("PageTableViewControllerTest_paginationError");
    ASSERT_TRUE(UITouchInjector::tap(error->actionButton()));
    ASSERT_TRUE(runUntil([&] { return requestsTo("/page") > pageRequests; })) << "forceReload fetches the page again";
}

TEST_F(PageTableViewControllerTest, InFullScreenModeMovesOfTwoPointsHideOrShowTheBars) {
    servePageTable("/page", section(rows(30, 100)));
    auto controller = showPage<FullScreenCountingPageTable>("/page");
    auto table = controller->tableView();
    table->setContentOffset(CGPointMake(0, 500));
    const CGRect frame = table->convertRectToView(table->bounds(), nullptr);
    CGPoint point = CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame));
    auto drag = [&](bool fullScreen, std::initializer_list<double> moves) {
        controller->setFullScreenMode(fullScreen);
        controller->began = controller->ended = 0;
        auto touch = UITouchInjector::touchDown(window, point);
        for (double move : moves) {
            point.y += move;
            clock->advance(0.1);
            UITouchInjector::touchMove(touch, point);
        }
        clock->advance(0.1);
        UITouchInjector::touchUp(touch, point);
        clock->advance(3);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    };
    // The first move passes the pan's slop; the content follows the finger after it.
    drag(true, {-20, -1, -1, -3});
    EXPECT_GE(controller->began, 1) << "the content moved up by 3";
    EXPECT_EQ(controller->ended, 0);
    drag(true, {20, 1, 3});
    EXPECT_EQ(controller->began, 0);
    EXPECT_GE(controller->ended, 1);
    drag(false, {-20, -5, 5});
    EXPECT_EQ(controller->began + controller->ended, 0) << "only in full-screen mode";
}

}  // namespace

// A section header of the document without a background of its own floats over the rows
// passing under it on an opaque light band, so its title stays readable.
TEST_F(PageTableViewControllerTest, AFloatingSectionHeaderWithoutABackgroundStandsOnAnOpaqueBand) {
    const std::string headed = R"({"QDTableSection": {"_headerLayout": {"QDLinerLayout": {"_width": 768, "_height": 36}},
                                   "_rows": [)" + rows(20, 120, R"("_backgroundColor": "rgba_0,255,0,1")") + "]}}";
    servePageTable("/page", headed + "," + headed);
    auto controller = showPage("/page");
    auto table = controller->tableView();
    ASSERT_EQ(table->style(), UITableViewStylePlain);
    table->setContentOffset({0, 300});  // the first section's green rows pass under its header
    table->layoutIfNeeded();
    auto first = table->headerViewForSection(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame().origin.y, 300);
    RenderedView shot(*table);
    shot.save("PageTableViewControllerTest_floatingHeader");
    EXPECT_TRUE(pixelNear(shot.at(700, 18), {247, 247, 247, 255}, 2)) << testing::PrintToString(shot.at(700, 18));
    EXPECT_TRUE(pixelNear(shot.at(700, 36 + 30), {0, 255, 0, 255})) << "the rows below it";
}

TEST_F(PageTableViewControllerTest, AGridOfAThousandPicturesAHundredALineIsMeasuredWithoutBuildingItsPictures) {
    // The home page's picture grid at the most a document may ask: two rows of 499 pictures,
    // 100 a line (5.5 KB), below a row that fills the screen. Alike pictures share one
    // measurement a line, so asking the rows' heights builds a few views, not a thousand
    // (each picture built its view to be measured: 6 to 7 s of the main thread in the
    // sanitizer build).
    auto pictures = [] {
        std::string list;
        for (int i = 0; i < 499; ++i) list += (i ? "," : "") + std::string("\"x\"");
        return R"({"QDMultiImageButtonsRow": {"_rowItemCount": 100, "_imageWidth": 60, "_imageHeight": 60,
            "_titles": ["连衣裙"], "_imageURLs": [)" + list + "]}}";
    };
    servePageTable("/page", section(row(2000) + "," + pictures() + "," + pictures()));
    const unsigned before = QDViewItem::madeViewCount();
    auto controller = showPage("/page");
    auto table = controller->tableView();
    ASSERT_EQ(controller->pageTable()->sections()[0]->rows().size(), 3u);
    // Each picture's title and subtitle are labels of their own (a few shapes a row: the one title,
    // and the empty ones).
    EXPECT_LE(QDViewItem::madeViewCount() - before, 24u) << "views made to measure the grids";
    // Five lines of 60-point pictures and their labels, 10 points between the lines.
    const double first = controller->tableViewHeightForRowAtIndexPath(table.get(), NSIndexPath(0, 1));
    EXPECT_GT(first, 5 * 60 + 4 * 10 + 20);
    EXPECT_EQ(controller->tableViewHeightForRowAtIndexPath(table.get(), NSIndexPath(0, 2)), first);
    EXPECT_LE(QDViewItem::madeViewCount() - before, 24u) << "the heights asked again";

    // In sight, the grids build their views to show them: a picture and two labels each.
    table->setContentOffset(CGPointMake(0, 2000));
    table->layoutIfNeeded();
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 2u);
    EXPECT_GE(QDViewItem::madeViewCount() - before, 998u * 3);
    EXPECT_LE(QDViewItem::madeViewCount() - before, 998u * 3 + 24);
}

namespace {

// A text of about `bytes` bytes, words of Chinese and Latin letters, its own for each seed.
std::string pageTableText(size_t bytes, size_t seed) {
    static const char* const kWords[] = {"连衣裙 ", "spring ", "纯棉 ", "dress ", "韩版修身 ", "2013 ", "新款 "};
    std::string text = std::to_string(seed) + " ";
    for (size_t i = seed; text.size() < bytes; ++i) text += kWords[(i * 3 + seed) % 7];
    return text;
}

std::string pageTableLabelRow(const std::string& text, int lines) {
    return R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_orientation": 1, "_viewItems": [
        {"QDViewItem": {"_viewClass": "UILabel", "font": "14", "numberOfLines": )" +
           std::to_string(lines) + R"(, "text": ")" + text + R"("}}]}}}})";
}

}  // namespace

// A page's texts are measured only as far as their lines can show, whatever their length:
// a label's lines, a screen's height for a label without a limit, a picture's one-line title.
// Counted are the bytes the text measurer is given, for the first layout and for three
// relayouts of the table.
TEST_F(PageTableViewControllerTest, LongTextsAreMeasuredOnlyAsFarAsTheirLinesShow) {
    auto pictureRow = [](size_t pictures, size_t titleBytes) {
        std::string urls, titles;
        for (size_t i = 0; i < pictures; ++i) {
            urls += (i ? "," : "") + std::string("\"x\"");
            titles += (i ? ",\"" : "\"") + pageTableText(titleBytes, i) + "\"";
        }
        return R"({"QDMultiImageButtonsRow": {"_rowItemCount": 10, "_imageWidth": 60, "_imageHeight": 60, "_titles": [)" +
               titles + R"(], "_imageURLs": [)" + urls + "]}}";
    };
    auto labelRows = [](size_t count, size_t bytes, int lines) {
        std::string list;
        for (size_t i = 0; i < count; ++i) list += (i ? "," : "") + pageTableLabelRow(pageTableText(bytes, i), lines);
        return list;
    };
    const struct {
        const char* name;
        std::string rows;
        size_t texts;        // labels and titles
        size_t textBytes;    // the bytes of each
    } cases[] = {
        {"a label of 60 KB, two lines", labelRows(1, 60000, 2), 1, 60000},
        {"labels of 20 KB without a line limit", labelRows(6, 20000, 0), 6, 20000},
        {"labels of 20 KB, 30 lines", labelRows(4, 20000, 30), 4, 20000},
        {"pictures with titles of 3 KB", pictureRow(40, 3000), 40, 3000},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto counting = std::make_shared<CountingTextMeasurer>();
        TextMeasurer::setShared(counting);
        const std::string path = "/texts" + std::to_string(index++);
        servePageTable(path, section(c.rows));
        auto controller = showPage(path);
        ASSERT_TRUE(controller->pageTable());
        auto table = controller->tableView();
        for (int relayout = 0; relayout < 3; ++relayout) {
            table->reloadData();
            table->layoutIfNeeded();
            NSRunLoop::mainRunLoop()->runUntilIdle();
        }
        EXPECT_GT(table->contentSize().height, 0);
        // What one label's or title's lines can show, with room for the tries of its last
        // line's cut and its drawing: far less than its text.
        EXPECT_LT(counting->bytes, c.texts * std::min<size_t>(c.textBytes / 2, 12000))
            << counting->bytes << " bytes measured of " << c.texts * c.textBytes;
        window->setRootViewController(nullptr);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
}

// A row's height is measured once for its room, whatever the relayouts of the table (rows
// of their own shapes share nothing), and again once the row changes.
TEST_F(PageTableViewControllerTest, ARowIsMeasuredAgainOnlyWhenItChanges) {
    std::string list;
    for (int i = 0; i < 30; ++i)
        list += (i ? "," : "") + std::string(R"({"QDTableRow": {"_layout": {"QDLinerLayout": {"_viewItems": [
            {"QDViewItem": {"_viewClass": "PageTableCountedView", "tag": )") + std::to_string(i) + "}}]}}}}";
    servePageTable("/page", section(list));
    PageTableCountedView::measured = 0;
    auto controller = showPage("/page");
    auto table = controller->tableView();
    const int first = PageTableCountedView::measured;
    EXPECT_EQ(first, 30) << "each row once";
    for (int relayout = 0; relayout < 3; ++relayout) {
        table->reloadData();
        table->layoutIfNeeded();
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    EXPECT_EQ(PageTableCountedView::measured, first) << "no row measured again at a relayout";
    EXPECT_EQ(controller->tableViewHeightForRowAtIndexPath(table.get(), NSIndexPath(0, 2)), 30);

    // A row whose item changes is measured again, and only it.
    auto& row = controller->pageTable()->sections()[0]->rows()[2];
    auto item = std::dynamic_pointer_cast<QDViewItem>(row->layout()->viewItems().at(0));
    ASSERT_TRUE(item);
    item->setMarginVoz(10);
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(PageTableCountedView::measured, first + 1);
    EXPECT_EQ(controller->tableViewHeightForRowAtIndexPath(table.get(), NSIndexPath(0, 2)), 40);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 2)).size.height, 40);
}

// A document whose first layout would hold the main thread longer than the page kit allows,
// within every other limit, is refused: the screen shows its error view, no table.
TEST_F(PageTableViewControllerTest, ADocumentBeyondTheLayoutBudgetShowsTheErrorView) {
    std::string list;
    for (size_t i = 0; i < 12; ++i) list += (i ? "," : "") + pageTableLabelRow(pageTableText(40000, i), 0);
    servePageTable("/page", section(list));
    auto controller = QDPageTableViewController::initWithPageURL(server.url("/page"));
    show(controller);
    auto errorView = [&] { return errorViewOf(*controller); };
    ASSERT_TRUE(runUntil([&] { return errorView() != nullptr; }));
    EXPECT_FALSE(controller->pageTable());
    EXPECT_TRUE(controller->QDModelViewController::overlayView()->window());
}

// A document that yields nothing to show (its sections retyped, its rows gone, no page at
// all, or page data whose sections did not come through) is a failed load: the error view,
// the document out of the cache, and the reload brings the page once the server answers.
TEST_F(PageTableViewControllerTest, ADocumentWithNothingToShowIsAFailedLoadWithAReload) {
    const std::string good = R"({"QDPageTable": {"_sections": [)" + section(rows(2, 100)) + "]}}";
    const std::string dataPage = R"({"_dataURL": ")" + server.url("/data") +
                                 R"(", "QDPageTable": {"_sections": "{$sections$}"}})";
    const struct {
        const char* name;
        std::string document, data;
    } cases[] = {
        {"sections retyped", R"({"QDPageTable": {"_sections": "not a list"}})", ""},
        {"rows gone", R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_title": "特色服务", "_rows": 12345}}]}})", ""},
        {"no page", R"({"nothing": {"unexpected": true}})", ""},
        {"page data without sections", dataPage, R"({"sections": 12345})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = std::make_shared<std::string>(c.document);
        server.route("/empty", [document](const TestHTTPRequest&) { return TestHTTPResponse::json(*document); });
        auto data = std::make_shared<std::string>(c.data);
        server.route("/data", [data](const TestHTTPRequest&) { return TestHTTPResponse::json(*data); });
        cache->removeAll(true);
        auto controller = QDPageTableViewController::initWithPageURL(server.url("/empty"));
        show(controller);
        auto errorView = [&] { return errorViewOf(*controller); };
        ASSERT_TRUE(runUntil([&] { return errorView() != nullptr; }));
        EXPECT_TRUE(controller->QDModelViewController::overlayView()->window());
        EXPECT_FALSE(cache->hasDataForURL(server.url("/empty")));
        ASSERT_TRUE(errorView()->actionButton());

        // The server mended: the reload shows the page's rows.
        if (c.data.empty()) *document = good;
        else *data = R"({"sections": [)" + section(rows(2, 100)) + "]}";
        ASSERT_TRUE(UITouchInjector::tap(errorView()->actionButton()));
        ASSERT_TRUE(runUntil([&] {
            return controller->pageTable() && controller->tableView() && controller->tableView()->superview() &&
                   controller->tableView()->numberOfSections() == 1 && !controller->modelError();
        }));
        EXPECT_EQ(controller->tableView()->numberOfRowsInSection(0), 2);
        EXPECT_FALSE(controller->QDModelViewController::overlayView()->window());
        window->setRootViewController(nullptr);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
}
