/*
 * Runs the featured categories page as a page table whose category rows can unfold their subrows
 * into the rows below them. A selection goes from changeToCategory to
 * didSelecteCategoryWithTableView, which records it, folds and unfolds rows in one batch, marks
 * the row views and scrolls. The table's did-end-updates notification then reaches
 * tableViewDidEndUpdates, which hands the selected id and URL to navigateToCategory.
 * navigateToCategory shows a kept or new navigation stack in the split screen's detail. Selection,
 * the remembered subcategory per category and the kept stacks live in member state shared by these
 * steps. The data-source overrides serve page sections from displayedRowsInSection and leave every
 * other section to the base class.
 */
#include "Libraries/QDShell/Portal/QDXFeaturedCategoriesViewController.h"

#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDTableSection.h"
#include "Libraries/QDPageKit/QDXPageTableView.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoryCell.h"
#include "Libraries/QDShell/Portal/QDXFeaturedCategoryRow.h"
#include "Libraries/QDShell/Portal/QDXFeaturedSubCategoryCell.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIControl.h"

// The observer added in initializeWithPageURL calls "tableViewDidEndUpdates:" by name, so it works
// only while that selector stays registered here.
QD_REGISTER_CLASS(QDXFeaturedCategoriesViewController, b) {
    using T = QDXFeaturedCategoriesViewController;
    b.initializer("initWithPageURL:", &T::initWithPageURL);
    b.selector("changeToCategory:", &T::changeToCategory);
    b.selector("navigateToCategory:", &T::navigateToCategory);
    b.selector("tableViewDidEndUpdates:", &T::tableViewDidEndUpdates);
    b.selector("manageCachedCategories", &T::manageCachedCategories);
    b.selector("releaseCachedCategoriesData", &T::releaseCachedCategoriesData);
    b.selector("categoryDoubleTappedDetection:", &T::categoryDoubleTappedDetection);
    b.readonlyProperty("currentSelectedCategoryId", &T::currentSelectedCategoryId);
    b.readonlyProperty("cachedCategoryIds", &T::cachedCategoryIds);
    b.readonlyProperty("skipPopToCategoryRootDuringRotation", &T::skipPopToCategoryRootDuringRotation);
}

namespace {

// Gives the id of a category row or subrow and nullopt for any other row. A selection of nullopt
// clears the current selection and folds every category.
std::optional<std::string> featuredRowCategoryIdIfAny(const std::shared_ptr<QDTableRow>& row) {
    if (auto category = std::dynamic_pointer_cast<QDXFeaturedCategoryRow>(row)) return category->categoryId();
    if (auto sub = std::dynamic_pointer_cast<QDXFeaturedSubCategoryRow>(row)) return sub->categoryId();
    return std::nullopt;
}

// Marks a row's layout view; a row whose view was never made is left alone when unmarking.
void markFeaturedRowLayout(const std::shared_ptr<QDTableRow>& row, bool selected) {
    if (!row || !row->layout()) return;
    if (!selected && !row->layout()->isViewLoaded()) return;
    QDXFeaturedCategoriesViewController::setSelectedForView(selected, row->layout()->view());
}

// Resizes the layout to fit on every call, so the height follows the layout's current content; a
// missing row or layout gives 0.
double fittedFeaturedRowHeight(const std::shared_ptr<QDTableRow>& row) {
    if (!row || !row->layout()) return 0;
    row->layout()->sizeToFit();
    return row->layout()->size().height;
}

}  // namespace

// Stops a pending double-tap timer so it cannot fire after the controller is gone.
QDXFeaturedCategoriesViewController::~QDXFeaturedCategoriesViewController() {
    if (tapTimer_) tapTimer_->invalidate();
}

// Builds the controller first, with the built-in page resource already set by the constructor, and
// only then sets up the page URL and the observer.
std::shared_ptr<QDXFeaturedCategoriesViewController> QDXFeaturedCategoriesViewController::initWithPageURL(
    const std::string& pageURL) {
    auto controller = std::make_shared<QDXFeaturedCategoriesViewController>();
    controller->initializeWithPageURL(pageURL);
    return controller;
}

void QDXFeaturedCategoriesViewController::initializeWithPageURL(const std::string& pageURL) {
    QDXPageTableViewController::initializeWithPageURL(pageURL);
    // Every end of a batch of row updates re-applies the current selection through
    // tableViewDidEndUpdates, and that re-application is what opens the detail screen.
    NSNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        self(), "tableViewDidEndUpdates:", QDXPageTableView::kDidEndUpdatesNotification, Value());
}

