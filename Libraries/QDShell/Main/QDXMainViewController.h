// The application's one root screen: a toolbar container (QDToolbarController) with the
// 19 toolbar entries (module buttons, the avatar button, the search field) and one stack
// of screens per module, built on first use and kept, so each module keeps its place.
//
//   auto main = QDXMainViewController::init();
//   QDXVozContainerHelper::setMainViewController(main);
//   main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleCart, true);
//
// Every module but home and history is behind the login gate ("QDXUserAuthorizer",
// class selector "authorizeWithCompletion:"), and no switch happens while a payment is
// on screen ("QDXCoinwellUtility": "isInCoinwelling", "showInCoinwellAlertBackup:" with
// a block that completes the switch once the user has left the payment). Screens of
// parts above the shell are made by name; a class that is not registered leaves its
// module without content, a missing gate never lets a switch through, and a missing
// guard counts as no payment on screen.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDXScreens/Search/QDSearchDelegate.h"
#include "Libraries/QDXScreens/Search/QDSearchTypeSwitchView.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"

class NSBlock;
class NSNotification;
class QDAvatarButton;
class QDKAPIUserInfoModel;
class QDNavigationController;
class QDStepNavigationController;
class QDXNavigationSplitController;
class QDXHotSearchAndHistoryViewController;
class QDXPortalViewController;
class QDXSearchSuggestViewController;
class QDXUserGuideViewController;
class UIButton;

