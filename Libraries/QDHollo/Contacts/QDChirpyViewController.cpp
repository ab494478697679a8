/*
 * Runs a full-screen list of recent messaging sessions. Two fetched-results controllers, built
 * lazily through QDChirpyRecentSessions, feed the main table and the search display's results
 * table; controllerForTable tells them apart by comparing the table pointer with tableView_.
 * viewDidLoad registers the login observers once, sets the search bar as the table's header, wires
 * the search display controller to this object and calls refreshRecentContacts. Store changes come
 * back through controllerDidChangeContent, which refreshes whichever list the changed controller
 * feeds. A selected row presents a chat modally, and the action button lays
 * QDChirpyIAmSorryViewController's view over the largest containing view.
 */
#include "Libraries/QDHollo/Contacts/QDChirpyViewController.h"

#include "Libraries/QDHollo/Chat/QDChatViewController.h"
#include "Libraries/QDHollo/Contacts/QDChirpyContactCell.h"
#include "Libraries/QDHollo/Contacts/QDChirpyRecentSessions.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/ObjectStore/NSFetchedResultsController.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBarController.h"

// Maps selector names to methods. The help bar button built in viewDidLoad reaches helpAction only
// through its "helpAction:" string, so renaming either side breaks the tap.
QD_REGISTER_CLASS(QDChirpyViewController, b) {
    b.selector("refreshRecentContacts", &QDChirpyViewController::refreshRecentContacts);
    b.selector("helpAction:", &QDChirpyViewController::helpAction);
    b.selector("onClickChirpyActionButton", &QDChirpyViewController::onClickChirpyActionButton);
    b.selector("dismissChirpyActionViewController", &QDChirpyViewController::dismissChirpyActionViewController);
}

namespace {

constexpr const char* kFullListCellIdentifier = "QDChirpyContactCell";
constexpr const char* kFullListHelpTitle = "帮助";
constexpr const char* kFullListPlaceholder = "搜索最近联系人";
constexpr const char* kFullListEmptyText = "无最近联系人\n您可以在商品页与卖家沟通";
constexpr const char* kFullListTrackPage = "Page_CorvHolloAd";

}  // namespace

QDChirpyViewController::QDChirpyViewController() = default;

// Unregisters every token stored by viewDidLoad, so the centre stops calling their blocks once the
// controller is gone.
QDChirpyViewController::~QDChirpyViewController() {
    for (const auto& o : observers_) NSNotificationCenter::defaultCenter()->removeObserver(o.get());
}

// Sizes the root view to the application frame but places it at origin zero. The autoresizing mask
// then lets the container stretch it.
void QDChirpyViewController::loadView() {
    const CGRect frame = UIScreen::mainScreen()->applicationFrame();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(UIColor::whiteColor());
    setView(root);
}

void QDChirpyViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Registers the four observers only on the first load, so a later reload of the view does not
    // add a second set that would set the title twice per notification.
    if (observers_.empty()) {
        auto center = NSNotificationCenter::defaultCenter();
        // The blocks hold only a weak pointer, so the notification centre does not keep the
        // controller alive. Each block locks the pointer and does nothing once the controller is
        // gone.
        auto weak = weakSelf<QDChirpyViewController>();
        observers_.push_back(center->addObserverForNameObjectUsingBlock(
            NOTIFICATION_HOLLO_DID_START_LOGIN, Value(), [weak](const std::shared_ptr<NSNotification>&) {
                if (auto self = weak.lock()) self->setTitle("正在登录...");
            }));
        observers_.push_back(center->addObserverForNameObjectUsingBlock(
            NOTIFICATION_HOLLO_DID_LOGIN_FAILED, Value(), [weak](const std::shared_ptr<NSNotification>&) {
                if (auto self = weak.lock()) self->setTitle("登录失败!");
            }));
        observers_.push_back(center->addObserverForNameObjectUsingBlock(
            NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY, Value(), [weak](const std::shared_ptr<NSNotification>&) {
                // On success the title is the nick exactly as returned, or empty when there is
                // none. The VOX::userNick fallback used at load is not applied here.
                if (auto self = weak.lock()) self->setTitle(QDHolloUser::currentUser()->nickName().value_or(""));
            }));
        observers_.push_back(center->addObserverForNameObjectUsingBlock(
            NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN, Value(), [weak](const std::shared_ptr<NSNotification>&) {
                auto self = weak.lock();
                // Removes the overlay only when its controller exists and its view was loaded, so
                // a give-up before any action click does nothing.
                if (self && self->chirpyActionViewController_ && self->chirpyActionViewController_->isViewLoaded())
                    self->chirpyActionViewController_->view()->removeFromSuperview();
            }));
    }
    auto nick = QDHolloUser::currentUser()->nickName();
    // Falls back to VOX::userNick when the Hollo user has no nick or an empty one.
    setTitle(nick && !nick->empty() ? *nick : VOX::userNick());
    navigationItem()->setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>(kFullListHelpTitle, UIBarButtonItemStyleBordered, this, "helpAction:"));

    const CGRect bounds = view()->bounds();
    // The 44-point bar becomes the table's header view, so it scrolls away with the rows instead
    // of covering them.
    searchBar_ = std::make_shared<UISearchBar>(CGRectMake(0, 0, bounds.size.width, 44));
    searchBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    searchBar_->setPlaceholder(kFullListPlaceholder);
    searchBar_->setDelegate(this);
    tableView_ = std::make_shared<UITableView>(bounds, UITableViewStylePlain);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setTableHeaderView(searchBar_);
    view()->addSubview(tableView_);
    // The search display controller gets this object as delegate, results data source and results
    // delegate. Every table callback below can therefore be called for either table and must pick
    // its controller from the table pointer.
    searchController_ = std::make_shared<UISearchDisplayController>(searchBar_, this);
    searchController_->setDelegate(this);
    searchController_->setSearchResultsDataSource(this);
    searchController_->setSearchResultsDelegate(this);
    searchController_->setActive(false);
    // Fills the table, or shows the empty label, as soon as the views exist.
    refreshRecentContacts();
}