// ----- page structure

std::vector<std::vector<std::shared_ptr<QDXFeaturedCategoryRow>>> QDXFeaturedCategoriesViewController::categorySections() {
    // Keeps one list per page section, even when it is empty, so list indices match table section
    // indices. Rows that are not category rows are dropped, so page sections never show them.
    std::vector<std::vector<std::shared_ptr<QDXFeaturedCategoryRow>>> sections;
    auto table = pageTable();
    if (!table) return sections;
    for (const auto& section : table->sections()) {
        auto& rows = sections.emplace_back();
        for (const auto& row : section->rows())
            if (auto category = std::dynamic_pointer_cast<QDXFeaturedCategoryRow>(row)) rows.push_back(category);
    }
    return sections;
}

bool QDXFeaturedCategoriesViewController::isPageSection(int64_t section) {
    auto table = pageTable();
    return table && section >= 0 && size_t(section) < table->sections().size();
}

std::vector<std::shared_ptr<QDTableRow>> QDXFeaturedCategoriesViewController::displayedRowsInSection(int64_t section) {
    // Example: catA unfolded with 3 subrows, then catB, gives catA at row 0, its subrows at rows 1
    // to 3 and catB at row 4. The list is rebuilt on every call.
    std::vector<std::shared_ptr<QDTableRow>> shown;
    auto sections = categorySections();
    if (section < 0 || size_t(section) >= sections.size()) return shown;
    for (const auto& category : sections[size_t(section)]) {
        shown.push_back(category);
        if (category->expanded())
            for (const auto& sub : category->subrows()) shown.push_back(sub);
    }
    return shown;
}

std::shared_ptr<QDTableRow> QDXFeaturedCategoriesViewController::rowItemForIndexPath(const NSIndexPath& indexPath) {
    auto shown = displayedRowsInSection(indexPath.section());
    // A row outside the shown rows gives nullptr, and the data-source methods then fall back to
    // the base class.
    if (indexPath.row() < 0 || size_t(indexPath.row()) >= shown.size()) return nullptr;
    return shown[size_t(indexPath.row())];
}

std::shared_ptr<QDTableRow> QDXFeaturedCategoriesViewController::rowItemForCategoryId(
    const std::optional<std::string>& categoryId) {
    // With no id, no row matches. Otherwise categories are checked in page order, each category
    // before its own subrows, and the first match is returned.
    if (!categoryId) return nullptr;
    for (const auto& section : categorySections()) {
        for (const auto& category : section) {
            if (category->categoryId() == categoryId) return category;
            for (const auto& sub : category->subrows())
                if (sub->categoryId() == categoryId) return sub;
        }
    }
    return nullptr;
}

std::shared_ptr<QDXFeaturedCategoryRow> QDXFeaturedCategoriesViewController::parentRowItemForRowItem(
    const std::shared_ptr<QDTableRow>& row) {
    if (!row) return nullptr;
    // A category row is its own parent, and a subrow's parent is found by comparing pointers, not
    // ids.
    if (auto category = std::dynamic_pointer_cast<QDXFeaturedCategoryRow>(row)) return category;
    for (const auto& section : categorySections())
        for (const auto& category : section)
            for (const auto& sub : category->subrows())
                if (sub == row) return category;
    return nullptr;
}

// Returns the row's place among the page table's own rows, so unfolded subrows do not shift it and
// a subrow is never found.
std::optional<NSIndexPath> QDXFeaturedCategoriesViewController::indexPathForRowItem(const std::shared_ptr<QDTableRow>& row) {
    auto table = pageTable();
    if (!table || !row) return std::nullopt;
    const auto& sections = table->sections();
    for (size_t s = 0; s < sections.size(); ++s) {
        const auto& rows = sections[s]->rows();
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r] == row) return NSIndexPath(int64_t(s), int64_t(r));
    }
    return std::nullopt;
}

bool QDXFeaturedCategoriesViewController::isFeaturedCategoryRowItem(const std::shared_ptr<NSObject>& row) {
    // Compares the exact class, so a subclass of either row class does not count.
    return row && row->isMemberOfClass(QDXFeaturedCategoryRow::staticClass());
}

