/*
 * Lists the contacts as expandable group sections under a search bar, with pull-down reloading and
 * friend search. Every request goes through a QDHolloModel, and this controller is its delegate.
 * The three model callbacks look up the method of the request in flight and choose the overlay: a
 * loading label, a HUD or an error view. They also chain the next request, so a finished login
 * leads to a group-list request, and failed group lists are retried. The main table and the search
 * results table share one data source. isSearchResultsTable tells them apart, and expandedGroups_
 * decides which sections show rows.
 */
#include "Libraries/QDHollo/Tab/QDXQVContactsListViewController.h"

#include <charconv>

#include "Libraries/QDHollo/Contacts/QDChirpyChatDetail.h"
#include "Libraries/QDHollo/Contacts/QDXChirpySearchBar.h"
#include "Libraries/QDHollo/Contacts/QDChirpyListStyle.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsListCell.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsListSectionHeaderView.h"
#include "Libraries/QDHollo/Tab/QDXQVContactsTableHeaderDragRefreshView.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDHolloModel.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDXErrorUtility.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDXQVContactsListViewController, b) {
    b.selector("reloadQVModel", &QDXQVContactsListViewController::reloadQVModel);
    b.selector("reloginQuenda", &QDXQVContactsListViewController::reloginQuenda);
    b.selector("reloginKapiQV", &QDXQVContactsListViewController::reloginKapiQV);
    b.selector("reSearchFriend", &QDXQVContactsListViewController::reSearchFriend);
    b.selector("sectionHeaderTapAction:", &QDXQVContactsListViewController::sectionHeaderTapAction);
}

namespace {

// Looked up by name at run time, so reloginQuenda only goes ahead when that class and its class
// method exist.
constexpr const char* kContactsLoginGateClass = "QDXUserAuthorizer";
constexpr const char* kContactsLoginGateSelector = "authorizeBySessionWithCompletion:";

// "123" -> 123; a group id that is not a whole number is none.
std::optional<int64_t> contactsGroupNumber(const std::string& text) {
    int64_t value = 0;
    // from_chars takes no leading spaces or plus sign, and the end check turns down trailing text.
    // "12a" and "" give none, and "-5" gives -5.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

QDXQVContactsListViewController::QDXQVContactsListViewController() : qvModel_(std::make_shared<QDHolloModel>()) {}

QDXQVContactsListViewController::~QDXQVContactsListViewController() {
    if (qvModel_) qvModel_->removeDelegate(this);
}

// The delegate is added on the first call rather than in the constructor, because weakSelf needs
// the controller to be owned by a shared_ptr already.
const std::shared_ptr<QDHolloModel>& QDXQVContactsListViewController::qvModel() {
    if (!modelDelegateAdded_) {
        modelDelegateAdded_ = true;
        qvModel_->addDelegate(std::static_pointer_cast<ModelDelegate>(weakSelf<QDXQVContactsListViewController>().lock()));
    }
    return qvModel_;
}

// The frame is taken from the container on every call. The same label is placed over the container
// or over the search results, so it fits whichever it is added to.
std::shared_ptr<ActivityLabel> QDXQVContactsListViewController::loadingView() {
    if (!loadingView_) {
        loadingView_ = std::make_shared<ActivityLabel>(CGRectZero, ActivityLabelStyleGray, kLoadingText);
        loadingView_->setFont(chirpyFont("smallFont", 14));
        loadingView_->setBackgroundColor(view()->backgroundColor());
        loadingView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    if (containerView_) loadingView_->setFrame(containerView_->bounds());
    return loadingView_;
}

void QDXQVContactsListViewController::loadView() {
    // The width matches the section header's width; the autoresizing mask adapts it to the real
    // pane.
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, QDXQVContactsListSectionHeaderView::kWidth, 648));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);
}

void QDXQVContactsListViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto background = chirpyListBackground();
    view()->setBackgroundColor(background);
    const CGRect bounds = view()->bounds();

    contactSearchBar_ = std::make_shared<QDXChirpySearchBar>(CGRectMake(0, 0, bounds.size.width, kSearchBarHeight));
    contactSearchBar_->setTintColor(background);
    contactSearchBar_->setPlaceholder(kSearchPlaceholder);
    contactSearchBar_->setDelegate(this);
    view()->addSubview(contactSearchBar_);

    // The container gets no autoresizing mask, so layoutViews reframes it and the search bar on
    // appear and on rotation.
    containerView_ = std::make_shared<UIView>(
        CGRectMake(0, kSearchBarHeight, bounds.size.width, bounds.size.height - kSearchBarHeight));
    containerView_->setBackgroundColor(background);
    view()->addSubview(containerView_);

    tableView_ = std::make_shared<UITableView>(containerView_->bounds(), UITableViewStylePlain);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(background);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    containerView_->addSubview(tableView_);

    const CGRect tableBounds = tableView_->bounds();
    // The header is placed one table height above the content, so only a pull past the top reveals
    // it.
    headerView_ = std::make_shared<QDXQVContactsTableHeaderDragRefreshView>(
        CGRectMake(0, -tableBounds.size.height, tableBounds.size.width, tableBounds.size.height));
    headerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleLeftMargin |
                                     UIViewAutoresizingFlexibleRightMargin);
    headerView_->setBackgroundColor(UIColor::clearColor());
    tableView_->addSubview(headerView_);

    friendSearchDisplayController_ = std::make_shared<UISearchDisplayController>(contactSearchBar_, this);
    friendSearchDisplayController_->setDelegate(this);
    friendSearchDisplayController_->setSearchResultsDataSource(this);
    friendSearchDisplayController_->setSearchResultsDelegate(this);

    headerView_->setStatus(DragRefreshHeaderStatusPullToReload);
    // Starts the chain login → group list; modelDidFinishLoad asks for the groups once the login
    // finishes.
    qvModel()->login();
}

void QDXQVContactsListViewController::viewDidUnload() {
    // The expanded groups and the model are kept, so a reloaded view shows the same state.
    UIViewController::viewDidUnload();
    containerView_.reset();
    tableView_.reset();
    contactSearchBar_.reset();
    errorView_.reset();
    loadingView_.reset();
    headerView_.reset();
    friendSearchDisplayController_.reset();
}

void QDXQVContactsListViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    layoutViews();
}

void QDXQVContactsListViewController::willAnimateRotationToInterfaceOrientationDuration(
    UIInterfaceOrientation orientation, double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    layoutViews();
}

void QDXQVContactsListViewController::layoutViews() {
    if (!isViewLoaded() || !containerView_) return;
    const CGRect bounds = view()->bounds();
    contactSearchBar_->setFrame(CGRectMake(0, 0, bounds.size.width, kSearchBarHeight));
    containerView_->setFrame(CGRectMake(0, kSearchBarHeight, bounds.size.width, bounds.size.height - kSearchBarHeight));
    tableView_->setFrame(containerView_->bounds());
}

// ---- actions

void QDXQVContactsListViewController::reloadQVModel() {
    // Once logged in, only the group list is fetched again. Otherwise a login is started, and its
    // finish fetches the groups.
    if (qvModel()->hasLoggedIn()) qvModel_->getGroupList();
    else qvModel_->login();
}

void QDXQVContactsListViewController::reloginKapiQV() {
    // After the forced logout hasLoggedIn is false, so reloadQVModel logs in from scratch.
    qvModel()->forceLogout();
    reloadQVModel();
}

