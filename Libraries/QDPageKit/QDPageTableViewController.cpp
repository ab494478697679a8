/*
 * Presents a QDPageTable page in a table view, acting as that table's data source and delegate.
 * Each section and row maps to a cell whose content view holds the row layout's view, and one
 * trailing section with a single loading row is added while more pages may load. The table view is
 * made lazily from the page model's table and inserted below the overlay view once the model is
 * shown; a drag-refresh header above the content reflects loading, and pulling past the drag
 * distance reloads. A pagination data model, made on demand and dropped on reload, on a change of
 * URL and on view unload, loads further rows when the loading row is about to appear. Its
 * completion reshows the model and its failure shows an error. While cells are built and while the
 * user scrolls, the main request queue is suspended, and when too many row views are loaded, those
 * of rows off screen are destroyed.
 */
#include "Libraries/QDPageKit/QDPageTableViewController.h"

#include <cmath>
#include <set>

#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPageDataModel.h"
#include "Libraries/QDPageKit/QDPageKitHelper.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPagePaginationDataModel.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDPaginationDataLoadingCell.h"
#include "Libraries/QDPageKit/QDShapeMeasures.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Views/DragRefreshHeaderView.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITableViewCell.h"

// Exposes the two pagination request settings as properties and navigateWithPageItem: as a
// selector that can be invoked by name.
QD_REGISTER_CLASS(QDPageTableViewController, b) {
    using T = QDPageTableViewController;
    b.property("paginationDataRequestCachePolicy", &T::paginationDataRequestCachePolicy,
               &T::setPaginationDataRequestCachePolicy);
    b.property("paginationDataExpirationAge", &T::paginationDataExpirationAge, &T::setPaginationDataExpirationAge);
    b.selector("navigateWithPageItem:", &T::navigateWithPageItem);
}

namespace {

// Reuse identifier of the empty cells returned for index paths that match no row and no loading
// row.
constexpr const char* kPageTableBlankCellIdentifier = "QDPageTableBlankCell";
// Durations in seconds of the inset animations when a load starts and when it ends.
constexpr double kPageTableStartLoadAnimation = 0.2;
constexpr double kPageTableEndLoadAnimation = 0.3;
// Minimum vertical movement, in points, between two scroll callbacks that switches full-screen
// mode; the movement is truncated to an int first, so a move of 1.9 counts as 1 and is ignored.
constexpr int kPageTableFullScreenMoveThreshold = 2;

// Suspends or resumes the main URL request queue; nothing happens when there is no main queue.
void setPageTableRequestQueueSuspended(bool suspended) {
    if (auto queue = URLRequestQueue::mainQueue()) queue->setSuspended(suspended);
}

// A row is selectable only with a non-empty URL; both the cell's selection style and the handling
// of taps depend on this.
bool hasPageTableURL(const QDTableRow& row) { return row.url() && !row.url()->empty(); }

}  // namespace

QDPageTableViewController::QDPageTableViewController() = default;

// Detaches this controller from the pagination model, so the model keeps no delegate pointing at
// the destroyed controller.
QDPageTableViewController::~QDPageTableViewController() {
    if (paginationDataModel_) paginationDataModel_->removeDelegate(static_cast<ModelDelegate*>(this));
}

// The controller is created inside a shared pointer first and only then initialised with the page
// URL.
std::shared_ptr<QDPageTableViewController> QDPageTableViewController::initWithPageURL(const std::string& pageURL) {
    auto controller = std::make_shared<QDPageTableViewController>();
    controller->initializeWithPageURL(pageURL);
    return controller;
}

void QDPageTableViewController::initializeWithPageURL(const std::string& pageURL) {
    QDPageViewController::initializeWithPageURL(pageURL);
    // A cache policy that is already non-zero is kept and only zero is replaced by the default;
    // the expiration age, by contrast, is reset to its default on every initialisation.
    if (paginationDataRequestCachePolicy_ == 0) paginationDataRequestCachePolicy_ = URLRequestCachePolicyDefault;
    paginationDataExpirationAge_ = kDefaultPaginationDataExpirationAge;
}

// ----- parts

