// The right-hand part of an item page: a header with the item's title, price and three
// actions (share, favourite, add to cart), a vertical strip of three tabs on the right
// edge (details, rates, deal records) and the selected tab's screen in between. The
// strip stays hidden until the detail has loaded; then it shows the rate and deal
// counts ("" for 0, "99+" from 100 on). Header taps before that do nothing.
//
// The favourite is checked once the detail has loaded and again whenever the page appears
// (the favourites or the user may have changed meanwhile). Favourite and add to cart pass
// the login gate (by the name "QDXUserAuthorizer") and
// report with the shared HUD and the badge notifications; a request refused because the
// session is no longer valid offers "重新登录", which clears the session and repeats
// the action through the gate. Adding a SKU item opens the add-to-cart panel (500 wide)
// instead of sending; with the web-detail switch for the item's kind on, the item's web
// page (by name, 698 wide) opens instead of either.
//
//   auto tabBar = QDXItemDetailTabBarController::initWithWapItem(item);
//   tabBar->becomeActive();     // selects the first tab when none is
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailViewController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

class QDAuctionAddCartModel;
class QDFavoriteAddItemModel;
class QDFavoriteDeleteItemModel;
class QDItemCollectionCheckModel;
class QDWapItem;
class QDXItemDetailTabBarItem;
class QDXItemRateListViewController;
class QDXItemSellRecordsViewController;