void QDXQVContactsListViewController::reloginQuenda() {
    // The session is cleared even when the login class cannot be found and the method returns
    // early.
    VOX::clearSession();
    Class gate = NSClassFromString(kContactsLoginGateClass);
    if (!gate || !respondsToClassSelector(gate, kContactsLoginGateSelector)) return;
    // A weak reference is held so a closed list does not stay alive until the login completes. The
    // completion's bool is ignored, and a fresh model login follows either way.
    auto done = NSBlock::blockWithFunction([weak = weakSelf<QDXQVContactsListViewController>()](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->qvModel()->forceLogout();
        self->reloadQVModel();
    });
    Value args[] = {Value(done)};
    performClassSelector(gate, kContactsLoginGateSelector, args);
}

void QDXQVContactsListViewController::reSearchFriend() {
    // Runs the last searched key again. Nothing happens if no search was made.
    if (qvModel()->searchedKey()) qvModel_->searchFriendWithKey(qvModel_->searchedKey());
}

void QDXQVContactsListViewController::sectionHeaderTapAction(const std::shared_ptr<NSObject>& sender) {
    auto header = std::dynamic_pointer_cast<QDXQVContactsListSectionHeaderView>(sender);
    auto group = header ? header->qvGroup() : nullptr;
    if (!group || !group->groupId) return;
    const std::string& groupId = *group->groupId;
    // erase returns 1 for an expanded group, so a second tap collapses the group and reloads it
    // with no rows.
    if (expandedGroups_.erase(groupId)) {
        tableView_->reloadData();
        return;
    }
    expandedGroups_[groupId] = group;
    if (qvModel()->friendListDictionary().count(groupId) == 0) {
        // The table reloads when the friends arrive.
        if (auto number = contactsGroupNumber(groupId)) qvModel_->getFriendListWithGroupId(*number);
    } else {
        tableView_->reloadData();
    }
}

// ---- model

std::string QDXQVContactsListViewController::requestingMethod() {
    // The method name of the request in flight, which the callbacks compare with the model's
    // method constants.
    return qvModel()->requestingInfo().get("method").stringValue();
}

void QDXQVContactsListViewController::clearOverlays(bool success) {
    auto hudHelper = QDProgressHUDHelper::sharedHUDHelper();
    const auto& hud = hudHelper->hud();
    // The shared HUD is only hidden when it is showing over this list's container. A HUD in
    // another view is left alone.
    if (hud && containerView_ && hud->superview() == containerView_) {
        if (success)
            hudHelper->hideWithImageTextAfterDelay(URLImageResponse::cachedImageForURL(kCheckmarkImageURL), kLoadedText,
                                                   kHUDHideDelay);
        else hudHelper->hideWithTextAfterDelay(kLoadFailedText, kHUDHideDelay);
    }
    if (errorView_) errorView_->removeFromSuperview();
    if (loadingView_) loadingView_->removeFromSuperview();
}

void QDXQVContactsListViewController::modelDidStartLoad(const std::shared_ptr<Model>&) {
    // Clears whatever the previous request left, so only the overlay chosen below is shown.
    clearOverlays(true);
    if (!isViewLoaded() || !containerView_) return;
    const std::string method = requestingMethod();
    if (method == QDHolloModel::kLoginMethod || method == QDHolloModel::kGroupListMethod) {
        containerView_->addSubview(loadingView());
    } else if (method == QDHolloModel::kFriendListMethod) {
        QDProgressHUDHelper::sharedHUDHelper()->showLoadingInViewWithText(containerView_, kLoadingFriendsText);
    } else if (method == QDHolloModel::kSearchFriendMethod) {
        friendSearchDisplayController_->searchResultsTableView()->addSubview(loadingView());
    }
}

