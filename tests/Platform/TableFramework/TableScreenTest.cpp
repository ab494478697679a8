/*
 * Drives a table screen through its model's load states against a local test server and checks
 * which overlay shows: loading, error, empty or the rows. RecordingTableScreen logs each show and
 * hide hook while still running the base behaviour, so a test can compare both the real views and
 * the exact order of state changes. NamesModel fetches a JSON array of texts, and NamesDataSource
 * turns those texts into rows and supplies the overlay titles. Server answers can be held on a
 * TestGate so a test can look at the screen mid-load, then open the gate and pump the run loop
 * with runUntil. Other tests cover sectioned cell mapping and row heights, tap routing, the
 * pull-to-refresh threshold and keyboard resizing.
 */
#include <atomic>

#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Cells/TableCaptionItemCell.h"
#include "Platform/TableFramework/Cells/TableControlCell.h"
#include "Platform/TableFramework/Cells/TableMoreButtonCell.h"
#include "Platform/TableFramework/Cells/TableSubtitleItemCell.h"
#include "Platform/TableFramework/Cells/TableTextItemCell.h"
#include "Platform/TableFramework/Controllers/TableViewController.h"
#include "Platform/TableFramework/Controllers/TableViewDragRefreshDelegate.h"
#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"
#include "Platform/TableFramework/Controllers/URLNavigator.h"
#include "Platform/TableFramework/DataSources/ListDataSource.h"
#include "Platform/TableFramework/DataSources/SectionedDataSource.h"
#include "Platform/TableFramework/Items/TableCaptionItem.h"
#include "Platform/TableFramework/Items/TableControlItem.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/TableFramework/Items/TableSubtitleItem.h"
#include "Platform/TableFramework/Model/URLRequestModel.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/TableFramework/Views/DragRefreshHeaderView.h"
#include "Platform/TableFramework/Views/ErrorView.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "TableFrameworkTestSupport.h"

namespace {

// Loads a JSON array of texts from a URL; a further page appends.
class NamesModel : public URLRequestModel {
public:
    // Base address. A load-more request appends ?page=2, which lets a server route tell the two
    // pages apart.
    std::string url;
    // Filled by requestDidFinishLoad. A first load or reload replaces it, and a load-more result
    // is appended to it.
    std::vector<std::string> names;
    std::vector<bool> loads;  // the more flag of every load