bool QDXFeaturedCategoriesViewController::isSubCategoryRowItem(const std::shared_ptr<NSObject>& row) {
    return row && row->isMemberOfClass(QDXFeaturedSubCategoryRow::staticClass());
}

bool QDXFeaturedCategoriesViewController::isCategoryRowItemExpanded(const std::shared_ptr<NSObject>& row) {
    // False for null, for subrows and for folded categories.
    auto category = std::dynamic_pointer_cast<QDXFeaturedCategoryRow>(row);
    return category && category->expanded();
}

// ----- selection

void QDXFeaturedCategoriesViewController::changeToCategory(const std::optional<std::string>& categoryId) {
    std::optional<std::string> chosen = categoryId;
    auto row = rowItemForCategoryId(chosen);
    // Any id whose row is not an unfolded category uses the id last chosen under it. Example: with
    // "12" folded and "1205" last chosen, a tap on "12" selects "1205" and unfolds "12".
    if (chosen && !isCategoryRowItemExpanded(row)) {
        // A folded category brings back the choice last made under it.
        if (auto remembered = currentSelectedSubCategoryIds_.find(*chosen);
            remembered != currentSelectedSubCategoryIds_.end())
            chosen = remembered->second;
    }
    // Records the id finally chosen, for example "Button-1205", or "Button-(null)" when there is
    // none.
    QDXPage::ctrlClickedOnPage(std::string(kClickName) + "-" + chosen.value_or("(null)"), Value(self()));
    didSelecteCategoryWithTableView(chosen, tableView());
}

void QDXFeaturedCategoriesViewController::didSelecteCategoryWithTableView(const std::optional<std::string>& categoryId,
                                                                          const std::shared_ptr<UITableView>& table) {
    auto selected = rowItemForCategoryId(categoryId);
    auto parent = parentRowItemForRowItem(selected);
    if (currentSelectedCategoryId_ != categoryId) currentSelectedCategoryId_ = categoryId;
    // Remembers the choice under its parent's id. Choosing the category itself stores the
    // category's own id, replacing a remembered subcategory.
    if (parent && categoryId) currentSelectedSubCategoryIds_[parent->categoryId().value_or("")] = *categoryId;

    // A second tap on the unfolded category whose own stack is at its root folds it.
    std::shared_ptr<QDXFeaturedCategoryRow> unfold = parent;
    // The category folds only when it is selected itself, is already unfolded, and its kept stack
    // has exactly one screen. With no kept stack it stays unfolded.
    if (parent && parent->expanded() && parent->categoryId() == categoryId) {
        auto kept = categoryNavigationControllers_.find(parent->categoryId().value_or(""));
        if (kept != categoryNavigationControllers_.end() && kept->second->viewControllers().size() == 1) unfold = nullptr;
    }
    // With state false, every category folds except unfold, which ends up unfolded; a null unfold
    // folds them all.
    tableViewUpdateFeaturedCategoryExpandedStatusExceptFor(table, false, unfold);

    markFeaturedRowLayout(selected, true);
    markFeaturedRowLayout(parent, true);
    // Every other category is unmarked, and so are the other subrows of the unfolded parent.
    // Subrows of folded categories are left as they are.
    for (const auto& section : categorySections())
        for (const auto& category : section)
            if (category != parent) markFeaturedRowLayout(category, false);
    if (parent && parent->expanded())
        for (const auto& sub : parent->subrows())
            if (sub != selected) markFeaturedRowLayout(sub, false);

    if (!parent || !table) return;
    const size_t subrows = parent->subrows().size();
    // Example: 4 subrows scroll the category to the top on each selection. With 15 subrows, the
    // first selection scrolls it to the top, sets the flag, and then also runs the centring below
    // in the same call.
    if (subrows <= kMaximumSubrowsScrolledToVoz || !parent->hasScrolledToVoz()) {
        parent->setHasScrolledToVoz(true);
        if (auto path = indexPathForRowItem(parent))
            table->scrollToRowAtIndexPathAtScrollPositionAnimated(*path, UITableViewScrollPositionTop, true);
    }
    if (subrows > kMaximumSubrowsScrolledToVoz && parent->hasScrolledToVoz())
        table->scrollToNearestSelectedRowAtScrollPositionAnimated(UITableViewScrollPositionMiddle, true);
}