void QDXQVContactsListViewController::modelDidFinishLoad(const std::shared_ptr<Model>&) {
    clearOverlays(true);
    const std::string method = requestingMethod();
    if (method == QDHolloModel::kLoginMethod) {
        // Marks that group-list failures from now on may be retried. The request goes out even
        // when the view is not loaded.
        retryGetGroupListTrigged_ = true;
        qvModel_->getGroupList();
        return;
    }
    if (!isViewLoaded() || !tableView_) return;
    if (method == QDHolloModel::kGroupListMethod) {
        // A new group list collapses every group, so stale group ids do not keep sections open.
        expandedGroups_.clear();
        tableView_->reloadData();
    } else if (method == QDHolloModel::kFriendListMethod) {
        tableView_->reloadData();
    } else if (method == QDHolloModel::kSearchFriendMethod) {
        friendSearchDisplayController_->searchResultsTableView()->reloadData();
    }
}

void QDXQVContactsListViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>&,
                                                                const std::shared_ptr<NSError>& error) {
    const std::string method = requestingMethod();
    // By default the error view offers a refresh that calls reloadQVModel. The branches below
    // replace the button title or the action.
    std::string buttonTitle = kRefreshTitle;
    const char* action = "reloadQVModel";
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    const std::string code = response ? response->code().value_or("") : "";
    // Network failures are checked first, so they keep the refresh button even when they carry a
    // session code.
    if (!response || response->isNetworkError()) {
        // Not the gateway's answer: the transport failed (or the answer is not one).
    } else if (code == "WAPSESSION_FAIL" || code == "USER_INFO_FAIL") {
        buttonTitle = kReloginTitle;
        action = "reloginQuenda";
    } else if (code == "FORCE_LOGOUT") {
        // The forced logout always relogs in to the model, but only shows the relogin title when
        // the user must log in again.
        if (response->isNeedReloginByUser()) buttonTitle = kReloginTitle;
        action = "reloginKapiQV";
    } else if (response->isNeedReloginByUser()) {
        buttonTitle = kReloginTitle;
        action = "reloginQuenda";
    } else if (method == QDHolloModel::kGroupListMethod && retryGetGroupListTrigged_) {
        // The count is checked before it is increased. A limit of N therefore allows N + 1 retries
        // before the counters reset and the error view is shown.
        if (retryGetGroupListCount_ <= kGroupListRetries) {
            ++retryGetGroupListCount_;
            retryGetGroupList();
            return;
        }
        retryGetGroupListTrigged_ = false;
        retryGetGroupListCount_ = 0;
    } else if (method == QDHolloModel::kFriendListMethod) {
        // A failed friend list collapses its group and shows a short HUD message instead of
        // covering the list with an error view.
        const std::string groupId = qvModel_->requestingInfo().get("groupId").stringValue();
        expandedGroups_.erase(groupId);
        clearOverlays(false);
        if (!isViewLoaded() || !tableView_) return;
        tableView_->reloadData();
        QDProgressHUDHelper::sharedHUDHelper()->showTextInViewHideAfterDelay(kFriendsFailedText, view(),
                                                                            kFriendListFailureDelay);
        return;
    } else if (method == QDHolloModel::kSearchFriendMethod) {
        action = "reSearchFriend";
    }
    clearOverlays(false);
    if (!isViewLoaded() || !containerView_) return;
    // A search failure puts the error view over the search results, so the contact list stays
    // visible under it.
    showErrorView(error, buttonTitle, action, method == QDHolloModel::kSearchFriendMethod);
}

void QDXQVContactsListViewController::retryGetGroupList() {
    NSRunLoop::mainRunLoop()->performBlockAfterDelay(kGroupListRetryDelay,
                                                     [weak = weakSelf<QDXQVContactsListViewController>()] {
                                                         // If the controller is gone when the delay ends, the
                                                         // retry is dropped.
                                                         if (auto self = weak.lock()) self->qvModel()->getGroupList();
                                                     });
}

