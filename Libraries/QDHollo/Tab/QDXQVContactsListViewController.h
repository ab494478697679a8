// The app user's messaging contacts in the messaging tab: the contact groups as table
// sections that a tap on their header expands (loading the group's friends once) or
// collapses, a friend search on the server, pull-to-refresh of the groups, and a tap on
// a friend that opens the chat in the split screen's detail pane. Everything comes
// through the gateway contacts model (QDHolloModel). A loading label, HUD texts and an
// error view with retry and re-login actions report the model's state; group-list
// failures the gateway reports after its login are retried silently three times first.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Libraries/QDHollo/Contacts/QDChirpyListStyle.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

class ActivityLabel;
class NSError;
class QDErrorView;
class QDHolloModel;
class QDKapiQVContact;
class QDKapiQVGroup;
class QDXChirpySearchBar;
class QDXQVContactsTableHeaderDragRefreshView;

class QDXQVContactsListViewController : public UIViewController,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate,
                                        public UISearchBarDelegate,
                                        public UISearchDisplayDelegate,
                                        public ModelDelegate {
    QD_CLASS(QDXQVContactsListViewController, UIViewController)
public:
    static constexpr double kSearchBarHeight = 44;
    static constexpr double kSectionHeaderHeight = 40;
    static constexpr double kRowHeight = 56;
    static constexpr double kSearchDefaultRowHeight = kChirpySearchNoteHeight;
    static constexpr double kRefreshDeltaY = -65;
    static constexpr double kGroupListRetryDelay = 0.5;
    static constexpr int kGroupListRetries = 2;  // retries while the count is at most this
    static constexpr double kHUDHideDelay = 0.5;
    static constexpr double kFriendListFailureDelay = 0.7;
    static constexpr const char* kContactCellIdentifier = "QVContactCell";
    static constexpr const char* kSearchDefaultCellIdentifier = "SearchDefaultCell";
    static constexpr const char* kSearchPlaceholder = "搜索联系人";
    static constexpr const char* kLoadingText = "加载中...";
    static constexpr const char* kLoadingFriendsText = "加载分组联系人";
    static constexpr const char* kLoadedText = "加载成功";
    static constexpr const char* kLoadFailedText = "加载失败";
    static constexpr const char* kFriendsFailedText = "联系人加载失败";
    static constexpr const char* kNoResultText = kChirpyNoSearchResultText;
    static constexpr const char* kSearchHintText = "输入关键字,然后搜索";
    static constexpr const char* kRefreshTitle = "点击刷新";
    static constexpr const char* kReloginTitle = "重新登录";
    static constexpr const char* kCheckmarkImageURL = "bundle://hud_checkmark.png";

    QDXQVContactsListViewController();
    ~QDXQVContactsListViewController() override;

    // The gateway contacts model, with this list among its delegates.
    const std::shared_ptr<QDHolloModel>& qvModel();
    // Group id -> the groups whose friends are shown.
    const std::map<std::string, std::shared_ptr<QDKapiQVGroup>>& expandedGroups() const { return expandedGroups_; }

    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QDXChirpySearchBar>& contactSearchBar() const { return contactSearchBar_; }
    const std::shared_ptr<UISearchDisplayController>& friendSearchDisplayController() const {
        return friendSearchDisplayController_;
    }
    // Framed to the container's bounds at each call.
    std::shared_ptr<ActivityLabel> loadingView();
    const std::shared_ptr<QDErrorView>& errorView() const { return errorView_; }
    const std::shared_ptr<QDXQVContactsTableHeaderDragRefreshView>& headerView() const { return headerView_; }
    bool retryGetGroupListTrigged() const { return retryGetGroupListTrigged_; }
    int retryGetGroupListCount() const { return retryGetGroupListCount_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                           double duration) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    void layoutViews();

    // Error view actions.
    void reloadQVModel();
    void reloginQuenda();
    void reloginKapiQV();
    void reSearchFriend();
    void sectionHeaderTapAction(const std::shared_ptr<NSObject>& sender);

    // Model.
    void modelDidStartLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

    // Table.
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool decelerate) override;

    // Search.
    void searchBarSearchButtonClicked(UISearchBar* searchBar) override;
    void searchBarTextDidChange(UISearchBar* searchBar, const std::string& searchText) override;
    void searchDisplayControllerWillBeginSearch(UISearchDisplayController* controller) override;
    bool searchDisplayControllerShouldReloadTableForSearchString(UISearchDisplayController*,
                                                                 const std::string&) override {
        return false;
    }

private:
    bool isSearchResultsTable(const UITableView* tableView);
    // The friends of an expanded group whose friends are loaded, else none.
    const std::vector<std::shared_ptr<QDKapiQVContact>>* friendsOfSection(int64_t section);
    std::shared_ptr<QDKapiQVContact> contactAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath);
    // Hides the HUD shown in the container (with the success or failure text) and
    // takes the error and loading views away.
    void clearOverlays(bool success);
    void showErrorView(const std::shared_ptr<NSError>& error, const std::string& buttonTitle, const char* action,
                       bool inSearchResults);
    void retryGetGroupList();
    std::string requestingMethod();

    std::shared_ptr<QDHolloModel> qvModel_;
    bool modelDelegateAdded_ = false;
    std::map<std::string, std::shared_ptr<QDKapiQVGroup>> expandedGroups_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<QDXChirpySearchBar> contactSearchBar_;
    std::shared_ptr<UISearchDisplayController> friendSearchDisplayController_;
    std::shared_ptr<ActivityLabel> loadingView_;
    std::shared_ptr<QDErrorView> errorView_;
    std::shared_ptr<QDXQVContactsTableHeaderDragRefreshView> headerView_;
    bool retryGetGroupListTrigged_ = false;
    int retryGetGroupListCount_ = 0;
    bool searched_ = false;
};