    // Returns early while any request is in flight, so a repeated ask records nothing in loads.
    // The more flag is set before send, so isLoadingMore is already true when requestDidFinishLoad
    // runs for this request.
    void loadMore(unsigned policy, bool more) override {
        if (isLoading()) return;
        loads.push_back(more);
        setIsLoadingMore(more);
        auto request = URLRequest::requestWithURLDelegate(more ? url + "?page=2" : url, requestDelegate());
        request->setCachePolicy(policy);
        request->setResponse(URLDataResponse::response());
        request->send();
    }
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override {
        // The request was given a URLDataResponse in loadMore, so the static cast matches. The raw
        // bytes are then parsed as JSON text.
        const auto& bytes = std::static_pointer_cast<URLDataResponse>(request->response())->data();
        auto json = JSON::parse(std::string(bytes.begin(), bytes.end()));
        // A first-page or reload result replaces the names, and a page-two result is appended. For
        // example, names a, b, c plus a more page holding n gives a, b, c, n.
        if (!isLoadingMore()) names.clear();
        // A parse failure, or JSON that is not an array, adds nothing here.
        if (json && json->arrayPtr())
            for (const auto& v : *json->arrayPtr()) names.push_back(v.stringValue());
        // Runs last, so the base class reports the load finished only after names is up to date.
        // The data source reads names from tableViewDidLoadModel.
        URLRequestModel::requestDidFinishLoad(request);
    }
};

// A list of the model's names with texts of its own for the overlays.
class NamesDataSource : public ListDataSource {
public:
    // Created with the data source and returned as its model, so the screen loads and watches this
    // exact object.
    std::shared_ptr<NamesModel> names = std::make_shared<NamesModel>();
    std::shared_ptr<Model> model() override { return names; }
    // Rebuilds the rows from scratch on every load, so a reload of the same three names still
    // gives three rows, not six.
    void tableViewDidLoadModel(UITableView*) override {
        items().clear();
        for (const auto& n : names->names) items().push_back(TableTextItem::itemWithText(n));
    }
    std::string titleForEmpty() override { return "Nothing here"; }
    std::string titleForError(const std::shared_ptr<NSError>& e) override { return "Load failed"; }
    std::string subtitleForError(const std::shared_ptr<NSError>& e) override {
        // A null error gives status 0. Otherwise the code is shown, so a server answer of 500
        // reads as status 500.
        return "status " + std::to_string(e ? e->code() : 0);
    }
};

// A screen that records the overlay hooks and the selected items, then calls through to
// TableViewController.
class RecordingTableScreen : public TableViewController {
public:
    std::vector<std::string> log;
    std::vector<std::shared_ptr<NSObject>> selected;
    // Each hook is logged as its name when shown and "-" + name when hidden.
    void note(const std::string& hook, bool s) { log.push_back(s ? hook : "-" + hook); }
    void showLoading(bool s) override { note("loading", s); TableViewController::showLoading(s); }
    void showModel(bool s) override { note("model", s); TableViewController::showModel(s); }
    void showError(bool s) override { note("error", s); TableViewController::showError(s); }
    void showEmpty(bool s) override { note("empty", s); TableViewController::showEmpty(s); }
    // Logged without calling the base. The flag passed in by the controller chooses between shown
    // first and shown.
    void didShowModel(bool first) override { log.push_back(first ? "shown first" : "shown"); }
    // Keeps every selected item in order. The tap test expects linked and selector items here too,
    // not only plain ones.
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& o, const NSIndexPath&) override { selected.push_back(o); }
};

// Receives a linked item's selector.
class TapTarget : public NSObject {
    // QD_CLASS and the registration below let a table item call itemTapped: on this object by
    // selector name.
    QD_CLASS(TapTarget, NSObject)
public:
    std::vector<std::shared_ptr<NSObject>> tapped;
    void itemTapped(std::shared_ptr<NSObject> item) { tapped.push_back(std::move(item)); }
};

// Null when the overlay is absent or is not an ErrorView. The empty overlay is checked through
// this helper as well.
std::shared_ptr<ErrorView> errorViewOf(const std::shared_ptr<UIView>& v) { return std::dynamic_pointer_cast<ErrorView>(v); }

}  // namespace

// Registers itemTapped: so a TableTextItem holding this target and that selector name can reach
// itemTapped.
QD_REGISTER_CLASS(TapTarget, b) { b.selector("itemTapped:", &TapTarget::itemTapped); }