void QDXFeaturedCategoriesViewController::tableViewUpdateFeaturedCategoryExpandedStatusExceptFor(
    const std::shared_ptr<UITableView>& table, bool state, const std::shared_ptr<QDXFeaturedCategoryRow>& row) {
    if (table) table->beginUpdates();
    // Each row's expanded flag changes before endUpdates, so the row counts the table reads at the
    // end of the batch already match the inserts and deletes.
    const auto sections = categorySections();
    for (size_t s = 0; s < sections.size(); ++s) {
        for (size_t r = 0; r < sections[s].size(); ++r) {
            const auto& category = sections[s][r];
            const bool expanded = category == row ? !state : state;
            if (category->expanded() == expanded) continue;
            category->setExpanded(expanded);
            if (!table) continue;
            // Only one row is ever unfolded, so its place among the section's rows is its
            // place on screen before the batch (deletions) and after it (insertions).
            std::vector<NSIndexPath> paths;
            // Example: catA at r=0 with 3 subrows folds and catB at r=1 with 2 subrows unfolds.
            // This deletes rows 1 to 3 as they were before the batch and inserts rows 2 and 3
            // after it.
            for (size_t k = 0; k < category->subrows().size(); ++k) paths.emplace_back(int64_t(s), int64_t(r + 1 + k));
            if (expanded) table->insertRowsAtIndexPathsWithRowAnimation(paths, UITableViewRowAnimationFade);
            else table->deleteRowsAtIndexPathsWithRowAnimation(paths, UITableViewRowAnimationFade);
        }
    }
    if (table) table->endUpdates();
}

void QDXFeaturedCategoriesViewController::setSelectedForView(bool selected, const std::shared_ptr<UIView>& view) {
    if (!view) return;
    if (auto control = std::dynamic_pointer_cast<UIControl>(view)) control->setSelected(selected);
    else if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(view)) cell->setSelected(selected);
    // Walks the whole subtree over a copy of each subviews list.
    for (auto subviews = view->subviews(); const auto& subview : subviews) setSelectedForView(selected, subview);
}

// ----- navigation

std::shared_ptr<QDSplitViewController> QDXFeaturedCategoriesViewController::hdSplitViewController() {
    return UIViewControllerQDSplitViewController::qdSplitViewController(*this);
}

void QDXFeaturedCategoriesViewController::tableViewDidEndUpdates(const std::shared_ptr<NSNotification>&) {
    // Does nothing without a non-empty selection or when no row has the id. A row without a URL
    // passes "", and navigateToCategory then stops.
    if (!currentSelectedCategoryId_ || currentSelectedCategoryId_->empty()) return;
    auto row = rowItemForCategoryId(currentSelectedCategoryId_);
    if (!row) return;
    navigateToCategory(Value::dictionary({{kCategoryIdKey, Value(*currentSelectedCategoryId_)},
                                          {kCategoryURLKey, Value(row->url().value_or(""))}}));
}

void QDXFeaturedCategoriesViewController::navigateToCategory(const Value& category) {
    const std::string url = category[kCategoryURLKey].asString().value_or("");
    const std::string id = category[kCategoryIdKey].asString().value_or("");
    // Stacks are kept by id; a missing id is "". A URL that is not parsed or has no screen creates
    // no stack and shows nothing.
    if (url.empty()) return;
    std::shared_ptr<QDNavigationController> stack;
    if (auto kept = categoryNavigationControllers_.find(id); kept != categoryNavigationControllers_.end()) {
        stack = kept->second;
    } else {
        auto address = NSURL::URLWithString(url);
        if (auto screen = address ? NSURLQDXAdditions::toViewController(*address) : nullptr) {
            stack = QDNavigationController::initWithRootViewController(screen);
            // New ids go to the front, so the list runs from newest creation to oldest. Reusing a
            // kept stack does not move its id.
            cachedCategoryIds_.insert(cachedCategoryIds_.begin(), id);
            categoryNavigationControllers_[id] = stack;
            manageCachedCategories();
        }
    }
    if (!stack) return;
    auto split = hdSplitViewController();
    if (!split) return;
    // A stack not yet in the detail is only shown, with no transition and no pop.
    if (split->detailViewController() != stack) {
        split->setDetailViewControllerWithTransitionStyle(stack, QDTransitionStyleNone);
        return;
    }
    // Re-selecting the stack that is already shown pops it to its root. This runs on each
    // end-of-updates re-application, unless a rotation set the flag, which is cleared here only
    // when the stack is deep.
    if (stack->viewControllers().size() >= 2) {
        if (!skipPopToCategoryRootDuringRotation_)
            stack->popToRootViewControllerWithTransitionStyle(QDTransitionAnimations::reverseForTransitionStyle(
                QDTransitionStyle(QDGlobal::globalObject()->defaultTransitionStyle())));
        skipPopToCategoryRootDuringRotation_ = false;
    }
}