void QDXQVContactsListViewController::showErrorView(const std::shared_ptr<NSError>& error,
                                                    const std::string& buttonTitle, const char* action,
                                                    bool inSearchResults) {
    errorView_ = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
        nullptr, QDXErrorUtility::titleForError(error), QDXErrorUtility::subtitleForError(error), buttonTitle, this,
        action);
    // The error view may not create both labels, so each is checked before it is styled.
    for (const auto& label : {errorView_->titleLabel(), errorView_->subtitleLabel()}) {
        if (!label) continue;
        label->setTextColor(UIColor::whiteColor());
        label->setFont(chirpyFont("smallFont", 14));
        label->setShadowColor(nullptr);
    }
    errorView_->setBackgroundColor(view()->backgroundColor());
    errorView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The autoresizing mask keeps the view fitted to its parent as that parent resizes.
    if (inSearchResults) {
        auto results = friendSearchDisplayController_->searchResultsTableView();
        errorView_->setFrame(results->bounds());
        results->addSubview(errorView_);
    } else {
        errorView_->setFrame(view()->bounds());
        containerView_->addSubview(errorView_);
    }
}

// ---- table

bool QDXQVContactsListViewController::isSearchResultsTable(const UITableView* tableView) {
    // Any table other than the main one counts as the search results table, and a null table
    // counts as the main table.
    return tableView && tableView != tableView_.get();
}

// Returns null for a section out of range, a group with no id, a collapsed group or a group whose
// friends have not arrived, so any of these gets zero rows.
const std::vector<std::shared_ptr<QDKapiQVContact>>* QDXQVContactsListViewController::friendsOfSection(
    int64_t section) {
    const auto& groups = qvModel()->groupList();
    if (section < 0 || section >= static_cast<int64_t>(groups.size()) || !groups[section]->groupId) return nullptr;
    const std::string& groupId = *groups[section]->groupId;
    if (!expandedGroups_.count(groupId)) return nullptr;
    auto found = qvModel_->friendListDictionary().find(groupId);
    return found == qvModel_->friendListDictionary().end() ? nullptr : &found->second;
}

std::shared_ptr<QDKapiQVContact> QDXQVContactsListViewController::contactAtIndexPath(UITableView* tableView,
                                                                                     const NSIndexPath& indexPath) {
    // The search results use one flat list and ignore the section.
    const auto* friends = isSearchResultsTable(tableView) ? &qvModel()->searchedFriendList()
                                                          : friendsOfSection(indexPath.section());
    if (!friends || indexPath.row() < 0 || indexPath.row() >= static_cast<int64_t>(friends->size())) return nullptr;
    return (*friends)[indexPath.row()];
}

int64_t QDXQVContactsListViewController::numberOfSectionsInTableView(UITableView* tableView) {
    if (isSearchResultsTable(tableView)) return 1;
    return static_cast<int64_t>(qvModel()->groupList().size());
}

int64_t QDXQVContactsListViewController::tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) {
    if (isSearchResultsTable(tableView)) {
        const auto& found = qvModel()->searchedFriendList();
        // An empty search result still has one row, which holds the hint or no-result note.
        return found.empty() ? 1 : static_cast<int64_t>(found.size());
    }
    const auto* friends = friendsOfSection(section);
    return friends ? static_cast<int64_t>(friends->size()) : 0;
}

std::shared_ptr<UITableViewCell> QDXQVContactsListViewController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    if (isSearchResultsTable(tableView) && qvModel()->searchedFriendList().empty()) {
        auto cell = tableView->dequeueReusableCellWithIdentifier(kSearchDefaultCellIdentifier);
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kSearchDefaultCellIdentifier);
            cell->setBackgroundColor(UIColor::clearColor());
            cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
            styleChirpySearchNote(*cell->textLabel());
        }
        // When a key has been searched the row says there is no result; before any search it shows
        // the hint.
        cell->textLabel()->setText(qvModel_->searchedKey() ? kNoResultText : kSearchHintText);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<QDXQVContactsListCell>(
        tableView->dequeueReusableCellWithIdentifier(kContactCellIdentifier));
    if (!cell) cell = std::make_shared<QDXQVContactsListCell>(UITableViewCellStyleDefault, kContactCellIdentifier);
    // A contact not found leaves the cell's labels empty through setContact.
    cell->setContact(contactAtIndexPath(tableView, indexPath));
    return cell;
}