// One screen goes through three phases: a first load that fails, a successful reload, and a later
// failed reload. The hooks are logged in each phase.
TEST_F(TableFrameworkUITest, FailedLoadShowsTheErrorOverlayUntilASuccessfulReload) {
    // Shared with the server's threads, which may outlive the test's locals.
    auto status = std::make_shared<std::atomic<int>>(500);
    // Holds back the server's answer, so the screen can be checked while the first load is still
    // in flight.
    auto gate = std::make_shared<TestGate>();
    server.route("/names", [status, gate](auto&) {
        // The status is read on each request, so changing it between reloads changes the next
        // answer without routing again.
        return TestHTTPResponse::json(R"(["a","b","c"])", status->load()).waitFor(gate);
    });
    auto screen = std::make_shared<RecordingTableScreen>();
    auto ds = std::make_shared<NamesDataSource>();
    ds->names->url = url("/names");
    screen->setDataSource(ds);
    EXPECT_EQ(screen->model(), ds->names) << "the data source's model is the screen's";

    show(screen);  // appearing loads the model
    // The gate is still closed, so the request is pending at this point.
    ASSERT_TRUE(screen->model()->isLoading());
    auto loading = std::dynamic_pointer_cast<ActivityLabel>(screen->loadingView());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), TableFrameworkStrings::localizedString("Loading..."));
    EXPECT_EQ(loading->superview(), screen->view());
    // The loading label covers exactly the table's frame inside the screen's view.
    EXPECT_EQ(loading->frame(), screen->tableView()->frame());

    gate->open();
    // Pumps the run loop until the model stops loading. The test fails here if runUntil returns
    // false.
    ASSERT_TRUE(runUntil([&] { return !screen->model()->isLoading(); }));
    EXPECT_EQ(screen->loadingView(), nullptr);
    auto error = errorViewOf(screen->errorView());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->title(), "Load failed");
    EXPECT_EQ(error->subtitle(), "status 500");
    EXPECT_EQ(screen->tableView()->dataSource(), nullptr) << "only the error shows";
    EXPECT_EQ(screen->modelError()->code(), 500);
    // A failure with nothing loaded before hides the loading overlay and shows the error. Model
    // never appears in the log, so no rows were shown.
    EXPECT_EQ(screen->log, (std::vector<std::string>{"loading", "-loading", "error"}));

    // A successful reload removes the overlay and shows the rows.
    *status = 200;
    screen->log.clear();
    // Reload clears the model error at once, before the network answers, as the next check
    // confirms.
    screen->reload();
    EXPECT_EQ(screen->modelError(), nullptr);
    ASSERT_TRUE(runUntil([&] { return !screen->model()->isLoading(); }));
    EXPECT_EQ(screen->errorView(), nullptr);
    EXPECT_EQ(error->superview(), nullptr);
    EXPECT_EQ(screen->tableView()->dataSource(), ds.get());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    // Order on recovery: the error hides first, loading then shows and hides, and the rows show
    // last, logged as shown first.
    EXPECT_EQ(screen->log, (std::vector<std::string>{"-error", "loading", "-loading", "model", "shown first"}));

    // A later failure keeps the rows on screen.
    *status = 503;
    screen->log.clear();
    screen->reload();
    ASSERT_TRUE(runUntil([&] { return !screen->model()->isLoading(); }));
    // Rows were already on screen, so this failed reload adds no error overlay and the three rows
    // stay.
    EXPECT_EQ(screen->errorView(), nullptr);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
}

// The server answers an empty JSON array. The model loads with no rows, so the empty overlay shows
// as an ErrorView titled by titleForEmpty.
TEST_F(TableFrameworkUITest, AnEmptyLoadShowsTheEmptyOverlay) {
    server.route("/names", [](auto&) { return TestHTTPResponse::json("[]"); });
    auto screen = std::make_shared<RecordingTableScreen>();
    auto ds = std::make_shared<NamesDataSource>();
    ds->names->url = url("/names");
    screen->setDataSource(ds);
    show(screen);
    ASSERT_TRUE(runUntil([&] { return !screen->model()->isLoading(); }));
    auto empty = errorViewOf(screen->emptyView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), "Nothing here");
    EXPECT_EQ(screen->errorView(), nullptr);
    EXPECT_EQ(screen->log.back(), "empty");

    // Rows that come without a load (the content changed in place) replace the empty
    // view when the view is invalidated, and going empty again brings it back.
    screen->log.clear();
    // The items are changed on the data source directly, without a load. Only the invalidateView
    // call makes the screen look at them again.
    ds->items().push_back(TableTextItem::itemWithText("d"));
    screen->invalidateView();
    EXPECT_EQ(screen->emptyView(), nullptr);
    EXPECT_EQ(empty->superview(), nullptr);
    EXPECT_EQ(screen->tableView()->dataSource(), ds.get());
    // Going from empty to one row hides the empty overlay and shows the model. It counts as shown
    // first because the rows had not been shown before.
    EXPECT_EQ(screen->log, (std::vector<std::string>{"-empty", "model", "shown first"}));
    ds->items().clear();
    screen->invalidateView();
    ASSERT_NE(errorViewOf(screen->emptyView()), nullptr);
    // Clearing the items and invalidating again brings the empty overlay back.
    EXPECT_EQ(screen->log.back(), "empty");
}