// ----- kept stacks

void QDXFeaturedCategoriesViewController::manageCachedCategories() {
    // Example: creations A to E give [E,D,C,B,A]; creating F gives [F,E,D,C,B,A], A's stack is
    // erased and the list is cut to five.
    if (cachedCategoryIds_.size() <= kMaximumCachedCategories) return;
    for (size_t i = kMaximumCachedCategories; i < cachedCategoryIds_.size(); ++i)
        categoryNavigationControllers_.erase(cachedCategoryIds_[i]);
    cachedCategoryIds_.resize(kMaximumCachedCategories);
    UIViewControllerAdditions::doGarbageCollection();
}

void QDXFeaturedCategoriesViewController::releaseCachedCategoriesData() {
    cachedCategoryIds_.clear();
    std::map<std::string, std::shared_ptr<QDNavigationController>> kept;
    // The selected id stays in the list even when it has no kept stack. With no selection, both
    // the list and the stacks end empty.
    if (currentSelectedCategoryId_) {
        cachedCategoryIds_.push_back(*currentSelectedCategoryId_);
        if (auto found = categoryNavigationControllers_.find(*currentSelectedCategoryId_);
            found != categoryNavigationControllers_.end())
            kept.insert(*found);
    }
    categoryNavigationControllers_ = std::move(kept);
}

// ----- unused by the page

void QDXFeaturedCategoriesViewController::tableViewExpandFeaturedCategoryRow(
    const std::shared_ptr<UITableView>& table, const std::shared_ptr<QDXFeaturedCategoryRow>& row) {
    auto path = indexPathForRowItem(row);
    if (!table || !path) return;
    const NSIndexPath below(path->section(), path->row() + 1);
    // An unfolded row is recognised by a subrow shown right below it. This and the folding method
    // below change only this row, outside any beginUpdates batch.
    if (isSubCategoryRowItem(rowItemForIndexPath(below))) return;
    std::vector<NSIndexPath> paths;
    for (size_t k = 0; k < row->subrows().size(); ++k) paths.emplace_back(path->section(), path->row() + 1 + int64_t(k));
    row->setExpanded(true);
    table->insertRowsAtIndexPathsWithRowAnimation(paths, UITableViewRowAnimationFade);
}

void QDXFeaturedCategoriesViewController::tableViewContractFeaturedCategoryRow(
    const std::shared_ptr<UITableView>& table, const std::shared_ptr<QDXFeaturedCategoryRow>& row) {
    auto path = indexPathForRowItem(row);
    if (!table || !path) return;
    const NSIndexPath below(path->section(), path->row() + 1);
    if (!isSubCategoryRowItem(rowItemForIndexPath(below))) return;
    std::vector<NSIndexPath> paths;
    for (size_t k = 0; k < row->subrows().size(); ++k) paths.emplace_back(path->section(), path->row() + 1 + int64_t(k));
    row->setExpanded(false);
    table->deleteRowsAtIndexPathsWithRowAnimation(paths, UITableViewRowAnimationFade);
}

void QDXFeaturedCategoriesViewController::categoryDoubleTappedDetection(const std::shared_ptr<NSTimer>& timer) {
    // The category id comes from the timer's userInfo; a null timer selects nothing. The timer and
    // tap count are reset afterwards.
    Value info = timer ? timer->userInfo() : Value();
    changeToCategory(info[kCategoryIdKey].asString());
    if (tapTimer_) tapTimer_->invalidate();
    tapTimer_.reset();
    tapCount_ = 0;
}

// ----- screen

void QDXFeaturedCategoriesViewController::didShowModel(bool firstTime) {
    QDXPageTableViewController::didShowModel(firstTime);
    // Re-applies a non-empty selection after each display of the model, so a reloaded table is
    // marked, unfolded and navigated again.
    if (currentSelectedCategoryId_ && !currentSelectedCategoryId_->empty()) changeToCategory(currentSelectedCategoryId_);
}