double QDXQVContactsListViewController::tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath&) {
    if (isSearchResultsTable(tableView) && qvModel()->searchedFriendList().empty()) return kSearchDefaultRowHeight;
    return kRowHeight;
}

double QDXQVContactsListViewController::tableViewHeightForHeaderInSection(UITableView* tableView, int64_t) {
    return isSearchResultsTable(tableView) ? 0 : kSectionHeaderHeight;
}

std::shared_ptr<UIView> QDXQVContactsListViewController::tableViewViewForHeaderInSection(UITableView* tableView,
                                                                                         int64_t section) {
    // The search results table has no section headers; its header height is 0 as well.
    if (isSearchResultsTable(tableView)) return nullptr;
    const auto& groups = qvModel()->groupList();
    if (section < 0 || section >= static_cast<int64_t>(groups.size())) return nullptr;
    // A new header is built on each call and targeted at sectionHeaderTapAction:, and its mark
    // follows expandedGroups_.
    auto header = QDXQVContactsListSectionHeaderView::initWithQVGroup(groups[section]);
    header->setIsExpanded(groups[section]->groupId && expandedGroups_.count(*groups[section]->groupId));
    header->addTargetActionForControlEvents(this, "sectionHeaderTapAction:", UIControlEventTouchUpInside);
    return header;
}

void QDXQVContactsListViewController::tableViewDidSelectRowAtIndexPath(UITableView* tableView,
                                                                       const NSIndexPath& indexPath) {
    auto contact = contactAtIndexPath(tableView, indexPath);
    // Contacts with no messaging id, or an empty one, cannot open a chat.
    if (!contact || !contact->holloxId || contact->holloxId->empty()) return;
    chirpyOpenChatInDetail(UIViewControllerQDSplitViewController::qdSplitViewController(*this), *contact->holloxId);
}

void QDXQVContactsListViewController::scrollViewDidScroll(UIScrollView* scrollView) {
    if (scrollView != tableView_.get() || !scrollView->isDragging() || !headerView_) return;
    const double y = scrollView->contentOffset().y;
    // Offsets go negative when pulling down. Between the threshold and 0 the header says pull;
    // beyond the threshold it says release. Exactly at the threshold, or at 0 and above, the
    // status is left as it was.
    if (y > kRefreshDeltaY && y < 0) headerView_->setStatus(DragRefreshHeaderStatusPullToReload);
    else if (y < kRefreshDeltaY) headerView_->setStatus(DragRefreshHeaderStatusReleaseToReload);
}

void QDXQVContactsListViewController::scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool) {
    // Letting go at or beyond the threshold reloads the group list.
    if (scrollView == tableView_.get() && scrollView->contentOffset().y <= kRefreshDeltaY) qvModel()->getGroupList();
}

// ---- search

void QDXQVContactsListViewController::searchBarSearchButtonClicked(UISearchBar* searchBar) {
    if (!searchBar->text().empty()) qvModel()->searchFriendWithKey(searchBar->text());
}

void QDXQVContactsListViewController::searchBarTextDidChange(UISearchBar*, const std::string& searchText) {
    // Only clearing the text has an effect: the search is reset and the results show the hint row
    // again.
    if (!searchText.empty() || !friendSearchDisplayController_) return;
    qvModel()->resetFriendSearch();
    friendSearchDisplayController_->searchResultsTableView()->reloadData();
}

void QDXQVContactsListViewController::searchDisplayControllerWillBeginSearch(UISearchDisplayController* controller) {
    // Gives the results table the list's colour and no separators, so it looks like the contact
    // list.
    auto results = controller->searchResultsTableView();
    results->setBackgroundColor(view()->backgroundColor());
    results->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
}