// Showing the screen resumes a suspended request queue. Reappearing later reloads only once the
// loaded data is older than the cache expiration age.
TEST_F(TableFrameworkUITest, ComingBackOnScreenReloadsAnOutdatedModelAndResumesTheQueue) {
    server.route("/names", [](auto&) { return TestHTTPResponse::json(R"(["x"])"); });
    auto screen = std::make_shared<RecordingTableScreen>();
    auto ds = std::make_shared<NamesDataSource>();
    ds->names->url = url("/names");
    screen->setDataSource(ds);
    // Suspended before show, so the resume checked next can only come from the screen appearing.
    queue->setSuspended(true);
    show(screen);
    EXPECT_FALSE(queue->suspended()) << "resumed once the screen has appeared";
    ASSERT_TRUE(runUntil([&] { return !screen->model()->isLoading(); }));
    // One request so far, from the first appearance.
    EXPECT_EQ(server.requestCount(), 1u);

    // Fresh: appearing again loads nothing.
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    EXPECT_FALSE(screen->model()->isLoading());

    // Outdated (older than the day the request allowed): appearing reloads from the network.
    advance(kDefaultCacheExpirationAge + 1);
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    EXPECT_TRUE(screen->model()->isLoading());
    ASSERT_TRUE(runUntil([&] { return !screen->model()->isLoading(); }));
    // A second server request proves that reappearing went to the network.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(TableFrameworkUITest, ADataSourceSetOnAnAppearingScreenLoadsItsModelOnce) {
    // A model whose request reports its start through the run loop: right after the ask it
    // is neither loading nor loaded yet.
    struct LateStartModel : Model {
        // Counts loadMore calls. The model never reports loading, and isLoaded is always false, so
        // the screen cannot see that a request is pending.
        int loads = 0;
        bool isLoaded() const override { return false; }
        void loadMore(unsigned, bool) override { ++loads; }
    };
    struct LateStartDataSource : ListDataSource {
        std::shared_ptr<LateStartModel> late = std::make_shared<LateStartModel>();
        std::shared_ptr<Model> model() override { return late; }
    };
    auto screen = std::make_shared<RecordingTableScreen>();
    // Shown with no data source yet, so setting one on the visible screen is what starts the load.
    show(screen);
    auto ds = std::make_shared<LateStartDataSource>();
    screen->setDataSource(ds);
    // Exactly one ask, even though the model still looks unloaded right after it.
    EXPECT_EQ(ds->late->loads, 1) << "a second ask sends the request again, and its late answer lands after what the user did meanwhile";
}

