/*
 * Runs the recent-contact list of the split-view layout. A custom search bar sits above a table;
 * two lazily built fetched-results controllers feed the table and the search display's results;
 * and login observers change the title and rebuild the list. Selecting a row opens the chat in the
 * split view's detail pane through chirpyOpenChatInDetail. Deleting the session shown there first
 * puts QDXChirpyDefaultViewController back into that pane. viewDidUnload drops views and labels
 * but keeps the controllers and observers, so a reload rebuilds the views on the same data. Every
 * change to the recent list is reposted as NOTIFICATION_HOLLO_RECENT_CONTACTS_CHANGE.
 */
#include "Libraries/QDHollo/Contacts/QDXChirpyRecentContactListViewController.h"

#include "Libraries/QDHollo/Contacts/QDChirpyChatDetail.h"
#include "Libraries/QDHollo/Contacts/QDChirpyContactCell.h"
#include "Libraries/QDHollo/Contacts/QDChirpyListStyle.h"
#include "Libraries/QDHollo/Contacts/QDChirpyRecentSessions.h"
#include "Libraries/QDHollo/Contacts/QDXChirpyDefaultViewController.h"
#include "Libraries/QDHollo/Contacts/QDXChirpySearchBar.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "Platform/ObjectStore/NSFetchedResultsController.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

// Exposes these two methods by selector name, so string-based senders can reach them.
QD_REGISTER_CLASS(QDXChirpyRecentContactListViewController, b) {
    b.selector("refreshRecentContacts", &QDXChirpyRecentContactListViewController::refreshRecentContacts);
    b.selector("searchContactWithKeyword:", &QDXChirpyRecentContactListViewController::searchContactWithKeyword);
}

namespace {

constexpr const char* kRecentListCellIdentifier = "QDChirpyContactCell";
constexpr const char* kRecentListPlaceholder = "搜索最近联系人";
constexpr const char* kRecentListEmptyText = "无最近联系人";
constexpr const char* kRecentListLoggingInTitle = "正在登录...";
constexpr const char* kRecentListLoginFailedTitle = "登录失败!";
constexpr double kRecentListSearchBarHeight = 44;
constexpr double kRecentListEmptyFontSize = 20;

}  // namespace

QDXChirpyRecentContactListViewController::QDXChirpyRecentContactListViewController() = default;

// Removes each login observer registered in viewDidLoad.
QDXChirpyRecentContactListViewController::~QDXChirpyRecentContactListViewController() {
    for (const auto& o : loginObservers_) NSNotificationCenter::defaultCenter()->removeObserver(o.get());
}

void QDXChirpyRecentContactListViewController::loadView() {
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 320, 704));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
}

std::string QDXChirpyRecentContactListViewController::currentTitle() const {
    auto nick = QDHolloUser::currentUser()->nickName();
    // Uses the Hollo nick when it is present and non-empty, else VOX::userNick.
    return nick && !nick->empty() ? *nick : VOX::userNick();
}

void QDXChirpyRecentContactListViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // viewDidUnload leaves loginObservers_ filled, so a reload after an unload does not register a
    // duplicate set.
    if (loginObservers_.empty()) {
        auto center = NSNotificationCenter::defaultCenter();
        auto weak = weakSelf<QDXChirpyRecentContactListViewController>();
        // Pairs each login notification name with the member function that handles it; the loop
        // below registers one block per pair.
        const std::pair<const char*, void (QDXChirpyRecentContactListViewController::*)(
                                         const std::shared_ptr<NSNotification>&)>
            observed[] = {{NOTIFICATION_HOLLO_DID_START_LOGIN, &QDXChirpyRecentContactListViewController::holloDidStartLogin},
                          {NOTIFICATION_HOLLO_DID_LOGIN_FAILED, &QDXChirpyRecentContactListViewController::holloDidFailLogin},
                          {NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY, &QDXChirpyRecentContactListViewController::holloDidLogin}};
        for (const auto& [name, handler] : observed) {
            loginObservers_.push_back(center->addObserverForNameObjectUsingBlock(
                name, Value(), [weak, handler = handler](const std::shared_ptr<NSNotification>& n) {
                    // Locks the weak pointer and calls the handler through the member pointer; it
                    // skips the call once the controller is gone.
                    if (auto self = weak.lock()) ((*self).*handler)(n);
                }));
        }
    }
    // The same background colour goes to the view, the search bar's tint and, through
    // customTableView, both tables.
    auto background = chirpyListBackground();
    view()->setBackgroundColor(background);
    setTitle(currentTitle());

    const double width = view()->bounds().size.width;
    recentContactSearchBar_ = std::make_shared<QDXChirpySearchBar>(CGRectMake(0, 0, width, kRecentListSearchBarHeight));
    recentContactSearchBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    recentContactSearchBar_->setTintColor(background);
    recentContactSearchBar_->setPlaceholder(kRecentListPlaceholder);
    recentContactSearchBar_->setDelegate(this);
    view()->addSubview(recentContactSearchBar_);

    // The table starts just below the search bar and takes the rest of the height. With the
    // 704-point root, it sits at y 44 and is 660 points high.
    recentContactTableView_ = std::make_shared<UITableView>(
        CGRectMake(0, kRecentListSearchBarHeight, width, view()->bounds().size.height - kRecentListSearchBarHeight),
        UITableViewStylePlain);
    recentContactTableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    recentContactTableView_->setDataSource(this);
    recentContactTableView_->setDelegate(this);
    // Must follow the background assignment, since customTableView copies view()'s background
    // colour.
    customTableView(*recentContactTableView_);
    view()->addSubview(recentContactTableView_);

    theSearchDisplayController_ = std::make_shared<UISearchDisplayController>(recentContactSearchBar_, this);
    theSearchDisplayController_->setDelegate(this);
    theSearchDisplayController_->setSearchResultsDataSource(this);
    theSearchDisplayController_->setSearchResultsDelegate(this);
    // Styles the results table now. The style is applied again on each search and whenever the
    // search display reports loading the table.
    customTableView(*theSearchDisplayController_->searchResultsTableView());
    theSearchDisplayController_->setActive(false);

    refreshRecentContacts();
}