void QDXFeaturedCategoriesViewController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                  double duration) {
    // Set before the base class handles the rotation, so a re-application of the selection during
    // the rotation does not pop the shown stack.
    skipPopToCategoryRootDuringRotation_ = true;
    QDXPageTableViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
}

void QDXFeaturedCategoriesViewController::didReceiveMemoryWarning() {
    // Trims the kept stacks before the base class handles the warning.
    releaseCachedCategoriesData();
    QDXPageTableViewController::didReceiveMemoryWarning();
}

void QDXFeaturedCategoriesViewController::viewDidUnload() {
    releaseCachedCategoriesData();
    QDXPageTableViewController::viewDidUnload();
}

// ----- table

int64_t QDXFeaturedCategoriesViewController::tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) {
    // Page sections count their shown rows, so unfolding a category adds its subrows to the count.
    if (!isPageSection(section)) return QDXPageTableViewController::tableViewNumberOfRowsInSection(tableView, section);
    return int64_t(displayedRowsInSection(section).size());
}

std::shared_ptr<UITableViewCell> QDXFeaturedCategoriesViewController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    auto row = isPageSection(indexPath.section()) ? rowItemForIndexPath(indexPath) : nullptr;
    if (!row) return QDXPageTableViewController::tableViewCellForRowAtIndexPath(tableView, indexPath);
    const bool category = isFeaturedCategoryRowItem(row);
    const std::string identifier =
        category ? QDXFeaturedCategoryCell::kReuseIdentifier : QDXFeaturedSubCategoryCell::kReuseIdentifier;
    auto cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    // A reused cell may still hold another row's layout view, so its content subviews are removed
    // before this row's view is added.
    if (cell) {
        for (auto subviews = cell->contentView()->subviews(); const auto& subview : subviews) subview->removeFromSuperview();
    } else if (category) {
        cell = std::make_shared<QDXFeaturedCategoryCell>();
    } else {
        cell = std::make_shared<QDXFeaturedSubCategoryCell>();
    }
    if (auto& layout = row->layout()) {
        layout->setNeedLayout(true);
        if (auto content = layout->view()) cell->contentView()->addSubview(content);
    }
    // The table's own selection highlight is off; selection shows through setSelectedForView on
    // the row views instead.
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    // Shows a disclosure indicator only for a row with a non-empty URL whose accessory type is not
    // -1.
    const bool linked = !row->url().value_or("").empty() && row->tableViewCellAccessoryType() != -1;
    cell->setAccessoryType(linked ? UITableViewCellAccessoryDisclosureIndicator : UITableViewCellAccessoryNone);
    return cell;
}

double QDXFeaturedCategoriesViewController::tableViewHeightForRowAtIndexPath(UITableView* tableView,
                                                                            const NSIndexPath& indexPath) {
    if (!isPageSection(indexPath.section()))
        return QDXPageTableViewController::tableViewHeightForRowAtIndexPath(tableView, indexPath);
    // A page-section index without a row gives height 0.
    return fittedFeaturedRowHeight(rowItemForIndexPath(indexPath));
}

void QDXFeaturedCategoriesViewController::tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView,
                                                                                   UITableViewCell* cell,
                                                                                   const NSIndexPath& indexPath) {
    auto row = isPageSection(indexPath.section()) ? rowItemForIndexPath(indexPath) : nullptr;
    if (!row) {
        QDXPageTableViewController::tableViewWillDisplayCellForRowAtIndexPath(tableView, cell, indexPath);
        return;
    }
    // A background image view wins over a colour. Otherwise everything is cleared, so a reused
    // cell does not keep another row's background.
    if (row->backgroundImageView()) {
        cell->setBackgroundView(row->backgroundImageView());
    } else if (row->backgroundColor()) {
        cell->setBackgroundColor(row->backgroundColor());
        cell->contentView()->setBackgroundColor(row->backgroundColor());
    } else {
        cell->setBackgroundView(nullptr);
        cell->setBackgroundColor(nullptr);
        cell->contentView()->setBackgroundColor(nullptr);
    }
}

// A tap on a row that is neither a category nor a subrow passes nullopt, which clears the
// selection and folds every category.
void QDXFeaturedCategoriesViewController::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    // The tapped row stays selected in the table.
    changeToCategory(featuredRowCategoryIdIfAny(rowItemForIndexPath(indexPath)));
}