// Builds a sectioned data source from a flat list in which each string starts a section, then
// checks cell classes and row heights.
TEST_F(TableFrameworkUITest, SectionedDataSourceMapsItemsToCellsAndHeights) {
    // 300 characters, long enough that its row grows past the 44-point default.
    auto longText = std::string(300, 'w');
    // A control 60 points tall. The 80-point row height checked below is this height plus the
    // cell's margins.
    auto toggle = std::make_shared<UIView>(CGRectMake(0, 0, 79, 60));
    auto text = TableTextItem::itemWithText("short");
    auto tall = TableTextItem::itemWithText(longText);
    auto caption = TableCaptionItem::itemWithTextCaption("value", "Name");
    auto subtitle = TableSubtitleItem::itemWithTextSubtitle("Title", "Sub");
    auto control = TableControlItem::itemWithCaptionControl("Wi-Fi", toggle);
    auto more = TableMoreButton::itemWithTextSubtitle("More");
    // Strings become section titles and the items after them become rows. First heads text, tall
    // and caption; Second heads subtitle, control and more. That gives 2 sections with 3 rows
    // each.
    auto ds = SectionedDataSource::dataSourceWithObjects(
        {Value("First"), Value(text), Value(tall), Value(caption), Value("Second"), Value(subtitle), Value(control), Value(more)});
    ASSERT_EQ(ds->numberOfSectionsInTableView(nullptr), 2);
    EXPECT_EQ(ds->tableViewNumberOfRowsInSection(nullptr, 0), 3);
    EXPECT_EQ(ds->tableViewTitleForHeaderInSection(nullptr, 1), "Second");
    // control is the second row of the second section, so its index path is section 1, row 1.
    EXPECT_EQ(ds->tableViewIndexPathForObject(nullptr, control), NSIndexPath(1, 1));

    // Pairs each item with the cell class the data source must pick for it.
    struct Case {
        std::shared_ptr<NSObject> item;
        Class cell;
    };
    // tall is a TableTextItem like text, so it needs no case of its own.
    for (const Case& c : {Case{text, TableTextItemCell::staticClass()}, Case{caption, TableCaptionItemCell::staticClass()},
                          Case{subtitle, TableSubtitleItemCell::staticClass()}, Case{control, TableControlCell::staticClass()},
                          Case{more, TableMoreButtonCell::staticClass()}})
        EXPECT_EQ(ds->tableViewCellClassForObject(nullptr, c.item), c.cell) << c.item->className();

    // A screen with variable heights asks the cell classes.
    auto screen = std::make_shared<TableViewController>();
    // Set before the screen is shown. The check below expects the table delegate to be a
    // TableViewVarHeightDelegate.
    screen->setVariableHeightRows(true);
    screen->setDataSource(ds);
    show(screen);
    auto table = screen->tableView();
    ASSERT_NE(std::dynamic_pointer_cast<TableViewVarHeightDelegate>(screen->tableDelegate()), nullptr);
    // The short text keeps the 44-point default height.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 0)).size.height, 44);
    EXPECT_GT(table->rectForRowAtIndexPath(NSIndexPath(0, 1)).size.height, 44) << "a long text wraps";
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath(1, 1)).size.height, 80) << "the control's height and margins";

    // Cells are made by class, reused by class name, and filled from their item.
    auto cell = std::dynamic_pointer_cast<TableCaptionItemCell>(table->cellForRowAtIndexPath(NSIndexPath(0, 2)));
    ASSERT_NE(cell, nullptr);
    // The reuse identifier is the cell's class name.
    EXPECT_EQ(cell->reuseIdentifier(), "TableCaptionItemCell");
    EXPECT_EQ(cell->object(), caption);
    // The caption goes to textLabel and the value goes to detailTextLabel.
    EXPECT_EQ(cell->textLabel()->text(), "Name");
    EXPECT_EQ(cell->detailTextLabel()->text(), "value");
    auto controlCell = std::dynamic_pointer_cast<TableControlCell>(table->cellForRowAtIndexPath(NSIndexPath(1, 1)));
    ASSERT_NE(controlCell, nullptr);
    // The control cell places the item's own control view inside its content view.
    EXPECT_EQ(toggle->superview(), controlCell->contentView());
}