// Caches the controller built with the cache name. While there is no store, makeController gives
// nullptr, nothing is cached, and the next call tries again.
std::shared_ptr<NSFetchedResultsController> QDChirpyViewController::recentController() {
    if (!recentController_) recentController_ = QDChirpyRecentSessions::makeController(weakSelf<QDChirpyViewController>(), true);
    return recentController_;
}

// Any pointer other than tableView_, including nullptr, selects the search controller. Callers
// pass nullptr when they mean the search results, for example on each search-string change.
std::shared_ptr<NSFetchedResultsController> QDChirpyViewController::controllerForTable(const UITableView* tableView) {
    if (tableView == tableView_.get()) return recentController();
    if (!searchResultsController_)
        searchResultsController_ = QDChirpyRecentSessions::makeController(weakSelf<QDChirpyViewController>(), false);
    return searchResultsController_;
}

void QDChirpyViewController::refreshRecentContacts() {
    // Returns early before the view exists, because the label needs view()->bounds() and the table
    // must already have been built.
    if (!isViewLoaded()) return;
    // Builds the empty-state label once, covering the whole view. setNumberOfLines(0) lets its
    // two-line text wrap instead of being cut to one line.
    if (!noRecentContactLabel_) {
        noRecentContactLabel_ = std::make_shared<UILabel>(view()->bounds());
        noRecentContactLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        noRecentContactLabel_->setBackgroundColor(UIColor::colorWithWhiteAlpha(249 / 255.0, 1));
        noRecentContactLabel_->setFont(UIFont::systemFontOfSize(20));
        noRecentContactLabel_->setTextColor(UIColor::colorWithWhiteAlpha(102 / 255.0, 1));
        noRecentContactLabel_->setTextAlignment(UITextAlignmentCenter);
        noRecentContactLabel_->setNumberOfLines(0);
        noRecentContactLabel_->setText(kFullListEmptyText);
    }
    QDChirpyRecentSessions::showRowsOrEmptyLabel(*view(), *tableView_, recentController().get(), noRecentContactLabel_);
}

void QDChirpyViewController::helpAction(const std::shared_ptr<NSObject>&) {
    QDHolloHelper::defaultHelper()->loadTablePage(navigationController());
}

// An empty search string skips the search, so the controller keeps its previous narrowing. The
// note is updated in either case, and returning true makes the results table reload.
bool QDChirpyViewController::searchDisplayControllerShouldReloadTableForSearchString(UISearchDisplayController*,
                                                                                     const std::string& searchString) {
    if (!searchString.empty()) {
        if (auto controller = controllerForTable(nullptr)) QDChirpyRecentSessions::search(*controller, searchString);
    }
    showSearchOutcome();
    return true;
}

void QDChirpyViewController::showSearchOutcome() {
    // Nothing to do before viewDidLoad has made the search display controller.
    // noSearchResultLabel_ is passed by reference so the helper can create it on first use.
    if (!searchController_) return;
    QDChirpyRecentSessions::showNoteWhenNothingFound(*searchController_->searchResultsTableView(),
                                                     controllerForTable(nullptr).get(), noSearchResultLabel_);
}

// Treats each table as a single section; the row count is the number of fetched sessions, or 0
// while no controller can be made.
int64_t QDChirpyViewController::tableViewNumberOfRowsInSection(UITableView* tableView, int64_t) {
    auto controller = controllerForTable(tableView);
    return controller ? int64_t(controller->fetchedObjects().size()) : 0;
}

