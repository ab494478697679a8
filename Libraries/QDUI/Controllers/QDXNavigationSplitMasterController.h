// The list of an account area (QDXNavigationSplitController's master): one section of
// 50-point rows (QDXMyQuendaListCell) under a 60-point header showing tableHeadTitle,
// on the dark grey of light44GrayColor. Choosing a row, by a tap or by
// selectItemAtIndexPath, tells the delegate; each time the list comes on screen it
// chooses its current row again, so the delegate hears it once more.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDXMyQuendaListItem;

class QDXNavigationSplitMasterControllerDelegate {
public:
    virtual ~QDXNavigationSplitMasterControllerDelegate() = default;
    virtual void didSelectMasterAtIndex(const NSIndexPath& indexPath) = 0;
};

class QDXNavigationSplitMasterController : public UITableViewController {
    QD_CLASS(QDXNavigationSplitMasterController, UITableViewController)
public:
    using Items = std::vector<std::shared_ptr<QDXMyQuendaListItem>>;

    static constexpr double kRowHeight = 50;
    static constexpr double kHeaderHeight = 60;
    static constexpr double kHeaderTitleX = 10, kHeaderTitleY = 20, kHeaderTitleHeight = 26;
    static constexpr const char* kCellIdentifier = "Cell";

    // Plain style; row 0 of section 0 chosen.
    QDXNavigationSplitMasterController();
    ~QDXNavigationSplitMasterController() override;

    const NSIndexPath& selectedIndexPath() const { return selectedIndexPath_; }
    QDXNavigationSplitMasterControllerDelegate* splitMasterDelegate() const { return splitMasterDelegate_.get(); }
    void setSplitMasterDelegate(WeakDelegate<QDXNavigationSplitMasterControllerDelegate> delegate) {
        splitMasterDelegate_ = std::move(delegate);
    }
    // Both reload a loaded table (which clears its selection until the row is chosen
    // again), so a list already on screen shows them.
    const Items& cellItems() const { return cellItems_; }
    void setCellItems(Items items);
    const std::string& tableHeadTitle() const { return tableHeadTitle_; }
    void setTableHeadTitle(std::string title);

    // Selects the row in the table (animated, not scrolled) and chooses it as a tap does.
    void selectItemAtIndexPath(const NSIndexPath& indexPath);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
    // Keeps the row as the chosen one and tells the delegate (also for the chosen row).
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    NSIndexPath selectedIndexPath_ = NSIndexPath::indexPathForRowInSection(0, 0);
    WeakDelegate<QDXNavigationSplitMasterControllerDelegate> splitMasterDelegate_;
    Items cellItems_;
    std::string tableHeadTitle_;
};