// Covers three tap routes: a URL item goes to the navigator, a selector item goes to its target,
// and a plain item goes only to the selection hook. It also checks how the more button loads the
// next page.
TEST_F(TableFrameworkUITest, TapsHandLinkedItemsToTheNavigatorAndSelectorsAndLoadMore) {
    std::vector<std::string> opened;
    UIView* openedFrom = nullptr;
    // Captures opened URLs instead of navigating. The handler is cleared at the end because it
    // refers to this test's locals.
    URLNavigator::setOpenURLHandler([&](const std::string& u, UIView* source) {
        opened.push_back(u);
        openedFrom = source;
    });
    auto nextPage = std::make_shared<TestGate>();
    // Only the page-two request waits on the gate. The first load finishes at once, and load-more
    // can be watched while it is still pending.
    server.route("/names", [nextPage](const TestHTTPRequest& r) {
        auto answer = TestHTTPResponse::json(R"(["n"])");
        if (r.queryItem("page") == "2") answer.waitFor(nextPage);
        return answer;
    });
    auto target = std::make_shared<TapTarget>();
    auto linked = TableTextItem::itemWithText("Go", "qd://shop/1");
    auto bySelector = TableTextItem::itemWithTextDelegateSelector("Act", target, "itemTapped:");
    auto plain = TableTextItem::itemWithText("Plain");
    auto more = TableMoreButton::itemWithTextSubtitle("More");

    auto screen = std::make_shared<RecordingTableScreen>();
    auto model = std::make_shared<NamesModel>();
    model->url = url("/names");
    // The four rows come from these fixed items. The model is attached so that showing the screen
    // and tapping the more button start loads.
    auto ds = ListDataSource::dataSourceWithItems({linked, bySelector, plain, more});
    ds->setModel(model);
    screen->setDataSource(ds);
    show(screen);
    ASSERT_TRUE(runUntil([&] { return !screen->model()->isLoading(); }));

    // Taps a row's cell, then lets the main run loop settle so selection callbacks have run before
    // the checks.
    auto tapRow = [&](int64_t row) {
        auto cell = screen->tableView()->cellForRowAtIndexPath(NSIndexPath(0, row));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(UITouchInjector::tap(cell));
        main->runUntilIdle();
    };
    tapRow(0);
    EXPECT_EQ(opened, (std::vector<std::string>{"qd://shop/1"}));
    // The navigator is told the table view is the source of the tap.
    EXPECT_EQ(openedFrom, screen->tableView().get()) << "the tap comes from the table";
    tapRow(1);
    ASSERT_EQ(target->tapped.size(), 1u);
    EXPECT_EQ(target->tapped[0], bySelector);
    tapRow(2);
    // The plain item has no URL, so still only one URL has been opened.
    EXPECT_EQ(opened.size(), 1u);
    // Every tapped row reaches didSelectObjectAtIndexPath, including the linked and selector
    // items.
    EXPECT_EQ(screen->selected, (std::vector<std::shared_ptr<NSObject>>{linked, bySelector, plain}));

    // The more button asks the model for the next page, once while it loads.
    tapRow(3);
    EXPECT_TRUE(more->isLoading());
    // false comes from the first load on show, and true from this tap.
    EXPECT_EQ(model->loads, (std::vector<bool>{false, true}));
    EXPECT_TRUE(screen->model()->isLoadingMore());
    EXPECT_EQ(screen->loadingView(), nullptr) << "loading more keeps the rows without an overlay";
    // A second tap while page two is pending records no further load.
    tapRow(3);
    EXPECT_EQ(model->loads.size(), 2u);
    nextPage->open();
    ASSERT_TRUE(runUntil([&] { return !screen->model()->isLoading(); }));
    // Clears the handler, whose lambda captures this test's locals by reference.
    URLNavigator::setOpenURLHandler(nullptr);
}

