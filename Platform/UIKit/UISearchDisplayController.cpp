/*
 * Runs a search session over a contents controller's view. The search bar is held strongly and the
 * contents controller only weakly. The results table is built on first use and given the stored
 * results data source and delegate. setActiveAnimated puts a dimming view over coveredRect(), and
 * showTable() puts the table over the same rectangle. The bar's callbacks at the end lead into
 * these two, and each change is bracketed by the delegate's will and did messages.
 */
#include "Platform/UIKit/UISearchDisplayController.h"

#include <algorithm>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UIViewController.h"

QD_IMPLEMENT_CLASS(UISearchDisplayController)

UISearchDisplayController::UISearchDisplayController(std::shared_ptr<UISearchBar> searchBar,
                                                     UIViewController* contentsController)
    : searchBar_(std::move(searchBar)), contents_(contentsController) {
    // The bar is given this controller so it can call the bar callbacks defined at the end of this
    // file.
    if (searchBar_) searchBar_->setSearchDisplayController(this);
    dimming_ = std::make_shared<UIView>();
    // One dimming view, black at 0.8 alpha, is made here and added and removed on each activation.
    dimming_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0.8));
}

// Both views may still sit in the contents view, so they are taken out when the controller goes.
UISearchDisplayController::~UISearchDisplayController() {
    if (table_) table_->removeFromSuperview();
    if (dimming_) dimming_->removeFromSuperview();
}

std::shared_ptr<UITableView> UISearchDisplayController::searchResultsTableView() {
    if (!table_) {
        // The 320x400 frame lasts only until showTable() sets it to coveredRect(), and
        // autoresizing then follows the contents view.
        table_ = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 400), UITableViewStylePlain);
        table_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        table_->setDataSource(resultsDataSource_);
        table_->setDelegate(resultsDelegate_);
        // The delegate hears of the table once, when it is created.
        if (auto* d = delegate_.get()) d->searchDisplayControllerDidLoadSearchResultsTableView(this, table_.get());
    }
    return table_;
}

// Stored so that a table made later gets it, and passed on at once if the table already exists.
void UISearchDisplayController::setSearchResultsDataSource(WeakDelegate<UITableViewDataSource> d) {
    resultsDataSource_ = std::move(d);
    if (table_) table_->setDataSource(resultsDataSource_);
}

void UISearchDisplayController::setSearchResultsDelegate(WeakDelegate<UITableViewDelegate> d) {
    resultsDelegate_ = std::move(d);
    if (table_) table_->setDelegate(resultsDelegate_);
}

// Covers the part of the contents view below the search bar's bottom edge when the bar is inside
// that view, and otherwise the whole bounds. For bounds (0,0,320,480) with the bar at y 0 and 44
// tall, the result is (0,44,320,436). The height never goes below 0, and with no loaded view the
// result is the zero rectangle.
CGRect UISearchDisplayController::coveredRect() const {
    auto* contents = contents_.get();
    auto view = contents ? contents->viewIfLoaded() : nullptr;
    if (!view) return CGRectZero;
    CGRect b = view->bounds();
    double top = b.origin.y;
    if (searchBar_ && searchBar_->isDescendantOfView(view.get()))
        top = std::max(top, CGRectGetMaxY(searchBar_->convertRectToView(searchBar_->bounds(), view.get())));
    return CGRectMake(b.origin.x, top, b.size.width, std::max<CGFloat>(0, CGRectGetMaxY(b) - top));
}

void UISearchDisplayController::setActiveAnimated(bool active, bool) {
    // Asking for the current state does nothing, so no delegate message is repeated.
    if (active == active_) return;
    // The strong reference keeps this object alive if a delegate callback drops its last other
    // owner.
    auto keep = weak_from_this().lock();
    auto* contents = contents_.get();
    auto view = contents ? contents->viewIfLoaded() : nullptr;
    if (active) {
        if (auto* d = delegate_.get()) d->searchDisplayControllerWillBeginSearch(this);
        // Setting the flag between the two messages means the delegate sees isActive() false in
        // will-begin and true in did-begin.
        active_ = true;
        if (searchBar_) searchBar_->setShowsCancelButtonAnimated(true, false);
        if (view) {
            dimming_->setFrame(coveredRect());
            view->addSubview(dimming_);
        }
        if (auto* d = delegate_.get()) d->searchDisplayControllerDidBeginSearch(this);
        // Text already in the bar shows the results at once.
        if (searchBar_ && !searchBar_->text().empty()) showTable(true);
    } else {
        if (auto* d = delegate_.get()) d->searchDisplayControllerWillEndSearch(this);
        // The flag is cleared before the text is emptied, so a text change that reaches
        // searchTextDidChange returns there early.
        active_ = false;
        showTable(false);
        dimming_->removeFromSuperview();
        if (searchBar_) {
            searchBar_->setShowsCancelButtonAnimated(false, false);
            searchBar_->searchField()->setText("");
            if (searchBar_->isFirstResponder()) searchBar_->resignFirstResponder();
        }
        if (auto* d = delegate_.get()) d->searchDisplayControllerDidEndSearch(this);
    }
}

void UISearchDisplayController::showTable(bool show) {
    if (show == showingTable_) return;
    auto* contents = contents_.get();
    auto view = contents ? contents->viewIfLoaded() : nullptr;
    auto table = searchResultsTableView();
    auto* d = delegate_.get();
    if (show) {
        // With no loaded view the flag stays false, so a later call tries again.
        if (!view) return;
        if (d) d->searchDisplayControllerWillShowSearchResultsTableView(this, table.get());
        table->setFrame(coveredRect());
        view->addSubview(table);
        showingTable_ = true;
        // The delegate is read again because the will-show callback may have replaced it.
        if (auto* dd = delegate_.get()) dd->searchDisplayControllerDidShowSearchResultsTableView(this, table.get());
    } else {
        if (d) d->searchDisplayControllerWillHideSearchResultsTableView(this, table.get());
        table->removeFromSuperview();
        showingTable_ = false;
        if (auto* dd = delegate_.get()) dd->searchDisplayControllerDidHideSearchResultsTableView(this, table.get());
    }
}

void UISearchDisplayController::searchBarDidBeginEditing() { setActiveAnimated(true, true); }

void UISearchDisplayController::searchTextDidChange(const std::string& text) {
    // For example, "ab" shows the table and reloads it unless the delegate returns false, while ""
    // only hides the table.
    if (!active_) return;
    auto keep = weak_from_this().lock();
    if (text.empty()) {
        showTable(false);
        return;
    }
    showTable(true);
    auto* d = delegate_.get();
    if (!d || d->searchDisplayControllerShouldReloadTableForSearchString(this, text)) searchResultsTableView()->reloadData();
}

// A scope change only reloads; it never shows or hides the table.
void UISearchDisplayController::searchScopeDidChange(int64_t scope) {
    if (!active_) return;
    auto* d = delegate_.get();
    if (!d || d->searchDisplayControllerShouldReloadTableForSearchScope(this, scope)) searchResultsTableView()->reloadData();
}

void UISearchDisplayController::searchBarCancelled() { setActiveAnimated(false, true); }