std::shared_ptr<QDPageTable> QDPageTableViewController::pageTable() {
    // Yields nullptr when there is no page model or when its page is not a QDPageTable.
    auto& model = pageModel();
    return model ? std::dynamic_pointer_cast<QDPageTable>(model->page()) : nullptr;
}

bool QDPageTableViewController::pageShowsNothing(const std::shared_ptr<QDPage>& page) {
    auto table = std::dynamic_pointer_cast<QDPageTable>(page);
    // A page that is not a table counts as showing nothing, as does a table whose showsNothing()
    // holds.
    return !table || table->showsNothing();
}

std::shared_ptr<UITableView> QDPageTableViewController::makeTableView(const CGRect& frame, UITableViewStyle style) {
    return std::make_shared<UITableView>(frame, style);
}

std::shared_ptr<UITableView> QDPageTableViewController::tableView() {
    // Made once, from the root view's bounds and the table's style, resizing with the root view;
    // without a page table nothing is made and nullptr is returned. Both scroll offsets start at
    // zero so full-screen tracking begins from the top.
    if (!tableView_) {
        auto table = pageTable();
        if (!table) return nullptr;
        tableView_ = makeTableView(view()->bounds(), UITableViewStyle(table->tableViewStyle()));
        tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        setTableViewAttributes();
        dragStartOffset_ = lastScrollOffset_ = CGPointZero;
    }
    // Runs on every call, not only on creation, so the frame keeps following whether a title bar
    // is present.
    layoutPageTableView();
    return tableView_;
}

const std::shared_ptr<DragRefreshHeaderView>& QDPageTableViewController::headerView() {
    // Made only once a table view exists and placed one table height above the content, so it
    // comes into sight only when the table is pulled down past its top. Example: a 400 × 600 table
    // gives the frame (0, −600, 400, 600).
    if (!headerView_ && tableView_) {
        const CGRect bounds = tableView_->bounds();
        headerView_ = std::make_shared<DragRefreshHeaderView>(
            CGRectMake(0, -bounds.size.height, bounds.size.width, bounds.size.height));
        headerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleLeftMargin |
                                         UIViewAutoresizingFlexibleRightMargin);
        headerView_->setBackgroundColor(UIColor::clearColor());
        headerView_->setStatus(DragRefreshHeaderStatusPullToReload);
        tableView_->addSubview(headerView_);
    }
    return headerView_;
}

const std::shared_ptr<QDPagePaginationDataModel>& QDPageTableViewController::paginationDataModel() {
    // Made on first access for the current page table, with this controller registered as its
    // delegate; it stays nullptr while there is no page table and is made anew after
    // dropPaginationDataModel().
    if (!paginationDataModel_) {
        if (auto table = pageTable()) {
            paginationDataModel_ =
                QDPagePaginationDataModel::initWithPageTableDataExpirationAge(table, paginationDataExpirationAge_);
            paginationDataModel_->addDelegate(asModelDelegate());
        }
    }
    return paginationDataModel_;
}

void QDPageTableViewController::dropPaginationDataModel() {
    if (!paginationDataModel_) return;
    // Delegates are detached before cancel(), so that any report of the cancellation has no
    // delegate left to reach.
    for (const auto& delegate : paginationDataModel_->delegates()) paginationDataModel_->removeDelegate(delegate.get());
    paginationDataModel_->cancel();
    paginationDataModel_ = nullptr;
}

void QDPageTableViewController::setTableViewAttributes() {
    if (!tableView_) return;
    auto table = pageTable();
    if (!table) return;
    // Copies the table's appearance onto the table view. The background view is set even when it
    // is null, but the background colour is set only when the page sets one.
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle(table->tableViewCellSeparatorStyle()));
    tableView_->setShowsHorizontalScrollIndicator(table->showsHorizontalScrollIndicator());
    tableView_->setShowsVerticalScrollIndicator(table->showsVerticalScrollIndicator());
    tableView_->setBackgroundView(table->backgroundImageView());
    if (table->backgroundColor()) tableView_->setBackgroundColor(table->backgroundColor());
    auto me = self<QDPageTableViewController>();
    tableView_->setDataSource(me);
    tableView_->setDelegate(me);
    // An absent header or footer layout leaves whatever header or footer view the table view
    // already has.
    if (auto& header = table->headerLayout()) tableView_->setTableHeaderView(header->view());
    if (auto& footer = table->footerLayout()) tableView_->setTableFooterView(footer->view());
}

