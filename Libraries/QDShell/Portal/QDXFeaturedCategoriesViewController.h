// The featured categories page: the master list of the portal's split screen, a page table
// of QDXFeaturedCategoryRow rows whose subrows unfold below them.
//
// Selecting a category or subcategory (a row tap, the portal's changeToCategory:, or the
// selection applied again after each display of the page) marks it and its category,
// unfolds its category (folding every other, at most one is ever unfolded), scrolls the
// category to the voz (a category of more than 10 subrows only the first time, then it
// centres the selected row) and, once the table has laid out that batch of updates, shows
// the screen of its URL in the split screen's detail inside a navigation stack of its own.
// A folded category brings back the subcategory last chosen under it. Tapping the
// selected, unfolded category again folds it when its stack is at its root; with a deeper
// stack it stays unfolded and the stack pops to its root (not during a rotation).
//
// Up to five stacks are kept, by id, in the order of their creation (a sixth drops the
// oldest-created); a memory warning and unloading the view keep only the selected one.
// Every selection records the click "Button-<id>" on the page.
//
// A failed load of the page shows the cached page, else the built-in
// "featured_categories.json", instead of an error. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDPageKit/QDXPageTableViewController.h"

class NSNotification;
class NSTimer;
class QDNavigationController;
class QDSplitViewController;
class QDTableRow;
class QDXFeaturedCategoryRow;

class QDXFeaturedCategoriesViewController : public QDXPageTableViewController {
    QD_CLASS(QDXFeaturedCategoriesViewController, QDXPageTableViewController)
public:
    static constexpr const char* kLocalDataPath = "featured_categories.json";
    static constexpr const char* kCategoryIdKey = "_category_id";
    static constexpr const char* kCategoryURLKey = "_category_url";
    static constexpr const char* kClickName = "Button";
    static constexpr size_t kMaximumCachedCategories = 5;
    static constexpr size_t kMaximumSubrowsScrolledToVoz = 10;

    QDXFeaturedCategoriesViewController() { setBuiltInPageResource(kLocalDataPath); }
    ~QDXFeaturedCategoriesViewController() override;
    static std::shared_ptr<QDXFeaturedCategoriesViewController> initWithPageURL(const std::string& pageURL);

    const std::optional<std::string>& currentSelectedCategoryId() const { return currentSelectedCategoryId_; }
    const std::map<std::string, std::string>& currentSelectedSubCategoryIds() const {
        return currentSelectedSubCategoryIds_;
    }
    const std::vector<std::string>& cachedCategoryIds() const { return cachedCategoryIds_; }
    const std::map<std::string, std::shared_ptr<QDNavigationController>>& categoryNavigationControllers() const {
        return categoryNavigationControllers_;
    }
    bool skipPopToCategoryRootDuringRotation() const { return skipPopToCategoryRootDuringRotation_; }
    int64_t tapCount() const { return tapCount_; }
    const std::shared_ptr<NSTimer>& tapTimer() const { return tapTimer_; }

    // The one entry for a selection (nil: none).
    void changeToCategory(const std::optional<std::string>& categoryId);
    void didSelecteCategoryWithTableView(const std::optional<std::string>& categoryId,
                                         const std::shared_ptr<UITableView>& tableView);
    // Shows the stack of {"_category_id", "_category_url"} in the split screen's detail.
    void navigateToCategory(const Value& category);
    void tableViewDidEndUpdates(const std::shared_ptr<NSNotification>& notification);

    // ----- lookups
    // The category row or subrow shown at a table index path.
    std::shared_ptr<QDTableRow> rowItemForIndexPath(const NSIndexPath& indexPath);
    // The first category row with the id, else the first subrow with it, in page order.
    std::shared_ptr<QDTableRow> rowItemForCategoryId(const std::optional<std::string>& categoryId);
    // The category row itself, or the category row holding the subrow.
    std::shared_ptr<QDXFeaturedCategoryRow> parentRowItemForRowItem(const std::shared_ptr<QDTableRow>& row);
    // A category row's position among its section's rows, and the section's position.
    std::optional<NSIndexPath> indexPathForRowItem(const std::shared_ptr<QDTableRow>& row);
    static bool isFeaturedCategoryRowItem(const std::shared_ptr<NSObject>& row);
    static bool isSubCategoryRowItem(const std::shared_ptr<NSObject>& row);
    static bool isCategoryRowItemExpanded(const std::shared_ptr<NSObject>& row);

    // Every category row's expanded flag becomes the state, the given row's the opposite,
    // in one batch of animated row updates.
    void tableViewUpdateFeaturedCategoryExpandedStatusExceptFor(const std::shared_ptr<UITableView>& tableView,
                                                                bool state,
                                                                const std::shared_ptr<QDXFeaturedCategoryRow>& row);
    // Sets selected on the view when it is a control or a table cell, then on every subview.
    static void setSelectedForView(bool selected, const std::shared_ptr<UIView>& view);
    std::shared_ptr<QDSplitViewController> hdSplitViewController();
    void manageCachedCategories();
    void releaseCachedCategoriesData();

    // Kept though the page does not use them: unfolding or folding one category row
    // directly, and the double-tap detection whose timer is never started.
    void tableViewExpandFeaturedCategoryRow(const std::shared_ptr<UITableView>& tableView,
                                            const std::shared_ptr<QDXFeaturedCategoryRow>& row);
    void tableViewContractFeaturedCategoryRow(const std::shared_ptr<UITableView>& tableView,
                                              const std::shared_ptr<QDXFeaturedCategoryRow>& row);
    void categoryDoubleTappedDetection(const std::shared_ptr<NSTimer>& timer);

    // ----- screen
    void didShowModel(bool firstTime) override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didReceiveMemoryWarning() override;
    void viewDidUnload() override;

    // ----- table
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                   const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    void initializeWithPageURL(const std::string& pageURL);

private:
    // The category rows of each section of the page.
    std::vector<std::vector<std::shared_ptr<QDXFeaturedCategoryRow>>> categorySections();
    // The rows a section shows: each category row, followed by its subrows when unfolded.
    std::vector<std::shared_ptr<QDTableRow>> displayedRowsInSection(int64_t section);
    bool isPageSection(int64_t section);

    std::optional<std::string> currentSelectedCategoryId_;
    std::map<std::string, std::string> currentSelectedSubCategoryIds_;
    std::vector<std::string> cachedCategoryIds_;
    std::map<std::string, std::shared_ptr<QDNavigationController>> categoryNavigationControllers_;
    bool skipPopToCategoryRootDuringRotation_ = false;
    int64_t tapCount_ = 0;
    std::shared_ptr<NSTimer> tapTimer_;
};
