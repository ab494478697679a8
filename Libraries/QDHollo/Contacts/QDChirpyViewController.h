// A full-screen list of the messaging sessions that hold messages, newest first, with a
// search over the partners' nicks and swipe-to-delete; a row presents the full-screen
// chat (`QDChatViewController`) modally. It also
// offers the mobile messaging app (`QDChirpyIAmSorryViewController`). No screen of the
// application makes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDHollo/Contacts/QDChirpyIAmSorryViewController.h"
#include "Platform/ObjectStore/NSFetchedResultsControllerDelegate.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

// Forward declarations are enough here because the header holds these only through shared
// pointers.
class NSFetchedResultsController;
class UILabel;

class QDChirpyViewController : public UIViewController,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public UISearchBarDelegate,
                               public UISearchDisplayDelegate,
                               public NSFetchedResultsControllerDelegate,
                               public QDChirpyIAmSorryViewControllerDelegate {
    QD_CLASS(QDChirpyViewController, UIViewController)
public:
    // Both tables use this height: tableViewHeightForRowAtIndexPath returns it for every index
    // path.
    static constexpr double kRowHeight = 60;

    QDChirpyViewController();
    ~QDChirpyViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    // Public and registered by selector name. It does nothing until the view is loaded.
    void refreshRecentContacts();
    void helpAction(const std::shared_ptr<NSObject>& sender);
    void onClickChirpyActionButton();
    // Overrides the delegate method of QDChirpyIAmSorryViewControllerDelegate; the overlay is
    // given this object as its delegate in onClickChirpyActionButton.
    void dismissChirpyActionViewController() override;

    // These data-source and delegate methods serve both the main table and the search results
    // table; the table pointer decides which controller answers.
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    bool tableViewCanEditRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(UITableView* tableView, UITableViewCellEditingStyle style,
                                                      const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    bool searchDisplayControllerShouldReloadTableForSearchString(UISearchDisplayController* controller,
                                                                 const std::string& searchString) override;
    void controllerDidChangeContent(NSFetchedResultsController& controller) override;

    // The views stay null until viewDidLoad builds them.
    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UISearchDisplayController>& searchController() const { return searchController_; }
    // Null until the first refreshRecentContacts after the view is loaded.
    const std::shared_ptr<UILabel>& noRecentContactLabel() const { return noRecentContactLabel_; }
    // "搜索结果为空" at the top of the search results while the search finds nothing.
    const std::shared_ptr<UILabel>& noSearchResultLabel() const { return noSearchResultLabel_; }
    // Null until the first click of the action button that shows the overlay.
    const std::shared_ptr<QDChirpyIAmSorryViewController>& chirpyActionViewController() const {
        return chirpyActionViewController_;
    }

private:
    // Lazily builds the cached controller of the main list; it can return nullptr while there is
    // no store.
    std::shared_ptr<NSFetchedResultsController> recentController();
    // Chooses the main-list controller only for tableView_; any other pointer, null included, gets
    // the search controller.
    std::shared_ptr<NSFetchedResultsController> controllerForTable(const UITableView* tableView);
    void showSearchOutcome();

    std::shared_ptr<UISearchBar> searchBar_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UISearchDisplayController> searchController_;
    std::shared_ptr<UILabel> noRecentContactLabel_;
    std::shared_ptr<UILabel> noSearchResultLabel_;
    std::shared_ptr<QDChirpyIAmSorryViewController> chirpyActionViewController_;
    // Stays null while there is no store, and each later access tries again.
    std::shared_ptr<NSFetchedResultsController> recentController_;
    std::shared_ptr<NSFetchedResultsController> searchResultsController_;
    // Tokens of the block observers. A non-empty vector means the observers are already
    // registered; the destructor removes each one.
    std::vector<std::shared_ptr<NSObject>> observers_;
};