void QDPageTableViewController::layoutPageTableView() {
    // Does nothing without a table view or before the root view is loaded.
    if (!tableView_ || !isViewLoaded()) return;
    auto root = view();
    CGRect frame = tableView_->frame();
    // When the title bar is a direct subview of the root, the table starts just below it and fills
    // the rest; for example, with a root 600 high and a bar 44 high, the table gets y 44 and
    // height 556. Otherwise it starts at 0 with the root's full height.
    auto titleBar = root->viewWithTag(kTitleViewTag);
    if (titleBar && titleBar->superview() == root) {
        const double barHeight = titleBar->frame().size.height;
        if (frame.origin.y != barHeight) {
            frame.size.height = root->bounds().size.height - barHeight;
            frame.origin.y = barHeight;
            tableView_->setFrame(frame);
        }
    } else if (frame.origin.y != 0) {
        frame.size.height = root->bounds().size.height;
        frame.origin.y = 0;
        tableView_->setFrame(frame);
    }
}

// ----- showing, reloading

void QDPageTableViewController::didShowModel(bool firstTime) {
    QDPageViewController::didShowModel(firstTime);
    auto table = tableView();
    if (!table) return;
    // A table view already in the hierarchy only reloads its data; this is the path taken after
    // each pagination load.
    if (table->superview()) {
        table->reloadData();
        return;
    }
    auto root = view();
    auto overlay = QDModelViewController::overlayView();
    // Inserting below the overlay keeps the overlay above the table; without an attached overlay,
    // the table goes on top of the root's subviews.
    if (overlay->superview() == root) root->insertSubviewBelowSubview(table, overlay);
    else root->addSubview(table);
}

void QDPageTableViewController::invalidateSubviews() {
    QDPageViewController::invalidateSubviews();
    // Reapplies the page table's appearance, data source and header and footer views to the
    // existing table view.
    setTableViewAttributes();
}

void QDPageTableViewController::reload() {
    // Dropping first cancels any page still loading, so that the next pagination model is made for
    // the reloaded page table.
    dropPaginationDataModel();
    QDPageViewController::reload();
}

void QDPageTableViewController::changePageURL(const std::string& pageURL) {
    // The same URL keeps the pagination model together with the pages it has loaded.
    if (pageURL != this->pageURL()) dropPaginationDataModel();
    QDPageViewController::changePageURL(pageURL);
}

void QDPageTableViewController::dropTable() {
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = nullptr;
    if (tableView_) {
        // The data source and delegate are cleared before removal, so the discarded table view no
        // longer refers to this controller.
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
    }
    tableView_ = nullptr;
}

void QDPageTableViewController::viewDidUnload() {
    QDPageViewController::viewDidUnload();
    dropPaginationDataModel();
    dropTable();
}

void QDPageTableViewController::navigateWithPageItem(const std::shared_ptr<NSObject>& pageItem) {
    auto row = std::dynamic_pointer_cast<QDTableRow>(pageItem);
    // Items that are not table rows are ignored.
    if (!row) return;
    auto& layout = row->layout();
    auto action = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(
        row->url(), row->target(), row->transitionStyle(), layout ? layout->loadedView() : nullptr);
    QDUINavigator::navigator()->openURLAction(action);
}

// ----- the models' progress

bool QDPageTableViewController::isScreenModelLoading() {
    // False while no model has been created yet.
    return isModelCreated() && model()->isLoading();
}

void QDPageTableViewController::endRefreshHeaderLoading() {
    if (!tableView_) return;
    // Returns the header to pull-to-reload and animates the inset back to zero, closing the gap
    // opened when the load started.
    headerView()->setStatus(DragRefreshHeaderStatusPullToReload);
    auto table = tableView_;
    UIView::animateWithDurationAnimations(kPageTableEndLoadAnimation,
                                          [table] { table->setContentInset(UIEdgeInsetsZero); });
}