class QDXMainViewController : public QDContainerViewController,
                              public QDToolbarControllerDelegate,
                              public QDXSearchBarDelegate,
                              public QDSearchTypeSwitchDelegate,
                              public QDSearchDelegate,
                              public ModelDelegate {
    QD_CLASS(QDXMainViewController, QDContainerViewController)
public:
    // Module numbers (gotoModulePageWithType:).
    enum Module : int64_t {
        kModulePortal = 0,
        kModuleMyInfo = 1,
        kModuleCart = 2,
        kModuleFavoriteItems = 3,
        kModuleFavoriteShops = 4,
        kModuleTradesToPay = 5,
        kModuleTradesToSend = 6,
        kModuleTradesToConfirm = 7,
        kModuleTradesFinished = 8,
        kModuleLogistics = 9,
        kModuleMessaging = 10,
        kModuleHistory = 11,
        kModulePhoneCharge = 12,
        kModuleQQCharge = 13,
        kModuleGameCharge = 14,
    };
    // Toolbar entries that are selected.
    static constexpr int32_t kHomeIndex = 0;
    static constexpr int32_t kMyInfoIndex = 2;
    static constexpr int32_t kCartIndex = 4;
    static constexpr int32_t kFavoriteIndex = 6;
    static constexpr int32_t kTradeIndex = 8;
    static constexpr int32_t kLogisticsIndex = 10;
    static constexpr int32_t kMessagingIndex = 12;
    static constexpr int32_t kHistoryIndex = 14;
    // The flexible space, selected while search results show: no button is highlighted.
    static constexpr int32_t kSearchResultIndex = 16;
    static constexpr int32_t kSearchBarIndex = 17;
    static constexpr size_t kToolbarItemCount = 19;

    static constexpr const char* kAvatarPlaceholderURL = "bundle://toolbar_avatar_default.png";
    static constexpr const char* kToolbarBackgroundImage = "tabbar_bkg_pattern.png";
    static constexpr const char* kPageName = "Page_Home";
    static constexpr double kChatPresentDelay = 0.33;

    static constexpr double kOverlayFadeDuration = 0.3;
    static constexpr const char* kItemSearchClick = "Page_Home_Button-ItemSearch";
    static constexpr const char* kShopSearchClick = "Page_Home_Button-ShopSearch";

    static constexpr const char* kAuthorizerClass = "QDXUserAuthorizer";
    // Told at a logout whose stored login the keychain could not give up: nothing records the
    // logout either, so the next start signs the same user in unless he logs out again once the
    // storage takes writes.
    static constexpr const char* kLoginNotClearedText =
        "退出登录时无法清除保存的登录信息，下次启动时仍将自动登录此账号。请清理设备存储空间后再次退出登录";
    static constexpr const char* kLoginNotClearedButton = "知道了";
    // Told at the start when the stored login was set aside: nothing could be written (the
    // same button).
    static constexpr const char* kStoredLoginRefusedText = "设备存储无法写入，保存的登录信息未被使用，请检查设备存储空间后重新登录";
    static constexpr const char* kPaymentGuardClass = "QDXCoinwellUtility";

    // Fields only; use init.
    QDXMainViewController();
    ~QDXMainViewController() override;
    static std::shared_ptr<QDXMainViewController> init();

    // The control name a toolbar selection records ("Page_Home_Button-…"), empty for
    // entries that record nothing.
    static std::string controlNameForToolbarIndex(int32_t index);

    // ---- toolbar
    std::shared_ptr<QDToolbarController> toolbarController();
    const std::vector<std::shared_ptr<QDToolbarItem>>& qdToolbarItems();
    std::shared_ptr<QDAvatarButton> myAvatarButton();
    std::shared_ptr<QDXSearchBar> searchBar();

    // ---- module stacks (made on first use; nil when the module's screen is not registered)
    std::shared_ptr<QDXPortalViewController> portalViewController();
    std::shared_ptr<QDNavigationController> portalNavigationController();
    std::shared_ptr<UIViewController> myInfoViewController();
    std::shared_ptr<QDStepNavigationController> myInfoStepNavigationController();
    std::shared_ptr<UIViewController> cartViewController();
    std::shared_ptr<UIViewController> cartH5ViewController();
    std::shared_ptr<QDStepNavigationController> cartStepNavigationController();
    std::shared_ptr<QDNavigationController> cartNavigationController();
    std::shared_ptr<QDXNavigationSplitController> favNavigationSplitController();
    std::shared_ptr<QDXNavigationSplitController> tradeNavigationSplitController();
    std::shared_ptr<QDStepNavigationController> tradeStepNavigationController();
    std::shared_ptr<UIViewController> traceViewController();
    std::shared_ptr<QDNavigationController> traceNavigationController();
    std::shared_ptr<UIViewController> chirpyViewController();
    std::shared_ptr<QDNavigationController> chirpyNavigationController();
    std::shared_ptr<UIViewController> historyViewController();
    std::shared_ptr<QDNavigationController> historyNavigationController();
    std::shared_ptr<UIViewController> itemSearchSplitController();
    std::shared_ptr<QDNavigationController> itemSearchNavigationController();
    std::shared_ptr<UIViewController> shopSearchSplitController();
    std::shared_ptr<QDNavigationController> shopSearchNavigationController();
    std::shared_ptr<QDXNavigationSplitController> chargeNavigationSplitController();
    std::shared_ptr<UIViewController> aboutViewController();
    std::shared_ptr<UIViewController> feedbackViewController();
    // Never made.
    const std::shared_ptr<QDNavigationController>& aboutNavigationController() const { return aboutNavigationController_; }

    // The flight module's order screen, parked here while a flight payment runs.
    const std::shared_ptr<QDStepNavigationController>& tripTradeController() const { return tripTradeController_; }
    void setTripTradeController(std::shared_ptr<QDStepNavigationController> controller) {
        tripTradeController_ = std::move(controller);
    }

    // ---- module switching
    void gotoModulePageWithType(int64_t type) { gotoModulePageWithTypeAnimated(type, true); }
    void gotoModulePageWithTypeAnimated(int64_t type, bool animated);
    // The guarded switch behind every toolbar selection.
    void selectMainToobarItemAnimated(const std::shared_ptr<QDToolbarItem>& item, bool animated);
    void showPortal() { showPortalAnimated(true); }
    void showPortalAnimated(bool animated);
    void showChargeControllerWithChargeType(int64_t type) { showChargeControllerWithChargeTypeAnimated(type, true); }
    void showChargeControllerWithChargeTypeAnimated(int64_t type, bool animated);
    void showAboutInfo();
    void showFeedback();
    void chatWithUserNick(const std::string& nick);
    void openChatViewWithTargetUserId(const std::string& userId);

    // ---- search overlays (made on first use, laid out again by every getter call)
    std::shared_ptr<UIButton> maskButton();
    std::shared_ptr<QDXSearchSuggestViewController> searchSuggestController();
    std::shared_ptr<QDXHotSearchAndHistoryViewController> hotSearchAndHistoryController();
    std::shared_ptr<QDSearchTypeSwitchView> searchTypeSwitchView();
    std::shared_ptr<QDXUserGuideViewController> userGuideController();
    // Whether they exist (without making them).
    bool hasMaskButton() const { return maskButton_ != nullptr; }
    bool hasSearchTypeSwitchView() const { return searchTypeSwitchView_ != nullptr; }

    void showMaskView(bool show);
    void showSuggestView(bool show);
    void showHistoryView(bool show);
    void maskCoverButtonClicked(const std::shared_ptr<NSObject>& sender);
    void closeKeyboard();
    void showUserGuideControllerWithType(int64_t type);

    // ---- searching
    void gotoSearchForType(const std::string& keyword, int type) override;
    // Not called by any screen: an item search of the keyword.
    void didSelectSuggest(const std::string& keyword);

    // ---- search bar's delegate
    bool searchBarShouldBeginEditing(QDXSearchBar* searchBar) override;
    void searchBarTextDidBeginEditing(QDXSearchBar* searchBar) override;
    void searchBarTextDidEndEditing(QDXSearchBar* searchBar) override;
    void searchBarTextDidChange(QDXSearchBar* searchBar, const std::string& text) override;
    void searchBarSearchButtonClicked(QDXSearchBar* searchBar) override;
    void searchTypeButtonClicked(QDXSearchBar* searchBar) override;
    void searchBarDidSelect(QDXSearchBar* searchBar) override;
    // ---- type switch's delegate
    void searchTypeChanged(QDSearchTypeSwitchView* switchView) override;
    // ---- the suggestion model's delegate
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;

    // ---- toolbar container's delegate
    bool toolbarControllerShouldSelectItem(QDToolbarController* controller,
                                           const std::shared_ptr<QDToolbarItem>& item) override;
    void toolbarControllerDidSelectItem(QDToolbarController* controller,
                                        const std::shared_ptr<QDToolbarItem>& item) override;

    // ---- controller
    void loadView() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotate() const;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

    // ---- account changes and badges
    static constexpr const char* kDidLogoutNotification = "QDXUserDidLogoutNotification";
    static constexpr const char* kDidLoginNotification = "QDXUserDidLoginNotification";
    static constexpr const char* kNeedAuthCodeNotification = "NOTIFICATION_HOLLO_DID_RECEIVE_LOGIN_NEED_AUTH_CODE";
    static constexpr const char* kAuthCodeURLKey = "kQueryKeyAuthCodeUrl";
    static constexpr const char* kFirstLoginDefaultsKey = "user_first_login_flag_preference";
    static constexpr const char* kFirstLoginStatistic = "login1";

    // The gateway model of the trade counts, replaced at every refresh.
    const std::shared_ptr<QDKAPIUserInfoModel>& userInfoModel() const { return userInfoModel_; }
    void refreshMyQuendaWhenActive(const std::shared_ptr<NSNotification>& notification);
    // While logged in, asks the gateway for the trade counts again (a new user-info model in
    // place of the last); its answer posts them to the badges. Nothing else is reloaded.
    void askTradeCounts();
    void didHolloReceiveLoginCheckCode(const std::shared_ptr<NSNotification>& notification);
    void didQuendaLogout(const std::shared_ptr<NSNotification>& notification);
    void didQuendaLogin(const std::shared_ptr<NSNotification>& notification);
    // "QD_NOTIFICATION_USER_LOGGED_OUT": the session was cleared without a new user (a silent
    // log-in that failed); the badges reset as at a logout.
    void didSessionEnd(const std::shared_ptr<NSNotification>& notification);
    // "QD_NOTIFICATION_USER_SESSION_LAPSED": a silent log-in could not mend the session and the
    // stored login is gone. Once per user shown: the user's screens go as at a logout (the
    // remembered name, the stored nick, by which the next login tells a change of user, and
    // the bound microblog accounts stay), and the login panel shows under the alert below.
    void didSessionLapse(const std::shared_ptr<NSNotification>& notification);
    static constexpr const char* kSessionLapsedTitle = "登录已过期";
    static constexpr const char* kSessionLapsedMessage = "您的登录已过期，请重新登录。";
    static constexpr const char* kSessionLapsedButton = "确定";
    // Home at the user's stacks' expense, then the login panel (once the toolbar is still).
    void showHomeAfterLapse();
    // The login panel after a lapse, once the toolbar's slot for panels is free.
    void askForTheLoginAfterLapse();
    // "logout" of the messaging user ("QDHolloUser", by name): at a logout and at another
    // user's login.
    static void logOutMessagingUser();
    void cartH5EnabledChanged(const std::shared_ptr<NSNotification>& notification);
    // Drops every per-user stack (the portal, the search stacks, about and feedback stay).
    void resetMyQuenda();
    // Screens that show the user's own data or were opened as that user (by class name: order
    // forms, the cart's order confirmation, trade details, the address screens, the cashier,
    // item pages with their SKU panels, shop pages, and the flight order form with its
    // passenger and contact pages and the flight orders). At a logout or a change of user
    // every stack left that holds one, directly or inside a screen above its root, goes back
    // to its root.
    static constexpr const char* kUserDataScreenClasses[] = {
        "QDXCreateOrderSplitViewController", "QDXCartConfirmViewController",     "QDXTraceInfoViewController",
        "QDXOrderRateViewController",        "QDXAddressViewController",         "QDXAddNewAddressViewController",
        "QDXAddressInfoViewController",      "QDXTradeCoinwellWapController",    "QDXItemDetailHomeController",
        "QDXItemDetailTabBarController",     "QDXKapiItemBuyController",         "QDXItemAddToCartSkuViewController",
        "QDShopSplitViewController",         "QDXShopViewController",            "QDFlightFillOrderViewController",
        "QDFlightPassgenerController",       "QDFlightAddPassgenerController",   "QDFlightSelectPassgenerController",
        "QDFlightSelectRelationController",  "QDFlightOrderViewController"};
    void closeUserDataScreens();
    // The portal stack popped to its root, the portal's content back at home (no category,
    // the home stack at its root) and every category stack the portal kept dropped (each is
    // built anew on its next selection): what a logout or another user's login leaves.
    void returnPortalToRoot();
    // What a logout or another user's login does beyond dropping the per-user stacks: the
    // portal back at its root, every other stack holding a screen of the user's data back at
    // its root, the search field emptied (its searched look gone), and every bound microblog
    // account logged out through the sharing registry ("RLY", by name: "logoutOfAll"), so the
    // next user neither sees nor posts as the last one.
    void forgetTheUsersScreensAndAccounts();
    // The same without the microblog accounts: a lapsed login is no change of user.
    void forgetTheUsersScreens();
    static constexpr const char* kSharingRegistryClass = "RLY";
    // Posts the four trade counts as absolute badge counts, zeros included.
    void refreshNotificationViews();
    void tradListInfoLoadFinished(const std::shared_ptr<NSObject>& model);
    // Not attached to any model.
    void cartModelLoadFinished(const std::shared_ptr<NSObject>& model) { refreshNotificationViews(); }
    // Not called by the application.
    void resetNotificationViewsInfo();

protected:
    void setUpMainViewController();

private:
    // An alert that the stored login could not be handled as it should (one button).
    static void tellStorageTrouble(const char* text);
    // A screen of a part above the shell, by name (plain construction or the
    // initialiser with its arguments); nil when no such class is registered.
    static std::shared_ptr<UIViewController> screenNamed(const char* className, const char* initializer = nullptr,
                                                         std::vector<Value> arguments = {});
    // Whether a payment shows; when it does, the guard is asked to leave it and run the block.
    bool paymentGuardHolds(const std::shared_ptr<NSBlock>& resume);
    // Runs the block once the login gate lets the user in ("authorizeWithCompletion:" or
    // "authorizeBySessionWithCompletion:").
    void authorize(const char* selector, std::function<void()> then);
    int32_t indexOfToolbarItem(const std::shared_ptr<QDToolbarItem>& item);
    // The content of a toolbar index past the login gate.
    std::shared_ptr<UIViewController> moduleControllerForIndex(int32_t index);
    void updateSearchBarStatus();
    void recordToolbarClick(int32_t index);
    void finishSelection(int32_t index, bool animated);
    // The toolbar container's selected item and the toolbar's mark move to the index.
    void markToolbarIndex(int32_t index);
    // Prepares a trade row (module 5 to 8) or a favourites row (3, 4).
    void prepareTradeRow(int64_t row);
    void prepareFavoriteRow(int64_t row);
    // Who hears the rotation calls besides the toolbar container: the portal stack while
    // hidden, the overlays and the guide when they exist, and (when asked) the search stacks.
    std::vector<std::shared_ptr<UIViewController>> rotationFollowers(bool withSearchStacks) const;
    // The bar's edges in the main view.
    CGRect searchBarFrameInView();
    void removeMaskSubviews();
    // The overlay's view fades in or out (0.3 s) with its appearance calls around it.
    void fadeOverlay(const std::shared_ptr<UIViewController>& overlay, const std::shared_ptr<UIView>& faded, bool show);
    bool searchFieldIsFirstResponder();
    std::shared_ptr<ModelDelegate> selfAsModelDelegate();
    void pushOntoPortal(const std::shared_ptr<UIViewController>& controller, QDTransitionStyle style);

    std::shared_ptr<QDToolbarController> toolbarController_;
    std::vector<std::shared_ptr<QDToolbarItem>> qdToolbarItems_;
    std::shared_ptr<QDAvatarButton> myAvatarButton_;
    std::shared_ptr<QDXSearchBar> searchBar_;

    std::shared_ptr<QDXPortalViewController> portalViewController_;
    std::shared_ptr<QDNavigationController> portalNavigationController_;
    std::shared_ptr<UIViewController> myInfoViewController_;
    std::shared_ptr<QDStepNavigationController> myInfoStepNavigationController_;
    std::shared_ptr<UIViewController> cartViewController_;
    std::shared_ptr<UIViewController> cartH5ViewController_;
    std::shared_ptr<QDStepNavigationController> cartStepNavigationController_;
    std::shared_ptr<QDNavigationController> cartNavigationController_;
    std::shared_ptr<QDXNavigationSplitController> favNavigationSplitController_;
    std::shared_ptr<QDXNavigationSplitController> tradeNavigationSplitController_;
    std::shared_ptr<QDStepNavigationController> tradeStepNavigationController_;
    std::shared_ptr<UIViewController> traceViewController_;
    std::shared_ptr<QDNavigationController> traceNavigationController_;
    std::shared_ptr<UIViewController> chirpyViewController_;
    std::shared_ptr<QDNavigationController> chirpyNavigationController_;
    std::shared_ptr<UIViewController> historyViewController_;
    std::shared_ptr<QDNavigationController> historyNavigationController_;
    std::shared_ptr<UIViewController> itemSearchSplitController_;
    std::shared_ptr<QDNavigationController> itemSearchNavigationController_;
    std::shared_ptr<UIViewController> shopSearchSplitController_;
    std::shared_ptr<QDNavigationController> shopSearchNavigationController_;
    std::shared_ptr<QDXNavigationSplitController> chargeNavigationSplitController_;
    std::shared_ptr<UIViewController> aboutViewController_;
    std::shared_ptr<UIViewController> feedbackViewController_;
    std::shared_ptr<QDNavigationController> aboutNavigationController_;
    std::shared_ptr<QDStepNavigationController> tripTradeController_;
    std::shared_ptr<NSObject> chatHelper_;

    std::shared_ptr<UIButton> maskButton_;
    std::shared_ptr<QDXSearchSuggestViewController> searchSuggestController_;
    std::shared_ptr<QDXHotSearchAndHistoryViewController> hotSearchAndHistoryController_;
    std::shared_ptr<QDSearchTypeSwitchView> searchTypeSwitchView_;
    std::shared_ptr<QDXUserGuideViewController> userGuideController_;
    std::shared_ptr<QDKAPIUserInfoModel> userInfoModel_;
    bool observing_ = false;
    // A user's screens are up: set at a login (and at launch with a restored session), cleared
    // at a logout and when the session lapses, so a lapse is told once.
    bool userShown_ = false;
};
