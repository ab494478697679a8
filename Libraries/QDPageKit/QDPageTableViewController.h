// A page screen that shows a page table as a table view: one table section per section of
// the page, one row per page row, each row's content the view of the row's layout; section
// header and footer layouts make the section headers and footers, the page's header and
// footer layouts the table header and footer.
//
// - Pagination: while the page table is paged and has a next page, one more section holds
//   one 60-point "正在加载..." cell; when it comes into sight and no model is loading, the
//   pagination model loads the next page. While that page is merged into the page table
//   (isStatusStabled NO) the table reports no sections; an index path the page table no
//   longer has answers a blank cell and zero heights.
// - Pull to refresh: a drag released 65 points or more above the top reloads the page; the
//   drag-to-refresh header shows "loading" (status 2) while the screen's model loads.
// - The shared request queue (images and data) is suspended while a cell is built and while
//   the user drags or the table scrolls to the top, and resumed when the drag ends without
//   deceleration, when deceleration ends and after the scroll to the top.
// - At most 20 row layouts keep live views once 21 or more have them: rows off screen lose
//   theirs first, in section and row order.
// - A tap on a row with a URL passes the host hooks (tracking when the row and its page
//   both have tracking codes, the login gate when the row needs a login) and opens the
//   row's URL action with the navigator.
//
// Main thread only (the pagination model sets isStatusStabled from its parsing thread).
#pragma once

#include <memory>
#include <optional>

#include "Libraries/QDPageKit/QDPageViewController.h"
#include "Platform/UIKit/UITableView.h"

class DragRefreshHeaderView;
class QDPagePaginationDataModel;
class QDPageTable;

class QDPageTableViewController : public QDPageViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate {
    QD_CLASS(QDPageTableViewController, QDPageViewController)
public:
    static constexpr double kPaginationRowHeight = 60;
    static constexpr double kDefaultPaginationDataExpirationAge = 36000;
    static constexpr double kRefreshDragDistance = 65;
    static constexpr double kRefreshHeaderVisibleHeight = 60;
    // The band under a plain table's section header that has no background of its own.
    static constexpr double kPlainHeaderBandWhite = 0.97;
    static constexpr size_t kMaximumLiveRowViews = 20;
    static constexpr const char* kPaginationCellIdentifier = "QDPaginationDataLoadingCell";

    QDPageTableViewController();
    ~QDPageTableViewController() override;
    static std::shared_ptr<QDPageTableViewController> initWithPageURL(const std::string& pageURL);

    // The page model's current page when it is a page table.
    std::shared_ptr<QDPageTable> pageTable();
    // Made once a page table exists (nil before); every call places it below the title bar.
    std::shared_ptr<UITableView> tableView();
    // The drag-to-refresh header above the table's content, made on first use.
    const std::shared_ptr<DragRefreshHeaderView>& headerView();
    int paginationDataRequestCachePolicy() const { return paginationDataRequestCachePolicy_; }
    void setPaginationDataRequestCachePolicy(int policy) { paginationDataRequestCachePolicy_ = policy; }
    double paginationDataExpirationAge() const { return paginationDataExpirationAge_; }
    void setPaginationDataExpirationAge(double age) { paginationDataExpirationAge_ = age; }
    // The pagination model of the current page table, made on first use (nil without one).
    const std::shared_ptr<QDPagePaginationDataModel>& paginationDataModel();

    // The table view made for a page table (the class of the table, a plain UITableView here).
    virtual std::shared_ptr<UITableView> makeTableView(const CGRect& frame, UITableViewStyle style);
    // Copies the page table's look onto the table, becomes its data source and delegate.
    virtual void setTableViewAttributes();
    virtual void layoutPageTableView();
    // Drops the views of row layouts beyond the cap (see above), then resets the layouts
    // without a view.
    void managePageTableRowItemViews();
    // Opens a row's URL action (what the host's login gate calls back).
    virtual void navigateWithPageItem(const std::shared_ptr<NSObject>& pageItem);

    void invalidateSubviews() override;
    void reload() override;
    void changePageURL(const std::string& pageURL) override;
    void didShowModel(bool firstTime) override;
    void viewDidUnload() override;

    void modelDidStartLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    // A next page that fails is not kept over: its error overlay offers the whole page again.
    bool keepShownContentOverFailure() override;
    void modelDidCancelLoad(const std::shared_ptr<Model>& model) override;

    // ----- table data source and delegate
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    double tableViewHeightForFooterInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView* tableView, int64_t section) override;
    void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                   const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // ----- scrolling
    void scrollViewWillBeginDragging(UIScrollView* scrollView) override;
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool decelerate) override;
    bool scrollViewShouldScrollToTop(UIScrollView* scrollView) override;
    void scrollViewDidScrollToTop(UIScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;

protected:
    // What initWithPageURL does to a new controller (subclasses' initialisers call it).
    void initializeWithPageURL(const std::string& pageURL);
    // No page table, or one without rows, header, footer or a next page.
    bool pageShowsNothing(const std::shared_ptr<QDPage>& page) override;
    // The screen's model (the page model) is loading.
    bool isScreenModelLoading();
    // The table when it has been made (layoutPageTableView of subclasses places it).
    const std::shared_ptr<UITableView>& loadedTableView() const { return tableView_; }

private:
    // Both parts of "there is a next page": the table is paged and has one.
    bool showsPaginationSection(const QDPageTable& table) const;
    void endRefreshHeaderLoading();
    void dropPaginationDataModel();
    void dropTable();

    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<DragRefreshHeaderView> headerView_;
    std::shared_ptr<QDPagePaginationDataModel> paginationDataModel_;
    bool showingPaginationFailure_ = false;  // while a next page's failure is shown
    int paginationDataRequestCachePolicy_ = 0;
    double paginationDataExpirationAge_ = 0;
    CGPoint dragStartOffset_{}, lastScrollOffset_{};
    std::optional<NSIndexPath> buildingRow_;
};