void QDPageTableViewController::modelDidStartLoad(const std::shared_ptr<Model>& model) {
    QDPageViewController::modelDidStartLoad(model);
    if (!tableView_) return;
    // If the user has pulled the table below its top, the inset keeps the header's visible height
    // showing for the duration of the load.
    headerView()->setStatus(DragRefreshHeaderStatusLoading);
    auto table = tableView_;
    UIView::animateWithDurationAnimations(kPageTableStartLoadAnimation, [table] {
        if (table->contentOffset().y < 0) table->setContentInset(UIEdgeInsetsMake(kRefreshHeaderVisibleHeight, 0, 0, 0));
    });
}

void QDPageTableViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDPageViewController::modelDidFinishLoad(model);
    endRefreshHeaderLoading();
    // The header shows the screen model's loaded time, even when the load that finished was the
    // pagination model's.
    if (headerView_ && isModelCreated()) headerView_->setUpdateDate(this->model()->loadedTime());
    // When the pagination load finishes, the loading indicator is hidden and the model is shown
    // again without the first-time flag, which reloads the table so the new rows and the updated
    // loading row appear.
    if (model && model == std::static_pointer_cast<Model>(paginationDataModel_)) {
        showLoading(false);
        didLoadModel(false);
        didShowModel(false);
    }
}

void QDPageTableViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                          const std::shared_ptr<NSError>& error) {
    QDPageViewController::modelDidFailLoadWithError(model, error);
    endRefreshHeaderLoading();
    if (model && model == std::static_pointer_cast<Model>(paginationDataModel_)) {
        // The flag is set only around showError(), so that keepShownContentOverFailure() answers
        // false for this failure and the error is shown over the content already on screen.
        setModelError(error);
        showingPaginationFailure_ = true;
        showError(true);
        showingPaginationFailure_ = false;
    }
}

bool QDPageTableViewController::keepShownContentOverFailure() {
    return !showingPaginationFailure_ && QDPageViewController::keepShownContentOverFailure();
}

void QDPageTableViewController::modelDidCancelLoad(const std::shared_ptr<Model>& model) {
    QDPageViewController::modelDidCancelLoad(model);
    endRefreshHeaderLoading();
}

// ----- sections and rows

bool QDPageTableViewController::showsPaginationSection(const QDPageTable& table) const {
    // The loading section exists while pagination is enabled and a next page remains, which
    // includes every moment before the first pagination data arrives.
    return table.paginationEnabled() && table.hasNextPage();
}

int64_t QDPageTableViewController::numberOfSectionsInTableView(UITableView*) {
    // No sections are reported until isStatusStabled() holds.
    if (!isStatusStabled()) return 0;
    auto table = pageTable();
    if (!table) return 0;
    // Example: 3 page sections with a next page give 4 sections, and index 3 is the loading
    // section.
    return int64_t(table->sections().size()) + (showsPaginationSection(*table) ? 1 : 0);
}

namespace {

// The row at an index path of the page table, or nullptr beyond it.
std::shared_ptr<QDTableRow> pageTableRowAt(const std::shared_ptr<QDPageTable>& table, const NSIndexPath& indexPath) {
    // Negative or out-of-range indices give nullptr, so callers can fall through to the loading
    // row or to a blank cell.
    if (!table || indexPath.section() < 0 || size_t(indexPath.section()) >= table->sections().size()) return nullptr;
    const auto& rows = table->sections()[size_t(indexPath.section())]->rows();
    if (indexPath.row() < 0 || size_t(indexPath.row()) >= rows.size()) return nullptr;
    return rows[size_t(indexPath.row())];
}

std::shared_ptr<QDTableSection> pageTableSectionAt(const std::shared_ptr<QDPageTable>& table, int64_t section) {
    if (!table || section < 0 || size_t(section) >= table->sections().size()) return nullptr;
    return table->sections()[size_t(section)];
}

// A row's, header's or footer's height is measured once for its room and kept until it
// changes, whatever the relayouts. Those measured in one turn of the run loop share what
// items of the same shape measured: a table of alike rows measures one of them.
double fittedPageTableLayoutHeight(const std::shared_ptr<QDLayout>& layout) {
    if (!layout) return 0;
    QDShapeMeasures::Scope alikeRows(QDShapeMeasures::thisTurn());
    return layout->fittedSize().height;
}

}  // namespace