// Releases views and labels only. The next viewDidLoad rebuilds the views, and the labels are made
// again on the next refresh or search.
void QDXChirpyRecentContactListViewController::viewDidUnload() {
    UIViewController::viewDidUnload();
    recentContactSearchBar_.reset();
    recentContactTableView_.reset();
    theSearchDisplayController_.reset();
    noRecentContactLabel_.reset();
    noSearchResultLabel_.reset();
}

void QDXChirpyRecentContactListViewController::customTableView(UITableView& tableView) {
    tableView.setSeparatorColor(chirpyColour(77, 79, 80));
    // Falls back to the list background when there is no view to copy from.
    tableView.setBackgroundColor(view() ? view()->backgroundColor() : chirpyListBackground());
}

// Lazily builds the cached controller of the main list. While there is no store it stays null and
// the next call tries again.
std::shared_ptr<NSFetchedResultsController> QDXChirpyRecentContactListViewController::recentContactResultsController() {
    if (!recentContactResultsController_) recentContactResultsController_ = QDChirpyRecentSessions::makeController(weakSelf<QDXChirpyRecentContactListViewController>(), true);
    return recentContactResultsController_;
}

// The search controller is built without the cache name. It is created on first use and then kept
// until a login resets it.
std::shared_ptr<NSFetchedResultsController> QDXChirpyRecentContactListViewController::searchContactResultsController() {
    if (!searchContactResultsController_) searchContactResultsController_ = QDChirpyRecentSessions::makeController(weakSelf<QDXChirpyRecentContactListViewController>(), false);
    return searchContactResultsController_;
}

std::shared_ptr<NSFetchedResultsController> QDXChirpyRecentContactListViewController::resultsControllerForTable(
    const UITableView* tableView) {
    // The null check matters after viewDidUnload. With recentContactTableView_ reset, a null
    // argument would otherwise equal it and select the recent controller; here null always means
    // the search controller.
    if (tableView && tableView == recentContactTableView_.get()) return recentContactResultsController();
    return searchContactResultsController();
}

void QDXChirpyRecentContactListViewController::refreshRecentContacts() {
    // Returns early before the view exists, since the label and the table both depend on it.
    if (!isViewLoaded()) return;
    // Builds the label once, with white centred text on the view's background.
    if (!noRecentContactLabel_) {
        noRecentContactLabel_ = std::make_shared<UILabel>(view()->bounds());
        noRecentContactLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        noRecentContactLabel_->setBackgroundColor(view()->backgroundColor());
        noRecentContactLabel_->setFont(UIFont::systemFontOfSize(kRecentListEmptyFontSize));
        noRecentContactLabel_->setTextColor(UIColor::whiteColor());
        noRecentContactLabel_->setTextAlignment(UITextAlignmentCenter);
        noRecentContactLabel_->setText(kRecentListEmptyText);
    }
    QDChirpyRecentSessions::showRowsOrEmptyLabel(*view(), *recentContactTableView_, recentContactResultsController().get(), noRecentContactLabel_);
}

void QDXChirpyRecentContactListViewController::searchContactWithKeyword(const std::string& keyword) {
    // An empty keyword is ignored, so the previous narrowing stays in place.
    if (keyword.empty()) return;
    if (auto controller = searchContactResultsController()) QDChirpyRecentSessions::search(*controller, keyword);
}

bool QDXChirpyRecentContactListViewController::searchDisplayControllerShouldReloadTableForSearchString(
    UISearchDisplayController* controller, const std::string& searchString) {
    searchContactWithKeyword(searchString);
    // Styles the results table again on every search string, so its colours always match the list.
    if (controller) customTableView(*controller->searchResultsTableView());
    showSearchOutcome();
    return true;
}

void QDXChirpyRecentContactListViewController::showSearchOutcome() {
    // Nothing to update after viewDidUnload or before viewDidLoad.
    if (!theSearchDisplayController_) return;
    QDChirpyRecentSessions::showNoteWhenNothingFound(*theSearchDisplayController_->searchResultsTableView(),
                                                     searchContactResultsController().get(), noSearchResultLabel_);
}