std::shared_ptr<UITableViewCell> QDChirpyViewController::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                      const NSIndexPath& indexPath) {
    // The dynamic cast yields null for a dequeued cell of another type, and a fresh
    // QDChirpyContactCell is then built.
    auto cell = std::dynamic_pointer_cast<QDChirpyContactCell>(
        tableView->dequeueReusableCellWithIdentifier(kFullListCellIdentifier));
    if (!cell) cell = std::make_shared<QDChirpyContactCell>(UITableViewCellStyleDefault, kFullListCellIdentifier);
    auto controller = controllerForTable(tableView);
    // The second argument is true only for the search results table, so one cell class shows both
    // lists.
    cell->setHolloSessionShortVersion(controller ? controller->objectAtIndexPath(indexPath) : nullptr,
                                      tableView != tableView_.get());
    return cell;
}

// Only rows of the main table can be edited, so swipe-to-delete never appears in the search
// results.
bool QDChirpyViewController::tableViewCanEditRowAtIndexPath(UITableView* tableView, const NSIndexPath&) {
    return tableView == tableView_.get();
}

// Acts only on a delete in the main table. The row is not removed here; the list changes when the
// controller reports the store change through controllerDidChangeContent.
void QDChirpyViewController::tableViewCommitEditingStyleForRowAtIndexPath(UITableView* tableView,
                                                                          UITableViewCellEditingStyle style,
                                                                          const NSIndexPath& indexPath) {
    if (style != UITableViewCellEditingStyleDelete || tableView != tableView_.get()) return;
    auto controller = recentController();
    if (controller) QDChirpyRecentSessions::deleteSession(controller->objectAtIndexPath(indexPath));
}

// Deselects the row in every case, including when no session was found at that index.
void QDChirpyViewController::tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
    auto controller = controllerForTable(tableView);
    auto session = controller ? controller->objectAtIndexPath(indexPath) : nullptr;
    if (session) {
        std::shared_ptr<UIViewController> chat = QDChatViewController::initWithQVSession(session);
        auto helper = QDHolloHelper::defaultHelper();
        // The application's helper gives none: a plain navigation controller carries the chat.
        auto navigation = helper->createNavigationControllerWithRootViewController(chat);
        if (!navigation) navigation = std::make_shared<UINavigationController>(chat);
        // The bar is styled whichever path built the navigation controller.
        helper->customNavigationBarWhenComeInToHollo(navigation->navigationBar());
        presentModalViewControllerAnimated(navigation, true);
    }
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

void QDChirpyViewController::controllerDidChangeContent(NSFetchedResultsController& controller) {
    // Compares against the stored pointer rather than calling recentController(), so a change
    // report never creates a controller. Any other controller is treated as the search one and
    // only matters while the search is active.
    if (&controller == recentController_.get()) refreshRecentContacts();
    else if (searchController_ && searchController_->isActive()) {
        searchController_->searchResultsTableView()->reloadData();
        showSearchOutcome();
    }
}

void QDChirpyViewController::onClickChirpyActionButton() {
    // Records the click before deciding how to respond, so both paths are tracked.
    QDUserTrack::trackPageControlClicked(Value(self()), kFullListTrackPage);
    // When the app is installed and the never-hint flag is set, it is opened directly and no
    // overlay is shown.
    if (QDChirpyIAmSorryViewController::isChirpyInstalled() &&
        NSUserDefaults::standardUserDefaults()->boolForKey(QDChirpyIAmSorryViewController::kNeverHintKey)) {
        URLOpener::openURL(QDChirpyIAmSorryViewController::chirpyAppURL());
        return;
    }
    // Builds the overlay controller once and keeps it, with this object as its delegate, for later
    // clicks.
    if (!chirpyActionViewController_) {
        chirpyActionViewController_ = std::make_shared<QDChirpyIAmSorryViewController>();
        chirpyActionViewController_->setDelegate(this);
    }
    // Over the tab bar controller's whole view; without one, over the nearest container's.
    std::shared_ptr<UIViewController> host = tabBarController();
    if (!host) host = navigationController();
    auto hostView = host ? host->view() : view();
    auto overlay = chirpyActionViewController_->view();
    // The overlay is added as a plain subview, so its appearance callbacks are sent by hand around
    // addSubview.
    overlay->setFrame(hostView->bounds());
    chirpyActionViewController_->viewWillAppear(false);
    hostView->addSubview(overlay);
    chirpyActionViewController_->viewDidAppear(false);
}

// Only the view leaves the screen; the controller stays in chirpyActionViewController_ and is
// reused by the next click.
void QDChirpyViewController::dismissChirpyActionViewController() {
    if (chirpyActionViewController_ && chirpyActionViewController_->isViewLoaded())
        chirpyActionViewController_->view()->removeFromSuperview();
}