int64_t QDPageTableViewController::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    auto table = pageTable();
    if (!table) return 0;
    if (auto found = pageTableSectionAt(table, section)) return int64_t(found->rows().size());
    // Index paths beyond the page sections: the section just past them has one row while the
    // loading section is shown, and any other has none.
    return section == int64_t(table->sections().size()) && showsPaginationSection(*table) ? 1 : 0;
}

double QDPageTableViewController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    auto table = pageTable();
    // Row heights come from the fitted size of the layout, the loading row has a fixed height, and
    // anything else is 0.
    if (auto row = pageTableRowAt(table, indexPath)) return fittedPageTableLayoutHeight(row->layout());
    if (table && indexPath.section() == int64_t(table->sections().size()) && showsPaginationSection(*table))
        return kPaginationRowHeight;
    return 0;
}

double QDPageTableViewController::tableViewHeightForHeaderInSection(UITableView*, int64_t section) {
    auto found = pageTableSectionAt(pageTable(), section);
    // A missing section or header layout gives 0, which includes the loading section.
    return found ? fittedPageTableLayoutHeight(found->headerLayout()) : 0;
}

double QDPageTableViewController::tableViewHeightForFooterInSection(UITableView*, int64_t section) {
    auto found = pageTableSectionAt(pageTable(), section);
    return found ? fittedPageTableLayoutHeight(found->footerLayout()) : 0;
}

std::shared_ptr<UIView> QDPageTableViewController::tableViewViewForHeaderInSection(UITableView* tableView,
                                                                                int64_t section) {
    auto found = pageTableSectionAt(pageTable(), section);
    auto header = found && found->headerLayout() ? found->headerLayout()->view() : nullptr;
    // A plain table's header floats over the rows passing under it: one without a visible
    // background (layouts are clear unless their document colours them) stands on an
    // opaque band, as a plain table's section title does.
    if (header && tableView && tableView->style() == UITableViewStylePlain &&
        (!header->backgroundColor() || header->backgroundColor()->alpha() <= 0))
        header->setBackgroundColor(UIColor::colorWithWhiteAlpha(kPlainHeaderBandWhite, 1));
    return header;
}

std::shared_ptr<UIView> QDPageTableViewController::tableViewViewForFooterInSection(UITableView*, int64_t section) {
    auto found = pageTableSectionAt(pageTable(), section);
    // Nothing is returned for a missing section or footer layout.
    return found && found->footerLayout() ? found->footerLayout()->view() : nullptr;
}

std::shared_ptr<UITableViewCell> QDPageTableViewController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                         const NSIndexPath& indexPath) {
    auto table = pageTable();
    auto section = pageTableSectionAt(table, indexPath.section());
    auto row = pageTableRowAt(table, indexPath);
    // Cells are reused only among rows whose controller, section and row classes all match,
    // because the identifier joins those three class names with underscores.
    if (section && row) {
        // The request queue is suspended while the cell is built and resumed right after.
        setPageTableRequestQueueSuspended(true);
        const std::string identifier =
            std::string(getClass()->name) + "_" + section->getClass()->name + "_" + row->getClass()->name;
        auto cell = tableView->dequeueReusableCellWithIdentifier(identifier);
        if (cell) {
            // A reused cell still holds the previous row's layout view; it is removed before this
            // row's view is added.
            for (auto subviews = cell->contentView()->subviews(); const auto& subview : subviews)
                subview->removeFromSuperview();
        } else {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, identifier);
        }
        if (auto& layout = row->layout()) {
            layout->setNeedLayout(true);
            if (auto content = layout->view()) cell->contentView()->addSubview(content);
        }
        if (hasPageTableURL(*row)) {
            cell->setSelectionStyle(UITableViewCellSelectionStyleBlue);
            // The value −1 for the row's accessory type suppresses the disclosure indicator on a
            // selectable row.
            cell->setAccessoryType(row->tableViewCellAccessoryType() == -1 ? UITableViewCellAccessoryNone
                                                                             : UITableViewCellAccessoryDisclosureIndicator);
        } else {
            cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
            cell->setAccessoryType(UITableViewCellAccessoryNone);
        }
        setPageTableRequestQueueSuspended(false);
        // The row being built is not among the table's visible rows yet: its view stays.
        buildingRow_ = indexPath;
        // After each built row, the cap on loaded row views is enforced, with this row counted as
        // visible.
        managePageTableRowItemViews();
        buildingRow_.reset();
        return cell;
    }
    // The loading row has its own reusable cell of its own class.
    if (table && indexPath.section() == int64_t(table->sections().size()) && showsPaginationSection(*table)) {
        auto cell = tableView->dequeueReusableCellWithIdentifier(kPaginationCellIdentifier);
        if (!cell)
            cell = std::make_shared<QDPaginationDataLoadingCell>(UITableViewCellStyleValue1, kPaginationCellIdentifier);
        return cell;
    }
    // Any other index path gets an empty cell, so a cell is returned for every index path.
    auto cell = tableView->dequeueReusableCellWithIdentifier(kPageTableBlankCellIdentifier);
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kPageTableBlankCellIdentifier);
    return cell;
}