void QDXChirpyRecentContactListViewController::searchDisplayControllerDidLoadSearchResultsTableView(
    UISearchDisplayController*, UITableView* tableView) {
    if (tableView) customTableView(*tableView);
}

int64_t QDXChirpyRecentContactListViewController::numberOfSectionsInTableView(UITableView*) {
    // While no user is logged in, both tables report no sections, so no rows show whatever the
    // controllers hold.
    if (!QDHolloUser::currentUser()->isLogined()) return 0;
    return 1;
}

int64_t QDXChirpyRecentContactListViewController::tableViewNumberOfRowsInSection(UITableView* tableView, int64_t) {
    auto controller = resultsControllerForTable(tableView);
    return controller ? int64_t(controller->fetchedObjects().size()) : 0;
}

std::shared_ptr<UITableViewCell> QDXChirpyRecentContactListViewController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QDChirpyContactCell>(
        tableView->dequeueReusableCellWithIdentifier(kRecentListCellIdentifier));
    if (!cell) cell = std::make_shared<QDChirpyContactCell>(UITableViewCellStyleDefault, kRecentListCellIdentifier);
    auto controller = resultsControllerForTable(tableView);
    cell->setHolloSessionShortVersion(controller ? controller->objectAtIndexPath(indexPath) : nullptr,
                                      tableView != recentContactTableView_.get());
    return cell;
}

bool QDXChirpyRecentContactListViewController::tableViewCanEditRowAtIndexPath(UITableView* tableView,
                                                                               const NSIndexPath&) {
    return tableView == recentContactTableView_.get();
}

double QDXChirpyRecentContactListViewController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath&) {
    return kRowHeight;
}

void QDXChirpyRecentContactListViewController::tableViewDidSelectRowAtIndexPath(UITableView* tableView,
                                                                                const NSIndexPath& indexPath) {
    auto controller = resultsControllerForTable(tableView);
    auto session = controller ? controller->objectAtIndexPath(indexPath) : nullptr;
    if (!session) return;
    // The session's id, read as a string, identifies the chat for the detail pane.
    const std::string sessionId = session->valueForKey("sessionId").stringValue();
    // The session already shown keeps its screen and its row stays selected.
    if (!chirpyOpenChatInDetail(UIViewControllerQDSplitViewController::qdSplitViewController(*this), sessionId)) return;
    // Deselection happens only when a new chat was opened.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

void QDXChirpyRecentContactListViewController::tableViewCommitEditingStyleForRowAtIndexPath(
    UITableView* tableView, UITableViewCellEditingStyle style, const NSIndexPath& indexPath) {
    // Deletes only on a delete in the main list; search rows are not editable.
    if (style != UITableViewCellEditingStyleDelete || tableView != recentContactTableView_.get()) return;
    auto controller = recentContactResultsController();
    auto session = controller ? controller->objectAtIndexPath(indexPath) : nullptr;
    if (!session) return;
    auto split = UIViewControllerQDSplitViewController::qdSplitViewController(*this);
    // Checks whether the detail pane currently shows the chat of this session.
    if (chirpyDetailShowsChat(split, session->valueForKey("sessionId").stringValue())) {
        // The chat's own results controller goes with the screen.
        split->setDetailViewController(std::make_shared<QDXChirpyDefaultViewController>());
    }
    // Runs after the swap, so the chat screen is gone before its session is deleted.
    QDChirpyRecentSessions::deleteSession(session);
}

void QDXChirpyRecentContactListViewController::controllerDidChangeContent(NSFetchedResultsController& controller) {
    // Only changes in the main list are reposted as NOTIFICATION_HOLLO_RECENT_CONTACTS_CHANGE. A
    // search change only reloads the results, and only while the search is active.
    if (&controller == recentContactResultsController_.get()) {
        refreshRecentContacts();
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(NOTIFICATION_HOLLO_RECENT_CONTACTS_CHANGE);
    } else if (theSearchDisplayController_ && theSearchDisplayController_->isActive()) {
        theSearchDisplayController_->searchResultsTableView()->reloadData();
        showSearchOutcome();
    }
}

void QDXChirpyRecentContactListViewController::holloDidStartLogin(const std::shared_ptr<NSNotification>&) {
    setTitle(kRecentListLoggingInTitle);
}

void QDXChirpyRecentContactListViewController::holloDidFailLogin(const std::shared_ptr<NSNotification>&) {
    setTitle(kRecentListLoginFailedTitle);
}

// Drops the recent controller, so refreshRecentContacts builds a new one for the logged-in user.
// The search controller is dropped only while the search is active; the reload below then rebuilds
// it through the data-source calls.
void QDXChirpyRecentContactListViewController::holloDidLogin(const std::shared_ptr<NSNotification>&) {
    setTitle(QDHolloUser::currentUser()->nickName().value_or(""));
    recentContactResultsController_.reset();
    refreshRecentContacts();
    if (theSearchDisplayController_ && theSearchDisplayController_->isActive()) {
        searchContactResultsController_.reset();
        theSearchDisplayController_->searchResultsTableView()->reloadData();
        showSearchOutcome();
    }
}
