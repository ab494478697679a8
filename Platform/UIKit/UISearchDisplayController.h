// Searching over a controller's content: the search bar's editing makes the search
// active (the cancel button shows and a dimming view covers the content below the
// bar); as soon as there is search text, a plain results table (with the results
// data source and delegate given) covers the content below the bar and is reloaded
// whenever the delegate agrees for the new text or scope. The cancel button ends
// the search: the text is cleared, the keyboard goes, the table and the dimming go.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/WeakDelegate.h"

class UISearchBar;
class UISearchDisplayController;
class UIViewController;

// Optional messages.
class UISearchDisplayDelegate {
public:
    virtual ~UISearchDisplayDelegate() = default;
    virtual void searchDisplayControllerWillBeginSearch(UISearchDisplayController* controller) {}
    virtual void searchDisplayControllerDidBeginSearch(UISearchDisplayController* controller) {}
    virtual void searchDisplayControllerWillEndSearch(UISearchDisplayController* controller) {}
    virtual void searchDisplayControllerDidEndSearch(UISearchDisplayController* controller) {}
    virtual void searchDisplayControllerDidLoadSearchResultsTableView(UISearchDisplayController* controller,
                                                                      UITableView* tableView) {}
    virtual void searchDisplayControllerWillShowSearchResultsTableView(UISearchDisplayController* controller,
                                                                       UITableView* tableView) {}
    virtual void searchDisplayControllerDidShowSearchResultsTableView(UISearchDisplayController* controller,
                                                                      UITableView* tableView) {}
    virtual void searchDisplayControllerWillHideSearchResultsTableView(UISearchDisplayController* controller,
                                                                       UITableView* tableView) {}
    virtual void searchDisplayControllerDidHideSearchResultsTableView(UISearchDisplayController* controller,
                                                                      UITableView* tableView) {}
    virtual bool searchDisplayControllerShouldReloadTableForSearchString(UISearchDisplayController* controller,
                                                                         const std::string& searchString) {
        return true;
    }
    virtual bool searchDisplayControllerShouldReloadTableForSearchScope(UISearchDisplayController* controller,
                                                                        int64_t searchOption) {
        return true;
    }
};

class UISearchDisplayController : public NSObject {
    QD_CLASS(UISearchDisplayController, NSObject)
public:
    // The contents controller is not retained.
    UISearchDisplayController(std::shared_ptr<UISearchBar> searchBar, UIViewController* contentsController);
    ~UISearchDisplayController() override;

    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    UIViewController* searchContentsController() const { return contents_.get(); }
    // Made on first use.
    std::shared_ptr<UITableView> searchResultsTableView();
    UITableViewDataSource* searchResultsDataSource() const { return resultsDataSource_.get(); }
    void setSearchResultsDataSource(WeakDelegate<UITableViewDataSource> d);
    UITableViewDelegate* searchResultsDelegate() const { return resultsDelegate_.get(); }
    void setSearchResultsDelegate(WeakDelegate<UITableViewDelegate> d);
    UISearchDisplayDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UISearchDisplayDelegate> d) { delegate_ = std::move(d); }

    bool isActive() const { return active_; }
    void setActive(bool a) { setActiveAnimated(a, false); }
    void setActiveAnimated(bool active, bool animated);
    bool isShowingResults() const { return showingTable_; }

    // Used by the search bar.
    void searchBarDidBeginEditing();
    void searchTextDidChange(const std::string& text);
    void searchScopeDidChange(int64_t scope);
    void searchBarCancelled();

private:
    CGRect coveredRect() const;
    void showTable(bool show);

    std::shared_ptr<UISearchBar> searchBar_;
    WeakRef<UIViewController> contents_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<UIView> dimming_;
    WeakDelegate<UITableViewDataSource> resultsDataSource_;
    WeakDelegate<UITableViewDelegate> resultsDelegate_;
    WeakDelegate<UISearchDisplayDelegate> delegate_;
    bool active_ = false, showingTable_ = false;
};