void QDPageTableViewController::tableViewWillDisplayCellForRowAtIndexPath(UITableView*, UITableViewCell* cell,
                                                                         const NSIndexPath& indexPath) {
    auto table = pageTable();
    if (auto row = pageTableRowAt(table, indexPath)) {
        // A background image view takes precedence over a colour; with neither, both are cleared
        // so a reused cell drops the previous row's background.
        if (row->backgroundImageView()) {
            cell->setBackgroundView(row->backgroundImageView());
        } else if (row->backgroundColor()) {
            cell->setBackgroundColor(row->backgroundColor());
        } else {
            cell->setBackgroundView(nullptr);
            cell->setBackgroundColor(nullptr);
        }
        return;
    }
    // From here on, only the loading row's appearance matters: it starts loading the next page.
    if (!table || indexPath.section() != int64_t(table->sections().size()) || !showsPaginationSection(*table)) return;
    const bool pageLoading = pageModel() && pageModel()->isLoading();
    const bool dataLoading = pageDataModel() && pageDataModel()->isLoading();
    auto& pagination = paginationDataModel();
    // No load starts while the page or its data is loading, or while a pagination load is already
    // running, so only one page is requested at a time. Calling paginationDataModel() here makes
    // the model on the first appearance.
    if (pageLoading || dataLoading || !pagination || pagination->isLoading()) return;
    pagination->loadMore(unsigned(paginationDataRequestCachePolicy_), true);
}

void QDPageTableViewController::tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
    auto row = pageTableRowAt(pageTable(), indexPath);
    // Rows without a URL do nothing except being deselected.
    if (row && hasPageTableURL(*row)) {
        auto helper = QDPageKitHelper::defaultHelper();
        // Tracking happens only when both the page-track code and the track code are non-empty.
        if (row->pageTrackCode() && !row->pageTrackCode()->empty() && row->trackCode() && !row->trackCode()->empty())
            helper->trackPageItem(row);
        // A row needing login goes through the helper with this controller and the row; otherwise
        // it navigates directly.
        if (row->isNeedLogin()) helper->loginWithTargetPageItem(self(), row);
        else navigateWithPageItem(row);
    }
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

// ----- row view cap