class QDXItemDetailTabBarController : public UIViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate,
                                      public QDXItemDetailHeaderViewDelegate,
                                      public QDXItemDetailViewControllerDelegate,
                                      public UIAlertViewDelegate {
    QD_CLASS(QDXItemDetailTabBarController, UIViewController)
public:
    static constexpr double kStripWidth = 60;
    static constexpr double kHeaderHeight = 130;
    static constexpr double kSideInset = 18;
    static constexpr double kStripRowHeight = 130;
    static constexpr double kHeaderShade = 252.0 / 255;
    static constexpr double kStripShade = 241.0 / 255;
    static constexpr double kSharePanelWidth = 324;
    static constexpr double kCartPanelWidth = 500;
    static constexpr double kItemWebPageWidth = 698;
    static constexpr int kCountCap = 100;
    static constexpr const char* kCountCapText = "99+";
    static constexpr const char* kFavoriteType = "1";
    static constexpr const char* kItemWebPageClassName = "QDXH5ItemDetailViewController";
    static constexpr const char* kLoginGateClassName = "QDXUserAuthorizer";
    static constexpr const char* kLoginGateSelector = "authorizeWithCompletion:";
    static constexpr const char* kQuantityLackCode = "CART_ITEM_QUANTITY_LACK";
    static constexpr const char* kTabTitles[] = {"宝贝详情", "评价详情", "成交记录"};
    static constexpr const char* kTabImageURLs[] = {"bundle://detail_tabbar_text_detail.png",
                                                    "bundle://detail_tabbar_text_review.png",
                                                    "bundle://detail_tabbar_text_deal.png"};
    static constexpr const char* kTabClickNames[] = {"Page_Detail_Button-Detail", "Page_Detail_Button-Comments",
                                                     "Page_Detail_Button-TransRecord"};
    static constexpr const char* kActionClickNames[] = {"Page_Detail_Button-Share", "Page_Detail_Button-AddToFavorite",
                                                        "Page_Detail_Button-AddToCart"};
    // Alert tags: which action a new login repeats.
    static constexpr int64_t kFavoriteAlertTag = 0;
    static constexpr int64_t kCartAlertTag = 1;

    // Fields only; use a factory.
    QDXItemDetailTabBarController();
    ~QDXItemDetailTabBarController() override;
    static std::shared_ptr<QDXItemDetailTabBarController> initWithWapItem(std::shared_ptr<QDWapItem> item);
    static std::shared_ptr<QDXItemDetailTabBarController> initWithItemId(const std::string& itemId);

    const std::shared_ptr<QDWapItem>& item() const { return item_; }
    const std::string& itemId() const { return itemId_; }
    const std::array<std::shared_ptr<QDXItemDetailTabBarItem>, 3>& tabItems() const { return tabItems_; }
    const std::shared_ptr<UITableView>& tabItemsTableView() const { return tabItemsTableView_; }
    const std::shared_ptr<UIView>& contentContainer() const { return contentContainer_; }
    const std::shared_ptr<QDXItemDetailHeaderView>& detailHeaderView() const { return detailHeaderView_; }
    bool isItemFavrited() const { return isItemFavrited_; }

    // Made on first use.
    const std::shared_ptr<QDXItemDetailViewController>& itemDetailViewController();
    const std::shared_ptr<QDXItemRateListViewController>& itemRateListViewController();
    const std::shared_ptr<QDXItemSellRecordsViewController>& itemSellRecordsViewController();
    const std::shared_ptr<QDFavoriteAddItemModel>& favoriteAddItemModel();
    const std::shared_ptr<QDFavoriteDeleteItemModel>& favoriteDeleteItemModel();
    const std::shared_ptr<QDItemCollectionCheckModel>& favoriteCheckModel();
    const std::shared_ptr<QDAuctionAddCartModel>& itemAddCartModel();
    // The existing tab screens only (nil for one not made yet).
    std::shared_ptr<UIViewController> existingTabScreen(int row) const;

    const std::shared_ptr<UIViewController>& selectedViewController() const { return selectedViewController_; }
    void setSelectedViewController(std::shared_ptr<UIViewController> controller) {
        selectedViewController_ = std::move(controller);
    }
    // The detail model of the detail screen (nil before it exists).
    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel() const;

    // ----- from the item page
    void becomeActive();
    void becomeInactive();

    // ----- header and detail screen
    void itemDetailHeaderViewActionWithType(QDXItemDetailHeaderView* headerView, int type) override;
    void itemDetailViewControllerItemDetailModelDidFinished(QDXItemDetailViewController* controller,
                                                           QDKapiItemDetailModel* model) override;

    // ----- action models
    void favoriteAddItemFinished(const std::shared_ptr<NSObject>& request);
    void favoriteAddItemFailed(const std::shared_ptr<NSObject>& request);
    void favoriteDeleteItemFinished(const std::shared_ptr<NSObject>& request);
    void favoriteDeleteItemFailed(const std::shared_ptr<NSObject>& request);
    void favoriteCheckFinished(const std::shared_ptr<NSObject>& request);
    void itemAddCartFinished(const std::shared_ptr<NSObject>& request);
    void itemAddCartFailed(const std::shared_ptr<NSObject>& request);
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int64_t buttonIndex) override;

    // The shown count of a tab: "" for 0, the text below 100, "99+" from 100 on.
    static std::string tabCountText(const std::optional<std::string>& count);

    // ----- view life
    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    void layoutSubViews();

    // ----- strip
    int64_t numberOfSectionsInTableView(UITableView*) override { return 1; }
    int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t) override { return int64_t(tabItems_.size()); }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return kStripRowHeight; }
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void buildTabs();
    std::shared_ptr<UIViewController> tabScreen(int row);
    void adopt(const std::shared_ptr<UIViewController>& screen);
    // The item page holding the tab bar (for tracking and the icon column), else nil.
    std::shared_ptr<UIViewController> itemPage() const;
    Value trackingPage() const;
    bool detailLoaded() const;
    void authorizeThen(int type);
    void toggleFavorite();
    void addToCart();
    void pushStep(const std::shared_ptr<UIViewController>& panel, double width, bool clearMask);
    void favoriteChanged(bool faved);
    // Asks whether the item is a favourite of the user logged in; logged out, it is none.
    void refreshFavoriteState();
    void favoriteFailed(const std::shared_ptr<NSObject>& request, const char* text);
    template <class F>
    void forEachTabScreen(F&& f) const;

    std::shared_ptr<QDWapItem> item_;
    std::string itemId_;
    std::array<std::shared_ptr<QDXItemDetailTabBarItem>, 3> tabItems_;
    std::shared_ptr<UITableView> tabItemsTableView_;
    std::shared_ptr<UIView> contentContainer_;
    std::shared_ptr<QDXItemDetailHeaderView> detailHeaderView_;
    bool isItemFavrited_ = false;
    std::shared_ptr<QDFavoriteAddItemModel> favoriteAddItemModel_;
    std::shared_ptr<QDFavoriteDeleteItemModel> favoriteDeleteItemModel_;
    std::shared_ptr<QDItemCollectionCheckModel> favoriteCheckModel_;
    std::shared_ptr<QDAuctionAddCartModel> itemAddCartModel_;
    std::shared_ptr<QDXItemDetailViewController> itemDetailViewController_;
    std::shared_ptr<QDXItemRateListViewController> itemRateListViewController_;
    std::shared_ptr<QDXItemSellRecordsViewController> itemSellRecordsViewController_;
    std::shared_ptr<UIViewController> selectedViewController_;
    std::shared_ptr<UIAlertView> reloginAlert_;
};
