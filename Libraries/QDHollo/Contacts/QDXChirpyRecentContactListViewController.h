// The recent contacts of the messaging tab: the sessions of the messaging store that
// hold messages, newest first, with a search over the partners' nicks, swipe-to-delete
// and a tap that opens the chat (`QDXChirpyChatViewController`) in the split screen's
// detail pane.
#pragma once

#include <memory>
#include <string>

#include "Platform/ObjectStore/NSFetchedResultsControllerDelegate.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

class NSFetchedResultsController;
class NSManagedObject;
class NSNotification;
class QDXChirpySearchBar;
class UILabel;

// One object is the view controller, the data source and delegate of the tables, the search bar
// and search display delegate, and the fetched-results delegate, so every callback of both tables
// and of the store reaches this class.
class QDXChirpyRecentContactListViewController : public UIViewController,
                                                 public UITableViewDataSource,
                                                 public UITableViewDelegate,
                                                 public UISearchBarDelegate,
                                                 public UISearchDisplayDelegate,
                                                 public NSFetchedResultsControllerDelegate {
    QD_CLASS(QDXChirpyRecentContactListViewController, UIViewController)
public:
    // A compile-time constant, so every file that includes this header sees the same value and
    // must be rebuilt when it changes.
    static constexpr double kRowHeight = 60;

    QDXChirpyRecentContactListViewController();
    ~QDXChirpyRecentContactListViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    // Returns true for every orientation, so the controller never refuses a rotation.
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

    // Shows the empty-list label or the rows of the recent sessions.
    void refreshRecentContacts();
    // The search results' request follows a non-empty text; an empty one changes nothing.
    void searchContactWithKeyword(const std::string& keyword);
    // The look both tables share.
    void customTableView(UITableView& tableView);

    // Table.
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    // Every table callback gets the asking table as its first argument; resultsControllerForTable
    // is the private step that maps that table to one of the two results controllers.
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    // This method and the commit method below together give swipe-to-delete: the first says
    // whether a row may be edited, the second receives the editing style chosen for that row.
    bool tableViewCanEditRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(UITableView* tableView, UITableViewCellEditingStyle style,
                                                      const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // Search.
    bool searchDisplayControllerShouldReloadTableForSearchString(UISearchDisplayController* controller,
                                                                 const std::string& searchString) override;
    // Receives the results table of the search display, which customTableView can give the same
    // look as the recent table.
    void searchDisplayControllerDidLoadSearchResultsTableView(UISearchDisplayController* controller,
                                                              UITableView* tableView) override;

    // Store.
    void controllerDidChangeContent(NSFetchedResultsController& controller) override;

    // Login notifications.
    void holloDidStartLogin(const std::shared_ptr<NSNotification>& notification);
    // These login handlers take the notification as a shared pointer, so the object stays valid
    // for the whole call.
    void holloDidFailLogin(const std::shared_ptr<NSNotification>& notification);
    void holloDidLogin(const std::shared_ptr<NSNotification>& notification);

    // The accessors return const references to pointers the controller owns; the reference is
    // valid only while the controller lives, so copy the pointer to keep the object longer.
    const std::shared_ptr<QDXChirpySearchBar>& recentContactSearchBar() const { return recentContactSearchBar_; }
    const std::shared_ptr<UITableView>& recentContactTableView() const { return recentContactTableView_; }
    const std::shared_ptr<UISearchDisplayController>& theSearchDisplayController() const {
        return theSearchDisplayController_;
    }
    const std::shared_ptr<UILabel>& noRecentContactLabel() const { return noRecentContactLabel_; }
    // "搜索结果为空" at the top of the search results while the search finds nothing.
    const std::shared_ptr<UILabel>& noSearchResultLabel() const { return noSearchResultLabel_; }
    // Unlike the accessors above, these two are not const and return a copy of the pointer rather
    // than a reference.
    std::shared_ptr<NSFetchedResultsController> recentContactResultsController();
    std::shared_ptr<NSFetchedResultsController> searchContactResultsController();

private:
    // Takes a const table pointer and returns one of the two results controllers below, so callers
    // don't keep the mapping from table to controller themselves.
    std::shared_ptr<NSFetchedResultsController> resultsControllerForTable(const UITableView* tableView);
    std::string currentTitle() const;
    void showSearchOutcome();

    std::shared_ptr<QDXChirpySearchBar> recentContactSearchBar_;
    std::shared_ptr<UITableView> recentContactTableView_;
    std::shared_ptr<UISearchDisplayController> theSearchDisplayController_;
    std::shared_ptr<UILabel> noRecentContactLabel_;
    std::shared_ptr<UILabel> noSearchResultLabel_;
    // Two separate results controllers: one for the recent list, one for the search results.
    std::shared_ptr<NSFetchedResultsController> recentContactResultsController_;
    std::shared_ptr<NSFetchedResultsController> searchContactResultsController_;
    // Holding the observer objects as shared pointers keeps each of them alive exactly as long as
    // the controller holds the vector.
    std::vector<std::shared_ptr<NSObject>> loginObservers_;
};