void QDPageTableViewController::managePageTableRowItemViews() {
    auto table = pageTable();
    if (!table) return;
    size_t live = 0;
    // Counts the rows whose layout currently has a loaded view.
    for (const auto& section : table->sections())
        for (const auto& row : section->rows())
            if (row->layout() && row->layout()->isViewLoaded()) ++live;
    // Above the cap, views are destroyed in order, from the first section and row onward, skipping
    // visible rows and the row being built, until the count is back at the cap. Example: with a
    // cap of N and N + 3 loaded views, the first three such rows lose their views.
    if (live > kMaximumLiveRowViews && tableView_) {
        const auto visiblePaths = tableView_->indexPathsForVisibleRows();
        std::set<NSIndexPath> visible(visiblePaths.begin(), visiblePaths.end());
        if (buildingRow_) visible.insert(*buildingRow_);
        const auto& sections = table->sections();
        for (size_t s = 0; s < sections.size() && live > kMaximumLiveRowViews; ++s) {
            const auto& rows = sections[s]->rows();
            for (size_t r = 0; r < rows.size() && live > kMaximumLiveRowViews; ++r) {
                auto& layout = rows[r]->layout();
                if (!layout || !layout->isViewLoaded() || visible.count(NSIndexPath(int64_t(s), int64_t(r)))) continue;
                layout->destroyView();
                --live;
            }
        }
    }
    for (const auto& section : table->sections())
        for (const auto& row : section->rows())
            if (row->layout() && !row->layout()->isViewLoaded()) row->layout()->destroyView();
}

// ----- scrolling

void QDPageTableViewController::scrollViewWillBeginDragging(UIScrollView* scrollView) {
    // The queue stays suspended from the start of the drag until the drag ends without
    // deceleration, until deceleration ends, or until a scroll to the top completes. Both offsets
    // are recorded so that direction tracking starts from here.
    setPageTableRequestQueueSuspended(true);
    dragStartOffset_ = lastScrollOffset_ = scrollView->contentOffset();
}

void QDPageTableViewController::scrollViewDidScroll(UIScrollView* scrollView) {
    const CGPoint offset = scrollView->contentOffset();
    const double y = offset.y;
    const bool loading = isScreenModelLoading();
    if (scrollView->isDragging() && !loading && tableView_) {
        // While dragging and not loading, a pull of up to kRefreshDragDistance shows
        // pull-to-reload and a deeper pull shows release-to-reload; an offset of exactly
        // −kRefreshDragDistance leaves the status as it is.
        if (y > -kRefreshDragDistance && y < 0) headerView()->setStatus(DragRefreshHeaderStatusPullToReload);
        else if (y < -kRefreshDragDistance) headerView()->setStatus(DragRefreshHeaderStatusReleaseToReload);
    }
    if (loading) {
        // During a load, the header's height stays inset only while the content is pulled below
        // its top.
        scrollView->setContentInset(y >= 0 ? UIEdgeInsetsZero : UIEdgeInsetsMake(kRefreshHeaderVisibleHeight, 0, 0, 0));
    }
    const double previous = lastScrollOffset_.y;
    lastScrollOffset_ = offset;
    if (fullScreenMode() && scrollView->isTracking()) {
        // The movement is previous − y, so scrolling deeper into the content gives a negative
        // value and enters full screen, and scrolling back leaves it. Example: from 100 to 105
        // gives −5 and full screen begins; from 100 to 99.5 gives 0.5, which truncates to 0 and is
        // ignored.
        const double moved = previous - y;
        if (std::abs(int(moved)) >= kPageTableFullScreenMoveThreshold) {
            if (moved < 0) beginFullScreen();
            else endFullScreen();
        }
    }
}

void QDPageTableViewController::scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool decelerate) {
    // With deceleration, the queue is resumed in scrollViewDidEndDecelerating instead.
    if (!decelerate) setPageTableRequestQueueSuspended(false);
    // Releasing at or beyond the drag distance reloads, unless a load is already running.
    if (scrollView->contentOffset().y <= -kRefreshDragDistance && !isScreenModelLoading()) reload();
}

bool QDPageTableViewController::scrollViewShouldScrollToTop(UIScrollView*) {
    // The queue is suspended for the scroll to the top and resumed in scrollViewDidScrollToTop;
    // full-screen mode is left so the bars are back in sight.
    setPageTableRequestQueueSuspended(true);
    if (fullScreenMode()) endFullScreen();
    return true;
}

void QDPageTableViewController::scrollViewDidScrollToTop(UIScrollView*) { setPageTableRequestQueueSuspended(false); }

void QDPageTableViewController::scrollViewDidEndDecelerating(UIScrollView*) { setPageTableRequestQueueSuspended(false); }