// Pull-to-refresh threshold: a drag that ends at content offset -65 reloads, and one that ends at
// -64 does not.
TEST_F(TableFrameworkUITest, DragEndingSixtyFivePointsDownReloadsSixtyFourDoesNot) {
    // The first load answers at once, the reload waits for the gate.
    auto gate = std::make_shared<TestGate>();
    auto served = std::make_shared<std::atomic<int>>(0);
    server.route("/names", [gate, served](auto&) {
        auto answer = TestHTTPResponse::json(R"(["n"])");
        // fetch_add returns the old count, so the first request (0) answers at once and every
        // later one waits on the gate.
        if (served->fetch_add(1) > 0) answer.waitFor(gate);
        return answer;
    });
    struct Screen : RecordingTableScreen {
        // Overridden so the screen uses the pull-to-refresh delegate, whose header view is then
        // added to the table.
        std::shared_ptr<UITableViewDelegate> createDelegate() override {
            return TableViewDragRefreshDelegate::delegateWithController(this);
        }
    };
    auto screen = std::make_shared<Screen>();
    auto ds = std::make_shared<NamesDataSource>();
    ds->names->url = url("/names");
    screen->setDataSource(ds);
    show(screen);
    ASSERT_TRUE(runUntil([&] { return !screen->model()->isLoading(); }));
    auto refresh = std::dynamic_pointer_cast<TableViewDragRefreshDelegate>(screen->tableDelegate());
    ASSERT_NE(refresh, nullptr);
    auto table = screen->tableView();
    auto header = refresh->headerView();
    EXPECT_EQ(header->superview(), table);
    // The header sits one full table height above the content, out of sight until the table is
    // pulled down.
    EXPECT_EQ(header->frame().origin.y, -table->bounds().size.height);
    EXPECT_EQ(header->status(), DragRefreshHeaderStatusPullToReload);
    ASSERT_TRUE(header->updateDate());
    // The header shows the time at which the model last loaded.
    EXPECT_EQ(header->updateDate(), screen->model()->loadedTime());

    table->setContentOffset(CGPointMake(0, -64));
    // Ending at -64 is short of the threshold: no load starts, and loads still holds only the
    // first entry.
    refresh->scrollViewDidEndDraggingWillDecelerate(table.get(), false);
    EXPECT_FALSE(screen->model()->isLoading());
    EXPECT_EQ(ds->names->loads.size(), 1u);

    table->setContentOffset(CGPointMake(0, -65));
    refresh->scrollViewDidEndDraggingWillDecelerate(table.get(), false);
    EXPECT_TRUE(screen->model()->isLoading());
    EXPECT_EQ(header->status(), DragRefreshHeaderStatusLoading);
    // While reloading, a top inset of 60 keeps the header visible above the rows.
    EXPECT_EQ(table->contentInset().top, 60);
    gate->open();
    ASSERT_TRUE(runUntil([&] { return !screen->model()->isLoading(); }));
    // Gives the header's inset animation 0.3 of UI time before checking that the inset is back to
    // 0.
    advanceUI(0.3);
    EXPECT_EQ(header->status(), DragRefreshHeaderStatusPullToReload);
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(server.requestCount(), 2u);
}

// Keyboard notifications shrink the table by the keyboard's height, but only while the screen is
// on screen.
TEST_F(TableFrameworkUITest, KeyboardHooksResizeTheTableWhileOnScreen) {
    auto screen = std::make_shared<TableViewController>();
    screen->setDataSource(ListDataSource::dataSourceWithItems({TableTextItem::itemWithText("a")}));
    screen->setAutoresizesForKeyboard(true);
    show(screen);
    auto table = screen->tableView();
    const double height = table->frame().size.height;
    auto post = [&](const char* name) {
        // Keyboard bounds 264 points tall with a 0.25 animation duration, under the user-info keys
        // the hooks read.
        Value info = Value::dictionary({{UIKeyboardBoundsUserInfoKey,
                                         Value(NSValue::valueWithCGRect(CGRectMake(0, 0, 768, 264)))},
                                        {UIKeyboardAnimationDurationUserInfoKey, Value(0.25)}});
        NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(name, Value(), info);
    };
    post(UIKeyboardDidShowNotification);
    EXPECT_EQ(table->frame().size.height, height - 264);
    // A second did-show notification does not shrink the table a second time.
    post(UIKeyboardDidShowNotification);
    EXPECT_EQ(table->frame().size.height, height - 264) << "shrinks once";
    post(UIKeyboardWillHideNotification);
    EXPECT_EQ(table->frame().size.height, height);

    // Off screen the hooks are not called.
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    post(UIKeyboardDidShowNotification);
    // After the screen has disappeared, the notification leaves the height unchanged.
    EXPECT_EQ(table->frame().size.height, height);
}
