/*
 * Runs the main shell: a toolbar controller whose items switch the content area between module
 * screens, a search bar with overlays on a mask button, and the reactions to account changes. Each
 * module screen is built on first access by a getter that caches it in a member, often by class
 * name, so the getter answers nil and retries later when the class is absent. Switching passes
 * through selectMainToobarItemAnimated, the payment guard and, for most modules, the authorization
 * gate before finishSelection. Login, logout and lapse notifications drop cached modules and pop
 * stacks holding the user's data.
 */
#include "Libraries/QDShell/Main/QDXMainViewController.h"

#include <set>
#include <utility>

#include "Libraries/QDSDK/Classes/KAPILoginRequest.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDKAPIUserInfoModel.h"
#include "Libraries/QDShell/QDXAboutViewController.h"
#include "Libraries/QDShell/QDXFeedbackViewController.h"
#include "Libraries/QDShell/QDXUserGuideViewController.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUtility/QDUserHelper.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Libraries/QDShell/Portal/QDXPortalViewController.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/Web/QDXCartH5ViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDXNavigationSplitController.h"
#include "Libraries/QDUI/Views/QDAvatarButton.h"
#include "Libraries/QDUI/Views/QDToolbarItem.h"
#include "Libraries/QDUI/Views/QDXMyQuendaListItem.h"
#include "Libraries/QDXScreens/Search/QDItemSearchSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDKeyWordSuggestModel.h"
#include "Libraries/QDXScreens/Search/QDSearchHistory.h"
#include "Libraries/QDXScreens/Search/QDXHotSearchAndHistoryViewController.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "Libraries/QDXScreens/Search/QDXSearchSuggestViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"

QD_REGISTER_CLASS(QDXMainViewController, b) {
    using T = QDXMainViewController;
    // init is the registered initializer; a bare construction would skip the observers and checks
    // in setUpMainViewController.
    b.initializer("init", &T::init);
    // Script actions ("_main") and the parts above the shell reach these by name.
    b.selector("gotoModulePageWithType:animated:", &T::gotoModulePageWithTypeAnimated);
    b.selector("gotoModulePageWithType:", &T::gotoModulePageWithType);
    b.selector("showAboutInfo", &T::showAboutInfo);
    b.selector("showFeedback", &T::showFeedback);
    b.selector("chatWithUserNick:", &T::chatWithUserNick);
    b.selector("openChatViewWithTargetUserId:", &T::openChatViewWithTargetUserId);
    b.selector("showChargeControllerWithChargeType:", &T::showChargeControllerWithChargeType);
    b.selector("showChargeControllerWithChargeType:animated:", &T::showChargeControllerWithChargeTypeAnimated);
    b.selector("showPortal", &T::showPortal);
    b.selector("showPortalAnimated:", &T::showPortalAnimated);
    b.selector("refreshNotificationViews", &T::refreshNotificationViews);
    b.selector("toolbarController", &T::toolbarController);
    b.selector("portalViewController", &T::portalViewController);
    b.selector("portalNavigationController", &T::portalNavigationController);
    b.selector("tradeStepNavigationController", &T::tradeStepNavigationController);
    b.selector("cartViewController", &T::cartViewController);
    b.selector("cartStepNavigationController", &T::cartStepNavigationController);
    b.selector("tripTradeController", &T::tripTradeController);
    b.selector("setTripTradeController:", &T::setTripTradeController);
    b.selector("maskCoverButtonClicked:", &T::maskCoverButtonClicked);
    b.selector("refreshMyQuendaWhenActive:", &T::refreshMyQuendaWhenActive);
    b.selector("askTradeCounts", &T::askTradeCounts);
    b.selector("didHolloReceiveLoginCheckCode:", &T::didHolloReceiveLoginCheckCode);
    b.selector("didQuendaLogout:", &T::didQuendaLogout);
    b.selector("didQuendaLogin:", &T::didQuendaLogin);
    b.selector("didSessionEnd:", &T::didSessionEnd);
    b.selector("didSessionLapse:", &T::didSessionLapse);
    b.selector("cartH5EnabledChanged:", &T::cartH5EnabledChanged);
    b.selector("tradListInfoLoadFinished:", &T::tradListInfoLoadFinished);
    b.selector("cartModelLoadFinished:", &T::cartModelLoadFinished);
}

namespace {

// Looks each bundle image up in the URL image cache by its address.
std::shared_ptr<UIImage> mainToolbarImage(const char* url) { return URLImageResponse::cachedImageForURL(url); }

// Image addresses follow the name: "cart" gives toolbar_icon_cart.png with _highlighted.png and
// _selected.png variants. A null badge leaves the item without a badge notification name.
std::shared_ptr<QDToolbarItem> mainToolbarButton(const std::string& name, const char* badge) {
    const std::string base = "bundle://toolbar_icon_" + name;
    auto item = QDToolbarItem::initWithImageHighlightedImageSelectedImageBackgroundImage(
        mainToolbarImage((base + ".png").c_str()), mainToolbarImage((base + "_highlighted.png").c_str()),
        mainToolbarImage((base + "_selected.png").c_str()), nullptr);
    if (badge) item->setBadgeNotificationName(badge);
    item->setSelectionIndicatorEnabled(true);
    return item;
}

// One row of a side list: its two images, its title, and its badge notification name, which may be
// null.
struct MainSplitRow {
    const char* image;
    const char* selectedImage;
    const char* title;
    const char* badge;
};

std::vector<std::shared_ptr<QDXMyQuendaListItem>> mainSplitItems(const std::vector<MainSplitRow>& rows) {
    std::vector<std::shared_ptr<QDXMyQuendaListItem>> items;
    for (const auto& row : rows) {
        std::optional<std::string> badge;
        // A null badge stays an empty optional, since building a std::string from a null pointer
        // is undefined.
        if (row.badge) badge = row.badge;
        items.push_back(QDXMyQuendaListItem::itemWithImageHighlightedImageTitleBadgeNotificationName(
            mainToolbarImage(row.image), mainToolbarImage(row.selectedImage), row.title, badge));
    }
    return items;
}

// A generator making the named detail screen (set up by `prepare`) in a new step stack.
std::shared_ptr<NSBlock> mainSplitGenerator(std::function<std::shared_ptr<UIViewController>()> make) {
    // make runs each time the generator is called, so every call gives a fresh detail screen in a
    // fresh step stack. A nil detail gives nil instead of an empty stack.
    return NSBlock::blockWithFunction([make = std::move(make)]() -> std::shared_ptr<UIViewController> {
        auto detail = make();
        if (!detail) return nullptr;
        return QDStepNavigationController::initWithRootViewController(detail);
    });
}

// All side lists use section 0.
NSIndexPath mainRow(int64_t row) { return NSIndexPath::indexPathForRowInSection(row, 0); }

bool mainShowsUserData(const UIViewController& screen) {
    // Names whose class is absent from the program are skipped.
    for (const char* name : QDXMainViewController::kUserDataScreenClasses)
        if (Class cls = NSClassFromString(name); cls && screen.isKindOfClass(cls)) return true;
    return false;
}

// Whether the screen, or a screen it holds (its stack, its children, what it presents), shows
// the user's data: a step stack whose root is an item page makes the stack it sits on hold one.
bool mainHoldsUserData(const std::shared_ptr<UIViewController>& screen, std::set<UIViewController*>& seen) {
    // seen makes each controller count once, so a controller reachable by two paths, or a loop of
    // references, ends the walk instead of repeating it.
    if (!screen || !seen.insert(screen.get()).second) return false;
    if (mainShowsUserData(*screen)) return true;
    std::vector<std::shared_ptr<UIViewController>> held;
    // A step stack is tried before a plain navigation stack; the matching one gives the held
    // screens, and children and the presented screen are added to them.
    if (auto steps = std::dynamic_pointer_cast<QDStepNavigationController>(screen)) held = steps->viewControllers();
    else if (auto stack = std::dynamic_pointer_cast<QDNavigationController>(screen)) held = stack->viewControllers();
    for (const auto& child : screen->childViewControllers()) held.push_back(child);
    if (auto presented = screen->presentedViewController()) held.push_back(presented);
    for (const auto& next : held)
        if (mainHoldsUserData(next, seen)) return true;
    return false;
}

// Whether a screen above the stack's root holds a screen of the user's data.
template <class Stack>
bool mainStackHoldsUserData(const Stack& stack) {
    const auto& screens = stack.viewControllers();
    std::set<UIViewController*> seen;
    // The walk starts above the root, since a root cannot be popped off. With an item page
    // counting as user data, [portal root, item page] holds user data and [item page] alone does
    // not.
    for (size_t i = 1; i < screens.size(); ++i)
        if (mainHoldsUserData(screens[i], seen)) return true;
    return false;
}

// Takes every stack in the screen (and below it) that holds a screen of the user's data back to its root.
void mainCloseUserDataScreensIn(const std::shared_ptr<UIViewController>& screen, std::set<UIViewController*>& seen) {
    if (!screen || !seen.insert(screen.get()).second) return;
    std::vector<std::shared_ptr<UIViewController>> below;
    if (auto steps = std::dynamic_pointer_cast<QDStepNavigationController>(screen)) {
        // Popped without animation before its contents are read, so the descent continues into
        // what is left after the pop.
        if (mainStackHoldsUserData(*steps)) steps->popToRootViewControllerAnimated(false);
        below = steps->viewControllers();
    } else if (auto stack = std::dynamic_pointer_cast<QDNavigationController>(screen)) {
        if (mainStackHoldsUserData(*stack)) stack->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
        below = stack->viewControllers();
    }
    for (const auto& child : screen->childViewControllers()) below.push_back(child);
    if (auto presented = screen->presentedViewController()) below.push_back(presented);
    for (const auto& next : below) mainCloseUserDataScreensIn(next, seen);
}

}  // namespace

QDXMainViewController::QDXMainViewController() = default;

QDXMainViewController::~QDXMainViewController() {
    // Each object that may outlive this controller is detached from it: the toolbar's delegate,
    // the suggestion model's delegate list, the notification observers (only when they were added)
    // and the user-info model's action target.
    if (toolbarController_) toolbarController_->setDelegate({});
    if (searchSuggestController_) searchSuggestController_->searchSuggestModel()->removeDelegate(this);
    if (observing_) NSNotificationCenter::defaultCenter()->removeObserver(this);
    if (userInfoModel_) userInfoModel_->setActionDelegate(nullptr);
}

std::shared_ptr<QDXMainViewController> QDXMainViewController::init() {
    // Setup runs after construction because it calls shared_from_this, which needs an owning
    // shared_ptr that the constructor cannot yet have.
    auto main = std::make_shared<QDXMainViewController>();
    main->setUpMainViewController();
    return main;
}

void QDXMainViewController::setUpMainViewController() {
    auto center = NSNotificationCenter::defaultCenter();
    auto self = shared_from_this();
    // An empty object argument takes the notification from any sender.
    center->addObserverSelectorNameObject(self, "refreshMyQuendaWhenActive:", UIApplicationDidBecomeActiveNotification,
                                          Value());
    center->addObserverSelectorNameObject(self, "didHolloReceiveLoginCheckCode:", kNeedAuthCodeNotification, Value());
    center->addObserverSelectorNameObject(self, "didQuendaLogout:", kDidLogoutNotification, Value());
    center->addObserverSelectorNameObject(self, "didQuendaLogin:", kDidLoginNotification, Value());
    center->addObserverSelectorNameObject(self, "didSessionEnd:", kQDNotificationUserLoggedOut, Value());
    center->addObserverSelectorNameObject(self, "didSessionLapse:", kQDNotificationUserSessionLapsed, Value());
    center->addObserverSelectorNameObject(self, "cartH5EnabledChanged:", QDPrefsHelper::kCartH5EnabledChangedNotification,
                                          Value());
    // Tells the destructor that the observers were added.
    observing_ = true;
    userShown_ = QDSession::sharedSession()->isLoggedIn();  // a session restored at launch
    // The stored login was set aside, since nothing can be written: told before anyone signs in.
    if (QDSession::sharedSession()->storedLoginRefused()) tellStorageTrouble(kStoredLoginRefusedText);
}

void QDXMainViewController::tellStorageTrouble(const char* text) {
    // No delegate and a single button, so the alert only informs.
    std::make_shared<UIAlertView>("", text, WeakDelegate<UIAlertViewDelegate>(),
                                  std::optional<std::string>(kLoginNotClearedButton), std::vector<std::string>{})
        ->show();
}

// Names used for click statistics; an index without a name answers "", which recordToolbarClick
// skips.
std::string QDXMainViewController::controlNameForToolbarIndex(int32_t index) {
    switch (index) {
        case kHomeIndex: return "Page_Home_Button-Home";
        case kMyInfoIndex: return "Page_Home_Button-MyInformation";
        case kCartIndex: return "Page_Home_Button-ShoppingCart";
        case kFavoriteIndex: return "Page_Home_Button-Favorite";
        case kTradeIndex: return "Page_Home_Button-OrderManage";
        case kLogisticsIndex: return "Page_Home_Button-Logistics";
        case kMessagingIndex: return "Page_Home_Button-Hollo";
        case kHistoryIndex: return "Page_Home_Button-ViewHistory";
        default: return "";
    }
}

// ---------------------------------------------------------------- toolbar

std::shared_ptr<QDToolbarController> QDXMainViewController::toolbarController() {
    // The delegate is held weakly so the toolbar controller does not keep this one alive; the
    // items are set once, at creation.
    if (!toolbarController_) {
        toolbarController_ = std::make_shared<QDToolbarController>();
        toolbarController_->setDelegate(weakSelf<QDXMainViewController>());
        toolbarController_->setItems(qdToolbarItems());
    }
    return toolbarController_;
}

const std::vector<std::shared_ptr<QDToolbarItem>>& QDXMainViewController::qdToolbarItems() {
    // Built once and then returned as is. The index constants used elsewhere are positions in this
    // vector (qdToolbarItems()[index], indexOfToolbarItem), so the spacers count too. Inserting or
    // moving an item must move those constants with it.
    if (!qdToolbarItems_.empty()) return qdToolbarItems_;
    // Home has a single image with no highlighted or selected variant, unlike the buttons made by
    // mainToolbarButton.
    auto home = QDToolbarItem::initWithImageHighlightedImageSelectedImageBackgroundImage(
        mainToolbarImage("bundle://toolbar_home.png"), nullptr, nullptr, nullptr);
    auto avatar = QDToolbarItem::initWithCustomView(myAvatarButton());
    auto search = QDToolbarItem::initWithCustomView(searchBar());
    auto space = [](double width) { return QDToolbarItem::fixedSpaceToolbarItemWithWidth(width); };
    qdToolbarItems_ = {
        home,
        space(11),
        avatar,
        space(4),
        mainToolbarButton("cart", "cart_notification_QDNotificationCountView"),
        space(4),
        mainToolbarButton("fav", "fav_notification_QDNotificationCountView"),
        space(4),
        mainToolbarButton("trade", nullptr),
        space(4),
        mainToolbarButton("logistics", nullptr),
        space(4),
        mainToolbarButton("qv", "hollo_notification_QDNotificationCountView"),
        space(4),
        mainToolbarButton("history", nullptr),
        space(4),
        QDToolbarItem::flexibleSpaceToolbarItem(),
        search,
        space(16),
    };
    return qdToolbarItems_;
}

std::shared_ptr<QDAvatarButton> QDXMainViewController::myAvatarButton() {
    if (!myAvatarButton_) {
        // Built once with the placeholder image; login, logout and lapse reset the image on this
        // same button.
        myAvatarButton_ = std::make_shared<QDAvatarButton>(CGRectMake(0, 0, 50, 50));
        myAvatarButton_->setImageForState(mainToolbarImage(kAvatarPlaceholderURL), UIControlStateNormal);
    }
    return myAvatarButton_;
}

std::shared_ptr<QDXSearchBar> QDXMainViewController::searchBar() {
    if (!searchBar_) {
        searchBar_ = std::make_shared<QDXSearchBar>(CGRectMake(0, 0, 298, 30));
        // The return key reads Search, and the delegate is weak, as for the toolbar.
        if (auto field = searchBar_->searchField()) field->setReturnKeyType(UIReturnKeySearch);
        searchBar_->setDelegate(weakSelf<QDXMainViewController>());
    }
    return searchBar_;
}

// ---------------------------------------------------------------- module stacks

std::shared_ptr<UIViewController> QDXMainViewController::screenNamed(const char* className, const char* initializer,
                                                                     std::vector<Value> arguments) {
    // An absent class answers nil before any creation is tried. With an initializer the arguments
    // go to it; without one, plain creation is used. A created object that is not a
    // UIViewController also answers nil.
    if (!NSClassFromString(className)) return nullptr;
    auto object = initializer ? NSObjectCreateByNameWithInitializer(className, initializer, arguments,
                                                                    UIViewController::staticClass())
                              : NSObjectCreateByName(className, UIViewController::staticClass());
    return std::dynamic_pointer_cast<UIViewController>(object);
}

namespace {

// A navigation stack around the screen, nil without one.
std::shared_ptr<QDNavigationController> mainNavigationAround(const std::shared_ptr<UIViewController>& root) {
    // Nil in, nil out: a getter whose root screen could not be made keeps its member nil and tries
    // again on the next call.
    return root ? QDNavigationController::initWithRootViewController(root) : nullptr;
}

std::shared_ptr<QDStepNavigationController> mainStepsAround(const std::shared_ptr<UIViewController>& root) {
    return root ? QDStepNavigationController::initWithRootViewController(root) : nullptr;
}

}  // namespace

std::shared_ptr<QDXPortalViewController> QDXMainViewController::portalViewController() {
    if (!portalViewController_) portalViewController_ = QDXPortalViewController::init();
    return portalViewController_;
}

std::shared_ptr<QDNavigationController> QDXMainViewController::portalNavigationController() {
    if (!portalNavigationController_) portalNavigationController_ = mainNavigationAround(portalViewController());
    return portalNavigationController_;
}

std::shared_ptr<UIViewController> QDXMainViewController::myInfoViewController() {
    if (!myInfoViewController_) myInfoViewController_ = screenNamed("QDXUserInfoViewController");
    return myInfoViewController_;
}

std::shared_ptr<QDStepNavigationController> QDXMainViewController::myInfoStepNavigationController() {
    if (!myInfoStepNavigationController_) myInfoStepNavigationController_ = mainStepsAround(myInfoViewController());
    return myInfoStepNavigationController_;
}

std::shared_ptr<UIViewController> QDXMainViewController::cartViewController() {
    if (!cartViewController_) cartViewController_ = screenNamed("QDXCartViewController");
    return cartViewController_;
}

std::shared_ptr<UIViewController> QDXMainViewController::cartH5ViewController() {
    if (!cartH5ViewController_) cartH5ViewController_ = std::make_shared<QDXCartH5ViewController>();
    return cartH5ViewController_;
}

std::shared_ptr<QDStepNavigationController> QDXMainViewController::cartStepNavigationController() {
    if (!cartStepNavigationController_) {
        // The H5 or native cart is chosen when the stack is first built. cartH5EnabledChanged
        // drops these members so that the next access follows the new setting.
        cartStepNavigationController_ =
            mainStepsAround(QDPrefsHelper::isCartH5Enabled() ? cartH5ViewController() : cartViewController());
    }
    return cartStepNavigationController_;
}

std::shared_ptr<QDNavigationController> QDXMainViewController::cartNavigationController() {
    // The cart sits two layers deep: a navigation stack around a step stack around the screen.
    // This is why the cart switch pops both.
    if (!cartNavigationController_) cartNavigationController_ = mainNavigationAround(cartStepNavigationController());
    return cartNavigationController_;
}

std::shared_ptr<QDXNavigationSplitController> QDXMainViewController::favNavigationSplitController() {
    if (favNavigationSplitController_) return favNavigationSplitController_;
    auto split = QDXNavigationSplitController::init();
    split->setMasterCellItems(mainSplitItems({
        {"bundle://myquenda_list_icon_fav.png", "bundle://myquenda_list_icon_fav_selected.png", "宝贝收藏", nullptr},
        {"bundle://myquenda_list_icon_shopfav.png", "bundle://myquenda_list_icon_shopfav_selected.png", "店铺收藏",
         nullptr},
    }));
    split->setMasterTitle("收藏夹");
    QDXNavigationSplitController::ControllerGenerators generators;
    // The generators follow the row order: row 0 creates the favourite screen with type 1, and row
    // 1 with type 0.
    for (int64_t type : {1, 0}) {
        generators.push_back(mainSplitGenerator([type] {
            return screenNamed("QDXFavoriteViewController", "initWithFavoriteType:", {Value(type)});
        }));
    }
    split->setControllerGenerators(generators);
    // The assignment caches the split and returns it.
    return favNavigationSplitController_ = split;
}

std::shared_ptr<QDXNavigationSplitController> QDXMainViewController::tradeNavigationSplitController() {
    if (tradeNavigationSplitController_) return tradeNavigationSplitController_;
    auto split = QDXNavigationSplitController::init();
    split->setMasterCellItems(mainSplitItems({
        {"bundle://myquenda_list_icon_wait_buyer_pay.png", "bundle://myquenda_list_icon_wait_buyer_pay_selected.png",
         "等待买家付款", "waittobuy_notification_QDNotificationCountView"},
        {"bundle://myquenda_list_icon_wait_seller_send.png",
         "bundle://myquenda_list_icon_wait_seller_send_selected.png", "等待卖家发货",
         "waittosend_notification_QDNotificationCountView"},
        {"bundle://myquenda_list_icon_wait_buyer_confirm.png",
         "bundle://myquenda_list_icon_wait_buyer_confirm_selected.png", "等待买家收货",
         "waittoconfirm_notification_QDNotificationCountView"},
        {"bundle://myquenda_list_icon_trade_finished.png", "bundle://myquenda_list_icon_trade_finished_selected.png",
         "三个月成功订单", "inthreemonth_notification_QDNotificationCountView"},
    }));
    split->setMasterTitle("交易管理");
    QDXNavigationSplitController::ControllerGenerators generators;
    // Here the type equals the row, 0 to 3, and is set by key after creation; a missing class
    // makes the generator answer nil.
    for (int64_t type = 0; type < 4; ++type) {
        generators.push_back(mainSplitGenerator([type] {
            auto list = screenNamed("QDXTradeListViewController");
            if (list) list->setValueForKey(Value(type), "tradeType");
            return list;
        }));
    }
    split->setControllerGenerators(generators);
    tradeNavigationSplitController_ = split;
    // The badges of the new side list ask the counts as they are now: the counts of an earlier
    // answer may be older than what a list under them has just posted (an order made since).
    askTradeCounts();
    return tradeNavigationSplitController_;
}

std::shared_ptr<QDStepNavigationController> QDXMainViewController::tradeStepNavigationController() {
    // The step stack wraps the split itself, so the trade module is a step stack around a split
    // whose details have step stacks of their own.
    if (!tradeStepNavigationController_) tradeStepNavigationController_ = mainStepsAround(tradeNavigationSplitController());
    return tradeStepNavigationController_;
}

std::shared_ptr<UIViewController> QDXMainViewController::traceViewController() {
    if (!traceViewController_) traceViewController_ = screenNamed("QDXAllTraceViewController");
    return traceViewController_;
}

std::shared_ptr<QDNavigationController> QDXMainViewController::traceNavigationController() {
    if (!traceNavigationController_) traceNavigationController_ = mainNavigationAround(traceViewController());
    return traceNavigationController_;
}

std::shared_ptr<UIViewController> QDXMainViewController::chirpyViewController() {
    if (!chirpyViewController_) chirpyViewController_ = screenNamed("QDChirpySplitViewController");
    return chirpyViewController_;
}

std::shared_ptr<QDNavigationController> QDXMainViewController::chirpyNavigationController() {
    if (!chirpyNavigationController_) chirpyNavigationController_ = mainNavigationAround(chirpyViewController());
    return chirpyNavigationController_;
}

std::shared_ptr<UIViewController> QDXMainViewController::historyViewController() {
    if (!historyViewController_) historyViewController_ = screenNamed("QDXBrowsingHistoryViewController");
    return historyViewController_;
}

std::shared_ptr<QDNavigationController> QDXMainViewController::historyNavigationController() {
    if (!historyNavigationController_) historyNavigationController_ = mainNavigationAround(historyViewController());
    return historyNavigationController_;
}

std::shared_ptr<UIViewController> QDXMainViewController::itemSearchSplitController() {
    if (!itemSearchSplitController_) itemSearchSplitController_ = QDItemSearchSplitViewController::init();
    return itemSearchSplitController_;
}

std::shared_ptr<QDNavigationController> QDXMainViewController::itemSearchNavigationController() {
    if (!itemSearchNavigationController_) itemSearchNavigationController_ = mainNavigationAround(itemSearchSplitController());
    return itemSearchNavigationController_;
}

std::shared_ptr<UIViewController> QDXMainViewController::shopSearchSplitController() {
    // Its initializer lays out the kind column beside the result list; the bare object shows nothing.
    if (!shopSearchSplitController_) shopSearchSplitController_ = screenNamed("QDShopListSplitViewController", "init");
    return shopSearchSplitController_;
}

std::shared_ptr<QDNavigationController> QDXMainViewController::shopSearchNavigationController() {
    if (!shopSearchNavigationController_) shopSearchNavigationController_ = mainNavigationAround(shopSearchSplitController());
    return shopSearchNavigationController_;
}

std::shared_ptr<QDXNavigationSplitController> QDXMainViewController::chargeNavigationSplitController() {
    if (chargeNavigationSplitController_) return chargeNavigationSplitController_;
    auto split = QDXNavigationSplitController::init();
    split->setMasterCellItems(mainSplitItems({
        {"bundle://icon_charge_mobile.png", "bundle://icon_charge_mobile_seleted.png", "话费充值", nullptr},
        {"bundle://icon_charge_QQ.png", "bundle://icon_charge_QQ_selected.png", "QQ充值", nullptr},
        {"bundle://icon_charge_game.png", "bundle://icon_charge_game_selected.png", "网游充值", nullptr},
    }));
    split->setMasterTitle("充值中心");
    QDXNavigationSplitController::ControllerGenerators generators;
    // Rows map to types in this order: row 0 to 1, row 1 to 3, row 2 to 2.
    for (int64_t type : {1, 3, 2}) {
        generators.push_back(mainSplitGenerator([type] {
            auto charge = screenNamed("QDXChargeViewController");
            if (charge) charge->setValueForKey(Value(type), "type");
            return charge;
        }));
    }
    split->setControllerGenerators(generators);
    return chargeNavigationSplitController_ = split;
}

std::shared_ptr<UIViewController> QDXMainViewController::aboutViewController() {
    if (!aboutViewController_) aboutViewController_ = QDXAboutViewController::init();
    return aboutViewController_;
}

std::shared_ptr<UIViewController> QDXMainViewController::feedbackViewController() {
    if (!feedbackViewController_) feedbackViewController_ = std::make_shared<QDXFeedbackViewController>();
    return feedbackViewController_;
}

// ---------------------------------------------------------------- guards

bool QDXMainViewController::paymentGuardHolds(const std::shared_ptr<NSBlock>& resume) {
    // Nothing is blocked when the guard class or its selector is absent, or when no payment is in
    // progress. Otherwise the guard shows its alert with resume, which the caller built to redo
    // the same action, and the method answers true so the caller stops.
    Class guard = NSClassFromString(kPaymentGuardClass);
    if (!guard || !respondsToClassSelector(guard, "isInCoinwelling")) return false;
    if (!performClassSelector(guard, "isInCoinwelling").boolValue()) return false;
    Value args[] = {Value(resume)};
    performClassSelector(guard, "showInCoinwellAlertBackup:", args);
    return true;
}

void QDXMainViewController::authorize(const char* selector, std::function<void()> then) {
    // Without the gate class nothing happens and then never runs. Otherwise then runs only when
    // the gate reports a login; a null then only asks for the login.
    Class gate = NSClassFromString(kAuthorizerClass);
    if (!gate) return;
    auto done = NSBlock::blockWithFunction([then = std::move(then)](bool loggedIn) {
        if (loggedIn && then) then();
    });
    Value args[] = {Value(done)};
    performClassSelector(gate, selector, args);
}

// ---------------------------------------------------------------- module switching

void QDXMainViewController::prepareFavoriteRow(int64_t row) {
    auto split = favNavigationSplitController();
    // Popping first makes the selected row's detail show, instead of a screen pushed over it
    // earlier.
    split->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
    split->selectMasterItemAtIndexPath(mainRow(row));
}

void QDXMainViewController::prepareTradeRow(int64_t row) {
    auto split = tradeNavigationSplitController();
    // Three levels go back to their roots: the split, the step stack around it, and, once the row
    // is selected, that row's own detail step stack.
    split->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
    tradeStepNavigationController()->popToRootViewControllerAnimated(false);
    split->selectMasterItemAtIndexPath(mainRow(row));
    if (auto steps = std::dynamic_pointer_cast<QDStepNavigationController>(split->detailControllerAtIndexPath(mainRow(row)))) {
        steps->popToRootViewControllerAnimated(false);
    }
}

void QDXMainViewController::gotoModulePageWithTypeAnimated(int64_t type, bool animated) {
    // Keeps this controller alive until the switch ends, whatever the pops release.
    auto keep = shared_from_this();
    // Portal and any unknown type end on home.
    int32_t index = kHomeIndex;
    switch (type) {
        case kModulePortal:
            portalNavigationController()->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
            break;
        case kModuleMyInfo:
            index = kMyInfoIndex;
            if (auto steps = myInfoStepNavigationController()) steps->popToRootViewControllerAnimated(false);
            break;
        case kModuleCart:
            index = kCartIndex;
            if (auto stack = cartNavigationController()) stack->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
            if (auto steps = cartStepNavigationController()) steps->popToRootViewControllerAnimated(false);
            break;
        case kModuleFavoriteItems:
        case kModuleFavoriteShops:
            index = kFavoriteIndex;
            // Favourite items give row 0 and favourite shops give row 1; this holds as long as the
            // two constants are consecutive in that order.
            prepareFavoriteRow(type - kModuleFavoriteItems);
            break;
        case kModuleTradesToPay:
        case kModuleTradesToSend:
        case kModuleTradesToConfirm:
        case kModuleTradesFinished:
            index = kTradeIndex;
            // kModuleTradesToPay gives row 0, and each following trade constant gives the next
            // row, matching the four side-list rows.
            prepareTradeRow(type - kModuleTradesToPay);
            break;
        case kModuleLogistics:
            index = kLogisticsIndex;
            if (auto stack = traceNavigationController()) stack->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
            break;
        case kModuleMessaging:
            index = kMessagingIndex;
            if (auto stack = chirpyNavigationController()) stack->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
            break;
        case kModuleHistory:
            index = kHistoryIndex;
            if (auto stack = historyNavigationController()) stack->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
            break;
        case kModulePhoneCharge:
        case kModuleQQCharge:
        case kModuleGameCharge:
            // Charges select no toolbar item here; showChargeControllerWithChargeType pushes the
            // charge split onto the portal instead.
            showChargeControllerWithChargeType(type);
            return;
        default:
            break;
    }
    // Every module switch ends in the common selection path, so the payment guard and
    // authorization apply here just as they do for a tap.
    selectMainToobarItemAnimated(qdToolbarItems()[size_t(index)], animated);
}

int32_t QDXMainViewController::indexOfToolbarItem(const std::shared_ptr<QDToolbarItem>& item) {
    const auto& items = qdToolbarItems();
    // Items are compared by pointer; an item not in the vector gives -1.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == item) return int32_t(i);
    }
    return -1;
}

std::shared_ptr<UIViewController> QDXMainViewController::moduleControllerForIndex(int32_t index) {
    // Indexes without a case answer nil. Home and history never get here, because
    // selectMainToobarItemAnimated handles them earlier.
    switch (index) {
        case kMyInfoIndex: return myInfoStepNavigationController();
        case kCartIndex: return cartNavigationController();
        case kFavoriteIndex: return favNavigationSplitController();
        case kTradeIndex: return tradeStepNavigationController();
        case kLogisticsIndex: return traceNavigationController();
        case kMessagingIndex: return chirpyNavigationController();
        default: return nullptr;
    }
}

void QDXMainViewController::updateSearchBarStatus() {
    searchBar()->setSearchBarStatus(searchBar()->searchedString().empty() ? QDXSearchBar::kNormalStatus
                                                                          : QDXSearchBar::kSearchedStatus);
}

void QDXMainViewController::recordToolbarClick(int32_t index) {
    auto name = controlNameForToolbarIndex(index);
    if (!name.empty()) QDXPage::ctrlClickedOnPage(name, Value(shared_from_this()));
}

void QDXMainViewController::selectMainToobarItemAnimated(const std::shared_ptr<QDToolbarItem>& item, bool animated) {
    auto weak = weakSelf<QDXMainViewController>();
    // The resume block redoes this same selection once the payment guard lets go, and it holds
    // this controller weakly.
    auto resume = NSBlock::blockWithFunction([weak, item, animated] {
        if (auto self = weak.lock()) self->selectMainToobarItemAnimated(item, animated);
    });
    if (paymentGuardHolds(resume)) return;

    const int32_t index = indexOfToolbarItem(item);
    // Overlays and the keyboard are closed before any switch.
    showMaskView(false);
    closeKeyboard();
    auto toolbar = toolbarController();
    const QDTransitionStyle style = animated ? QDTransitionStyleSlideDown : QDTransitionStyleNone;
    // History needs no authorization and switches at once.
    if (index == kHistoryIndex) {
        markToolbarIndex(index);
        toolbar->setContentViewControllerWithTransitionStyle(historyNavigationController(), style);
        updateSearchBarStatus();
        recordToolbarClick(index);
        return;
    }
    if (index == kHomeIndex) {
        markToolbarIndex(index);
        // An embedded panel is dismissed first. The portal is set as content only when the
        // dismissal completes, with no transition.
        if (toolbar->embedModalViewController()) {
            toolbar->dismissEmbedModalViewControllerAnimatedCompletion(animated, [weak] {
                auto self = weak.lock();
                if (!self) return;
                self->toolbarController()->setContentViewControllerWithTransitionStyle(
                    self->portalNavigationController(), QDTransitionStyleNone);
            });
        } else {
            showPortalAnimated(animated);
        }
        updateSearchBarStatus();
        recordToolbarClick(index);
        return;
    }
    // Every other item waits for a login; without one, or without the gate class, nothing changes.
    authorize("authorizeWithCompletion:", [weak, index, animated] {
        if (auto self = weak.lock()) self->finishSelection(index, animated);
    });
}

void QDXMainViewController::markToolbarIndex(int32_t index) {
    auto toolbar = toolbarController();
    const auto& items = qdToolbarItems();
    // The range check keeps -1 or any index past the items from being read; the toolbar view still
    // receives the index.
    if (index >= 0 && size_t(index) < items.size()) toolbar->setSelectedItem(items[size_t(index)]);
    if (toolbar->toolbar()) toolbar->toolbar()->selectItemViewWithIndex(index);
}

void QDXMainViewController::finishSelection(int32_t index, bool animated) {
    auto toolbar = toolbarController();
    markToolbarIndex(index);
    toolbar->setContentViewControllerWithTransitionStyle(moduleControllerForIndex(index),
                                                         animated ? QDTransitionStyleSlideDown : QDTransitionStyleNone);
    // Searched status applies only while a search string exists and the results item is not the
    // one selected.
    const bool searched = !searchBar()->searchedString().empty() && index != kSearchResultIndex;
    searchBar()->setSearchBarStatus(searched ? QDXSearchBar::kSearchedStatus : QDXSearchBar::kNormalStatus);
    recordToolbarClick(index);
}

void QDXMainViewController::showPortalAnimated(bool animated) {
    auto toolbar = toolbarController();
    auto portal = portalNavigationController();
    // Home tapped while the portal already shows: a stack with pushed screens first pops to its
    // root, so [root, item] becomes [root]. At the root, the portal resets itself.
    if (toolbar->contentViewController() == portal) {
        if (portal->viewControllers().size() < 2) {
            portalViewController()->resetPortalAnimated(animated);
        } else {
            portal->popToRootViewController();
        }
        return;
    }
    QDTransitionStyle style = animated ? QDTransitionStyleSlideDown : QDTransitionStyleNone;
    // The first content fades in; later switches slide down.
    if (!toolbar->contentViewController()) style = animated ? QDTransitionStyleFade : QDTransitionStyleNone;
    toolbar->setContentViewControllerWithTransitionStyle(portal, style);
}

void QDXMainViewController::pushOntoPortal(const std::shared_ptr<UIViewController>& controller,
                                           QDTransitionStyle style) {
    if (controller) portalNavigationController()->pushViewControllerWithTransitionStyle(controller, style);
}

void QDXMainViewController::showChargeControllerWithChargeTypeAnimated(int64_t type, bool animated) {
    // Types outside the charge range do nothing. The row is counted from the phone charge, so the
    // three types give rows 0, 1 and 2 in the order of the charge side list.
    if (type < kModulePhoneCharge || type > kModuleGameCharge) return;
    const int64_t row = type - kModulePhoneCharge;
    auto weak = weakSelf<QDXMainViewController>();
    authorize("authorizeBySessionWithCompletion:", [weak, row, animated] {
        auto self = weak.lock();
        if (!self) return;
        // The portal is brought home first, then the row is selected, then the charge split is
        // pushed onto the portal stack.
        self->gotoModulePageWithTypeAnimated(kModulePortal, false);
        auto split = self->chargeNavigationSplitController();
        split->selectMasterItemAtIndexPath(mainRow(row));
        self->pushOntoPortal(split, animated ? QDTransitionStyleFade : QDTransitionStyleNone);
    });
}

// About needs no login.
void QDXMainViewController::showAboutInfo() { pushOntoPortal(aboutViewController(), QDTransitionStyleFade); }

void QDXMainViewController::showFeedback() {
    // The click is counted before the login check, whatever its outcome.
    QDXPage::ctrlClickedOnPage("Page_Home_Button-Feedback", Value(kPageName));
    auto weak = weakSelf<QDXMainViewController>();
    authorize("authorizeBySessionWithCompletion:", [weak] {
        if (auto self = weak.lock()) self->pushOntoPortal(self->feedbackViewController(), QDTransitionStyleFade);
    });
}

void QDXMainViewController::chatWithUserNick(const std::string& nick) {
    gotoModulePageWithType(kModuleMessaging);
    // A helper from an earlier chat loses this controller as its delegate before it is dropped.
    if (chatHelper_) chatHelper_->setValueForKey(Value(), "delegate");
    chatHelper_.reset();
    Class helperClass = NSClassFromString("QDHolloChatHelper");
    if (!helperClass) return;
    // The parent view controller is passed as an empty value.
    Value args[] = {Value(nick), Value()};
    chatHelper_ = performClassSelector(helperClass, "chatHelperWithTargetQuendaUserNickName:parentViewController:", args)
                      .objectAs<NSObject>();
    if (!chatHelper_) return;
    // The helper stays in chatHelper_ after startChat, until the next chat replaces it.
    chatHelper_->setValueForKey(Value(shared_from_this()), "delegate");
    chatHelper_->performSelector("startChat");
}

void QDXMainViewController::openChatViewWithTargetUserId(const std::string& userId) {
    Value args[] = {Value(userId)};
    auto chat = screenNamed("QDXChirpyChatViewController", "initWithTargetHolloId:", {args[0]});
    if (!chat) return;
    auto weak = weakSelf<QDXMainViewController>();
    // The chat screen is made now but handed to the messaging screen as its detail only after
    // kChatPresentDelay. The timer holds this controller weakly, and if the messaging screen
    // cannot be made, the chat is dropped.
    NSTimer::scheduledTimerWithTimeInterval(kChatPresentDelay, false, [weak, chat](const std::shared_ptr<NSTimer>&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto tab = self->chirpyViewController()) {
            Value detail[] = {Value(chat)};
            tab->performSelector("setDetailViewController:", detail);
        }
    });
}

// ---------------------------------------------------------------- search overlays

CGRect QDXMainViewController::searchBarFrameInView() {
    auto bar = searchBar();
    // Gives the search bar's rect in this view's coordinates; before the view loads, the rect is
    // converted against nil.
    return bar->convertRectToView(bar->bounds(), isViewLoaded() ? view().get() : nullptr);
}

std::shared_ptr<UIButton> QDXMainViewController::maskButton() {
    const CGRect bar = searchBarFrameInView();
    const CGRect bounds = isViewLoaded() ? view()->bounds() : CGRectZero;
    if (!maskButton_) {
        maskButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        maskButton_->setBackgroundColor(UIColor::clearColor());
        maskButton_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        maskButton_->addTargetActionForControlEvents(this, "maskCoverButtonClicked:", UIControlEventTouchUpInside);
        const double voz = CGRectGetMaxY(bar) + 1;
        // The first frame starts one point below the search bar. For example, a bar whose bottom
        // is at 44, in a view 768 high, gives y 45 and height 724.
        maskButton_->setFrame(CGRectMake(0, voz, bounds.size.width, bounds.size.height - CGRectGetMaxY(bar)));
    } else {
        const double voz = maskButton_->frame().origin.y;
        // Later calls keep the y and refit only the width and height to the view: y 45 in a view
        // 768 high gives height 723.
        maskButton_->setFrame(CGRectMake(0, voz, bounds.size.width, bounds.size.height - voz));
    }
    return maskButton_;
}

std::shared_ptr<QDXSearchSuggestViewController> QDXMainViewController::searchSuggestController() {
    if (!searchSuggestController_) {
        searchSuggestController_ = std::make_shared<QDXSearchSuggestViewController>(UITableViewStylePlain);
        // A flexible left margin keeps the overlay's distance from the right edge when the width
        // changes.
        searchSuggestController_->view()->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        searchSuggestController_->setSearchDelegate(weakSelf<QDXMainViewController>());
        // Added as a model delegate so suggestion results arrive in modelDidFinishLoad; the
        // destructor removes it.
        searchSuggestController_->searchSuggestModel()->addDelegate(selfAsModelDelegate());
    }
    const CGRect bar = searchBarFrameInView();
    auto overlay = searchSuggestController_->view();
    // Refit on each access: 2 points left of the bar and 4 points wider. A bar at x 700 and 298
    // wide gives x 698 and width 302; the height is kept.
    overlay->setFrame(CGRectMake(bar.origin.x - 2, 0, bar.size.width + 4, overlay->frame().size.height));
    return searchSuggestController_;
}

std::shared_ptr<QDXHotSearchAndHistoryViewController> QDXMainViewController::hotSearchAndHistoryController() {
    if (!hotSearchAndHistoryController_) {
        hotSearchAndHistoryController_ = std::make_shared<QDXHotSearchAndHistoryViewController>(UITableViewStylePlain);
        hotSearchAndHistoryController_->view()->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        hotSearchAndHistoryController_->setSearchDelegate(weakSelf<QDXMainViewController>());
    }
    const CGRect bar = searchBarFrameInView();
    auto overlay = hotSearchAndHistoryController_->view();
    overlay->setFrame(CGRectMake(bar.origin.x - 2, 0, bar.size.width + 4, overlay->frame().size.height));
    return hotSearchAndHistoryController_;
}

std::shared_ptr<QDSearchTypeSwitchView> QDXMainViewController::searchTypeSwitchView() {
    if (!searchTypeSwitchView_) {
        searchTypeSwitchView_ = std::make_shared<QDSearchTypeSwitchView>(CGRectZero);
        searchTypeSwitchView_->setDelegate(weakSelf<QDXMainViewController>());
        searchTypeSwitchView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    }
    const CGRect bar = searchBarFrameInView();
    const CGSize size = searchTypeSwitchView_->frame().size;
    searchTypeSwitchView_->setFrame(CGRectMake(bar.origin.x, 0, size.width, size.height));
    // The switch view is refreshed to the bar's current search type on each access.
    searchTypeSwitchView_->setCurrentSearchType(searchBar()->searchType());
    return searchTypeSwitchView_;
}

std::shared_ptr<QDXUserGuideViewController> QDXMainViewController::userGuideController() {
    if (!userGuideController_) userGuideController_ = std::make_shared<QDXUserGuideViewController>();
    // Refit to this view on every access while the view is loaded.
    if (isViewLoaded()) userGuideController_->view()->setFrame(view()->bounds());
    return userGuideController_;
}

std::shared_ptr<ModelDelegate> QDXMainViewController::selfAsModelDelegate() {
    auto self = weakSelf<QDXMainViewController>().lock();
    // An aliasing shared_ptr: it shares this controller's ownership but points at its
    // ModelDelegate part. An unowned controller yields an empty pointer.
    return std::shared_ptr<ModelDelegate>(self, static_cast<ModelDelegate*>(self.get()));
}

void QDXMainViewController::removeMaskSubviews() {
    if (!maskButton_) return;
    // Taken as a copy first, since each removal changes the button's subviews.
    auto subviews = maskButton_->subviews();
    for (const auto& subview : subviews) subview->removeFromSuperview();
}

void QDXMainViewController::showMaskView(bool show) {
    if (!show) {
        // Hiding a mask that was never made does nothing; showing needs the view to be loaded.
        if (!maskButton_) return;
        removeMaskSubviews();
        maskButton_->removeFromSuperview();
        return;
    }
    if (!isViewLoaded()) return;
    view()->addSubview(maskButton());
}

void QDXMainViewController::fadeOverlay(const std::shared_ptr<UIViewController>& overlay,
                                        const std::shared_ptr<UIView>& faded, bool show) {
    if (show) {
        // The overlay view goes onto the mask before the mask goes into this view. The overlay is
        // not a child controller, so its appearance calls are made here by hand around the fade of
        // faded.
        maskButton()->addSubview(overlay->view());
        overlay->viewWillAppear(true);
        UIView::animateWithDurationAnimationsCompletion(
            kOverlayFadeDuration, [faded] { faded->setAlpha(1); },
            [overlay](bool) { overlay->viewDidAppear(true); });
        showMaskView(true);
    } else {
        overlay->viewWillDisappear(true);
        UIView::animateWithDurationAnimationsCompletion(
            kOverlayFadeDuration, [faded] { faded->setAlpha(0); },
            [overlay](bool) { overlay->viewDidDisappear(true); });
        showMaskView(false);
    }
}

void QDXMainViewController::showSuggestView(bool show) {
    // Showing suggestions hides the history first, so one overlay shows at a time.
    if (show) showHistoryView(false);
    auto suggest = searchSuggestController();
    // The suggestion fade works on the table view; the history fade works on the whole overlay
    // view.
    fadeOverlay(suggest, suggest->tableView(), show);
}

void QDXMainViewController::showHistoryView(bool show) {
    auto history = hotSearchAndHistoryController();
    fadeOverlay(history, history->view(), show);
}

void QDXMainViewController::maskCoverButtonClicked(const std::shared_ptr<NSObject>&) {
    showMaskView(false);
    closeKeyboard();
}

void QDXMainViewController::closeKeyboard() {
    // Does not create the search bar just to close its keyboard.
    if (searchBar_ && searchBar_->searchField()) searchBar_->searchField()->resignFirstResponder();
}

bool QDXMainViewController::searchFieldIsFirstResponder() {
    return searchBar_ && searchBar_->searchField() && searchBar_->searchField()->isFirstResponder();
}

void QDXMainViewController::showUserGuideControllerWithType(int64_t type) {
    // Shown only where canShowUserGuideForType allows it and only with the view loaded; the guide
    // then covers the whole view as a child controller.
    if (!QDXUserGuideViewController::canShowUserGuideForType(int(type))) return;
    auto controller = userGuideController();
    if (!isViewLoaded()) return;
    controller->setType(int(type));
    addChildViewController(controller);
    controller->view()->setFrame(view()->bounds());
    view()->addSubview(controller->view());
    QDXUserGuideViewController::didShowType(int(type));
}

// ---------------------------------------------------------------- searching

void QDXMainViewController::gotoSearchForType(const std::string& keyword, int type) {
    // Keeps this controller alive through the switch.
    auto keep = shared_from_this();
    auto toolbar = toolbarController();
    // An embedded panel is dismissed before the results show.
    if (toolbar->embedModalViewController()) toolbar->dismissEmbedModalViewControllerAnimated(true);
    // The keyword enters the search history before anything else.
    QDSearchHistory::addHistoryOfForType(keyword, type);

    auto previous = toolbar->contentViewController();
    std::shared_ptr<QDNavigationController> stack;
    std::shared_ptr<UIViewController> split;
    if (type == QDXSearchBar::kShopSearchType) {
        QDXPage::ctrlClickedOnPage(kShopSearchClick, Value(keep));
        stack = shopSearchNavigationController();
        split = shopSearchSplitController();
        // Compared through the stored keyword's description. Only a new keyword pops the stack and
        // sets the keyword, so repeating a search leaves the results stack where the user left it.
        if (split && split->valueForKey("keyword").description() != keyword) {
            if (stack) stack->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
            split->setValueForKey(Value(keyword), "keyword");
        }
    } else {
        QDXPage::ctrlClickedOnPage(kItemSearchClick, Value(keep));
        stack = itemSearchNavigationController();
        auto items = std::dynamic_pointer_cast<QDItemSearchSplitViewController>(itemSearchSplitController());
        split = items;
        // The same rule applies to items, using the optional keyword; positive search is set every
        // time.
        if (items->keyword() != std::optional<std::string>(keyword)) {
            stack->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
            items->setKeyword(keyword);
        }
        items->setPositiveSearch(true);
    }
    // Leaving the search at its root returns to what showed before it.
    if (split) {
        // previous is what showed before, for example the cart stack. When nothing showed, or it
        // was this same search stack, the portal stack becomes the way back.
        auto back = (!previous || previous == stack) ? std::shared_ptr<UIViewController>(portalNavigationController())
                                                     : previous;
        split->setValueForKey(Value(back), "preContentViewController");
    }
    // Selected on the toolbar directly, not through selectMainToobarItemAnimated, so neither the
    // guard nor the login applies to results.
    toolbar->selectItemWithIndexAnimated(kSearchResultIndex, true);
    toolbar->setContentViewControllerWithTransitionStyle(stack, QDTransitionStyleNone);
    searchBar()->setSearchType(type);
    if (searchBar()->searchField()) searchBar()->searchField()->setText(keyword);
    closeKeyboard();
    if (maskButton_) maskButton_->removeFromSuperview();
    // Guide type 0 is asked for after every search, and canShowUserGuideForType decides whether it
    // shows.
    showUserGuideControllerWithType(0);
}

void QDXMainViewController::didSelectSuggest(const std::string& keyword) {
    gotoSearchForType(keyword, QDXSearchBar::kItemSearchType);
    closeKeyboard();
    showSuggestView(false);
}

// ---------------------------------------------------------------- search bar's delegate

bool QDXMainViewController::searchBarShouldBeginEditing(QDXSearchBar*) {
    // Answering false blocks editing while a payment holds; the resume block focuses the field
    // again afterwards.
    auto weak = weakSelf<QDXMainViewController>();
    auto resume = NSBlock::blockWithFunction([weak] {
        auto self = weak.lock();
        if (self && self->searchBar()->searchField()) self->searchBar()->searchField()->becomeFirstResponder();
    });
    return !paymentGuardHolds(resume);
}

void QDXMainViewController::searchBarTextDidBeginEditing(QDXSearchBar* bar) {
    // The overlay shown at focus depends on the state. Empty text gives the history, and shop
    // search gives a bare mask. Items with loaded suggestions show those suggestions; anything
    // else gets a bare mask.
    if (bar->searchedString().empty()) {
        showHistoryView(true);
    } else if (bar->searchType() == QDXSearchBar::kShopSearchType) {
        removeMaskSubviews();
        showMaskView(true);
    } else if (!searchSuggestController()->searchSuggestModel()->keywordResult().empty()) {
        showSuggestView(true);
    } else {
        showMaskView(true);
    }
}

void QDXMainViewController::searchBarTextDidChange(QDXSearchBar* bar, const std::string& text) {
    // When the field is emptied, the suggestions go and the history returns.
    if (text.empty()) {
        showSuggestView(false);
        showHistoryView(true);
        return;
    }
    // Shop search has no suggestions, only the mask.
    if (bar->searchType() == QDXSearchBar::kShopSearchType) {
        showHistoryView(false);
        removeMaskSubviews();
        showMaskView(true);
        return;
    }
    // The first letter takes the history away; the suggestions show once they are loaded.
    showHistoryView(false);
    auto suggest = searchSuggestController();
    // Suggestions already loaded for this text show at once. Otherwise the new keyword is set, and
    // the answer comes through modelDidFinishLoad.
    if (suggest->keyword() == text && suggest->searchSuggestModel()->isLoaded()) {
        showSuggestView(true);
    } else {
        suggest->setKeyword(text);
    }
}

void QDXMainViewController::searchBarTextDidEndEditing(QDXSearchBar* bar) {
    showHistoryView(false);
    showSuggestView(false);
    showMaskView(false);
    // Searched status applies only with a string and with results not selected, as in
    // finishSelection.
    const bool searched = !bar->searchedString().empty() &&
                          indexOfToolbarItem(toolbarController()->selectedItem()) != kSearchResultIndex;
    bar->setSearchBarStatus(searched ? QDXSearchBar::kSearchedStatus : QDXSearchBar::kNormalStatus);
}

void QDXMainViewController::searchBarSearchButtonClicked(QDXSearchBar* bar) {
    // The stack goes to its root on every press of the search button, even for the same keyword,
    // unlike gotoSearchForType's own pop. An empty string pops the stack and searches nothing.
    auto stack = bar->searchType() == QDXSearchBar::kShopSearchType ? shopSearchNavigationController()
                                                                      : itemSearchNavigationController();
    if (stack) stack->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
    const std::string keyword = bar->searchedString();
    if (!keyword.empty()) gotoSearchForType(keyword, bar->searchType());
}

void QDXMainViewController::searchTypeButtonClicked(QDXSearchBar* bar) {
    auto weak = weakSelf<QDXMainViewController>();
    auto resume = NSBlock::blockWithFunction([weak] {
        // The resume block repeats the tap with the current search bar.
        if (auto self = weak.lock()) self->searchTypeButtonClicked(self->searchBar().get());
    });
    if (paymentGuardHolds(resume)) return;
    removeMaskSubviews();
    // The type switch view sits alone on the cleared mask.
    maskButton()->addSubview(searchTypeSwitchView());
    showMaskView(true);
}

void QDXMainViewController::searchBarDidSelect(QDXSearchBar* bar) {
    gotoSearchForType(bar->searchedString(), bar->searchType());
    bar->setSearchBarStatus(QDXSearchBar::kNormalStatus);
}

void QDXMainViewController::searchTypeChanged(QDSearchTypeSwitchView* switchView) {
    auto bar = searchBar();
    // The same type does nothing. A new type hides the mask, and without focus it stays hidden.
    // With focus, the mask returns: with the history for empty text, with suggestions for items,
    // and with nothing more for shops.
    if (switchView->currentSearchType() == bar->searchType()) return;
    bar->setSearchType(switchView->currentSearchType());
    showMaskView(false);
    if (!searchFieldIsFirstResponder()) return;
    removeMaskSubviews();
    showMaskView(true);
    if (bar->searchedString().empty()) {
        showHistoryView(true);
    } else if (bar->searchType() == QDXSearchBar::kItemSearchType) {
        showSuggestView(true);
    }
}

void QDXMainViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // Only the suggestion model counts, and only while the field has focus.
    if (!searchSuggestController_ || model != searchSuggestController_->searchSuggestModel()) return;
    if (!searchFieldIsFirstResponder()) return;
    // An answer for a keyword the field no longer holds (emptied, or typed on) shows nothing.
    if (searchBar()->searchedString() != searchSuggestController_->keyword()) return;
    auto items = std::dynamic_pointer_cast<QDItemSearchSplitViewController>(itemSearchSplitController_);
    const bool sameSearch = items && items->keyword() == std::optional<std::string>(searchSuggestController_->keyword());
    // No suggestions, or item results already showing this keyword, give a bare mask. For example,
    // after searching "shoes", suggestions for "shoes" are not shown again.
    if (searchSuggestController_->searchSuggestModel()->keywordResult().empty() || sameSearch) {
        removeMaskSubviews();
        showMaskView(true);
    } else {
        showSuggestView(true);
    }
}

void QDXMainViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                      const std::shared_ptr<NSError>&) {
    if (!searchSuggestController_ || model != searchSuggestController_->searchSuggestModel()) return;
    if (!searchFieldIsFirstResponder()) return;
    // A failed suggestion load leaves a bare mask.
    removeMaskSubviews();
    showMaskView(true);
}

// ---------------------------------------------------------------- toolbar delegate

bool QDXMainViewController::toolbarControllerShouldSelectItem(QDToolbarController* controller,
                                                              const std::shared_ptr<QDToolbarItem>& item) {
    const int32_t index = indexOfToolbarItem(item);
    // Home, and a tap on an item not yet selected, pass untouched. Tapping the selected item again
    // pops its module to the root with a right slide. The answer is always true.
    if (index == kHomeIndex || !controller || controller->selectedItem() != item) return true;
    auto content = controller->contentViewController();
    if (index == kTradeIndex) {
        if (auto steps = std::dynamic_pointer_cast<QDStepNavigationController>(content)) {
            // The trade module is a step stack whose root is the split, so the split is popped
            // instead.
            if (auto split = std::dynamic_pointer_cast<QDNavigationController>(steps->rootViewController())) {
                split->popToRootViewControllerWithTransitionStyle(QDTransitionStyleSlideRight);
            }
        }
    } else if (auto stack = std::dynamic_pointer_cast<QDNavigationController>(content)) {
        stack->popToRootViewControllerWithTransitionStyle(QDTransitionStyleSlideRight);
    }
    return true;
}

void QDXMainViewController::toolbarControllerDidSelectItem(QDToolbarController* controller,
                                                           const std::shared_ptr<QDToolbarItem>& item) {
    // Only taps from this controller's own toolbar are handled, and a tap switches without
    // animation.
    if (controller != toolbarController_.get()) return;
    selectMainToobarItemAnimated(item, false);
}

// ---------------------------------------------------------------- controller

void QDXMainViewController::loadView() {
    auto view = std::make_shared<UIView>(UIScreen::mainScreen()->applicationFrame());
    // The background comes from the global style sheet only when it is a DefaultStyleSheet.
    if (auto sheet = std::dynamic_pointer_cast<DefaultStyleSheet>(StyleSheet::globalStyleSheet())) {
        view->setBackgroundColor(sheet->backgroundColor());
    }
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(view);
    auto toolbar = toolbarController();
    // The toolbar controller is a child that fills this view, and all module content shows inside
    // it.
    addChildViewController(toolbar);
    toolbar->view()->setFrame(view->bounds());
    toolbar->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view->addSubview(toolbar->view());
    if (toolbar->toolbar()) toolbar->toolbar()->setBackgroundImage(UIImage::imageNamed(kToolbarBackgroundImage));
}

void QDXMainViewController::viewDidUnload() {
    // Only views and screens that are made again on demand are dropped; the module stacks are
    // kept.
    QDContainerViewController::viewDidUnload();
    searchTypeSwitchView_.reset();
    maskButton_.reset();
    feedbackViewController_.reset();
    userGuideController_.reset();
}

void QDXMainViewController::viewWillAppear(bool animated) {
    QDContainerViewController::viewWillAppear(animated);
    // Appearance is forwarded to the toolbar by hand, as in each of the three calls below.
    toolbarController()->viewWillAppear(animated);
}

void QDXMainViewController::viewDidAppear(bool animated) {
    QDContainerViewController::viewDidAppear(animated);
    toolbarController()->viewDidAppear(animated);
}

void QDXMainViewController::viewWillDisappear(bool animated) {
    QDContainerViewController::viewWillDisappear(animated);
    toolbarController()->viewWillDisappear(animated);
}

void QDXMainViewController::viewDidDisappear(bool animated) {
    QDContainerViewController::viewDidDisappear(animated);
    toolbarController()->viewDidDisappear(animated);
}

bool QDXMainViewController::shouldAutorotate() const { return true; }

bool QDXMainViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    // Rotation needs the toolbar and every follower except the user guide to agree; a toolbar yes
    // and a suggestions no give no. With no toolbar controller, the toolbar counts as yes.
    bool answer = !toolbarController_ || toolbarController_->shouldAutorotateToInterfaceOrientation(orientation);
    for (const auto& other : rotationFollowers(false)) {
        if (other != userGuideController_) answer = answer && other->shouldAutorotateToInterfaceOrientation(orientation);
    }
    return answer;
}

std::vector<std::shared_ptr<UIViewController>> QDXMainViewController::rotationFollowers(bool withSearchStacks) const {
    std::vector<std::shared_ptr<UIViewController>> followers;
    // The portal follows rotation only while it is not the toolbar's content.
    if (portalNavigationController_ &&
        (!toolbarController_ || toolbarController_->contentViewController() != portalNavigationController_)) {
        followers.push_back(portalNavigationController_);
    }
    if (searchSuggestController_) followers.push_back(searchSuggestController_);
    if (hotSearchAndHistoryController_) followers.push_back(hotSearchAndHistoryController_);
    if (userGuideController_) followers.push_back(userGuideController_);
    // The search stacks are added only for the animated step.
    if (withSearchStacks) {
        if (itemSearchNavigationController_) followers.push_back(itemSearchNavigationController_);
        if (shopSearchNavigationController_) followers.push_back(shopSearchNavigationController_);
    }
    return followers;
}

void QDXMainViewController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                     double duration) {
    QDContainerViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    toolbarController()->willRotateToInterfaceOrientationDuration(orientation, duration);
    for (const auto& other : rotationFollowers(false)) other->willRotateToInterfaceOrientationDuration(orientation, duration);
}

void QDXMainViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    QDContainerViewController::didRotateFromInterfaceOrientation(fromOrientation);
    toolbarController()->didRotateFromInterfaceOrientation(fromOrientation);
    for (const auto& other : rotationFollowers(false)) other->didRotateFromInterfaceOrientation(fromOrientation);
}

void QDXMainViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                              double duration) {
    QDContainerViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    toolbarController()->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    for (const auto& other : rotationFollowers(true)) {
        other->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    }
}

// ---------------------------------------------------------------- account changes and badges

void QDXMainViewController::refreshMyQuendaWhenActive(const std::shared_ptr<NSNotification>&) {
    // Does nothing for a logged-out user. The native cart reloads through its class; an H5 cart is
    // not asked.
    if (!QDSession::sharedSession()->isLoggedIn()) return;
    if (!QDPrefsHelper::isCartH5Enabled()) {
        if (Class cart = NSClassFromString("QDXCartViewController")) performClassSelector(cart, "reloadWhenActive");
    }
    askTradeCounts();
}

void QDXMainViewController::askTradeCounts() {
    if (!QDSession::sharedSession()->isLoggedIn()) return;
    // The earlier model loses its target first, so a late answer cannot call
    // tradListInfoLoadFinished; a new model is made for each ask.
    if (userInfoModel_) userInfoModel_->setActionDelegate(nullptr);
    userInfoModel_ = std::make_shared<QDKAPIUserInfoModel>();
    userInfoModel_->setActionDelegate(shared_from_this());
    userInfoModel_->setActionFinishedSelector("tradListInfoLoadFinished:");
    userInfoModel_->loadMore(URLRequestCachePolicyDefault, false);
}

void QDXMainViewController::refreshNotificationViews() {
    if (!userInfoModel_) return;
    // Each count goes to the notification name of its side-list row in the trade split; the counts
    // are narrowed to int32_t.
    const std::pair<uint32_t, const char*> counts[] = {
        {userInfoModel_->hasPaid(), "waittosend_notification_QDNotificationCountView"},
        {userInfoModel_->successBiz(), "inthreemonth_notification_QDNotificationCountView"},
        {userInfoModel_->toConfirmBiz(), "waittoconfirm_notification_QDNotificationCountView"},
        {userInfoModel_->toPayBiz(), "waittobuy_notification_QDNotificationCountView"},
    };
    auto center = NSNotificationCenter::defaultCenter();
    for (const auto& [count, name] : counts) {
        center->postNotificationNameObjectUserInfo(
            name, Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(int32_t(count), 0, false));
    }
}

void QDXMainViewController::tradListInfoLoadFinished(const std::shared_ptr<NSObject>&) { refreshNotificationViews(); }

void QDXMainViewController::resetNotificationViewsInfo() {
    // Detached before release, as in askTradeCounts.
    if (userInfoModel_) userInfoModel_->setActionDelegate(nullptr);
    userInfoModel_.reset();
}

void QDXMainViewController::resetMyQuenda() {
    // Drops every module built for the user, and each getter builds it again on next access. The
    // portal, search, about and feedback screens are kept.
    myInfoViewController_.reset();
    myInfoStepNavigationController_.reset();
    cartViewController_.reset();
    cartH5ViewController_.reset();
    cartStepNavigationController_.reset();
    cartNavigationController_.reset();
    chargeNavigationSplitController_.reset();
    favNavigationSplitController_.reset();
    tradeNavigationSplitController_.reset();
    tradeStepNavigationController_.reset();
    traceViewController_.reset();
    traceNavigationController_.reset();
    chirpyViewController_.reset();
    chirpyNavigationController_.reset();
    historyViewController_.reset();
    historyNavigationController_.reset();
}

void QDXMainViewController::returnPortalToRoot() {
    portalNavigationController()->popToRootViewControllerWithTransitionStyle(QDTransitionStyleNone);
    // The portal's own content too: an item page opened from home sits on the home stack
    // inside the portal, with the previous user's favourite, and an order form opened under
    // a category stays on that category's kept stack while another category shows.
    if (auto portal = portalViewController()) {
        portal->resetPortalAnimated(false);
        portal->releaseCachedCategories();
    }
}

void QDXMainViewController::closeUserDataScreens() {
    std::set<UIViewController*> seen;
    // Starting from this controller reaches whatever it holds through stacks, children and
    // presented screens. The other roots are stacks that may not be held there at the time. Null
    // roots are skipped, and the shared seen set visits each screen once across all roots.
    const std::shared_ptr<UIViewController> stacks[] = {self<UIViewController>(), portalNavigationController_,
                                                        itemSearchNavigationController_, shopSearchNavigationController_,
                                                        aboutNavigationController_, tripTradeController_};
    for (const auto& stack : stacks) mainCloseUserDataScreensIn(stack, seen);
}

void QDXMainViewController::forgetTheUsersScreens() {
    returnPortalToRoot();
    closeUserDataScreens();
    if (searchBar_) {
        // The search bar forgets the last search.
        searchBar_->setSearchBarStatus(QDXSearchBar::kNormalStatus);
        if (auto field = searchBar_->searchField()) field->setText("");
    }
}

void QDXMainViewController::forgetTheUsersScreensAndAccounts() {
    forgetTheUsersScreens();
    // Shared accounts are logged out through the registry class when that class exists.
    if (Class registry = NSClassFromString(kSharingRegistryClass)) performClassSelector(registry, "logoutOfAll");
}

void QDXMainViewController::didQuendaLogin(const std::shared_ptr<NSNotification>& notification) {
    // The same user back after a lapse finds his counts again, as at a first login.
    const bool afterLapse = !userShown_;
    userShown_ = true;
    auto avatar = myAvatarButton();
    avatar->setImageForState(mainToolbarImage(kAvatarPlaceholderURL), UIControlStateNormal);
    avatar->setNickName(VOX::userNick());
    Value info = notification ? notification->userInfo() : Value();
    // Each nick is read only when it is a string; otherwise it counts as empty.
    const std::string oldNick = info.objectForKey("oldUserNick").isString() ? info.objectForKey("oldUserNick").stringValue() : "";
    const std::string newNick = info.objectForKey("userNick").isString() ? info.objectForKey("userNick").stringValue() : "";
    // First login (no old nick) or the same user back after a lapse refreshes the counts. Another
    // user gets a full reset. The same nick while the user is shown only updates the avatar. For
    // example, old "a" and new "b" resets, while old "a" and new "a" with the user shown does
    // nothing more.
    if (oldNick.empty() || (afterLapse && oldNick == newNick)) {
        refreshMyQuendaWhenActive(nullptr);
    } else if (oldNick != newNick) {
        QDNotificationCountView::resetAllCountViews();
        if (auto toolbar = toolbarController()->toolbar()) toolbar->setSelectedIndex(kHomeIndex);
        resetMyQuenda();
        forgetTheUsersScreensAndAccounts();
        // Another person: the last user's chats, drafts and name go with him, as at a logout;
        // the new user's messaging logs in at its next use.
        logOutMessagingUser();
        refreshMyQuendaWhenActive(nullptr);
    }
    auto defaults = NSUserDefaults::standardUserDefaults();
    // The first-login statistic is sent once; the flag is written and synchronized before it.
    if (!defaults->boolForKey(kFirstLoginDefaultsKey)) {
        defaults->setBoolForKey(true, kFirstLoginDefaultsKey);
        defaults->synchronize();
        SystemHelper::statUserAction(kFirstLoginStatistic);
    }
}

void QDXMainViewController::didQuendaLogout(const std::shared_ptr<NSNotification>&) {
    // Keeps this controller alive through the teardown.
    auto keep = shared_from_this();
    userShown_ = false;
    auto defaults = NSUserDefaults::standardUserDefaults();
    // The stored username and password are overwritten with empty strings and saved at once.
    defaults->setObjectForKey(Value(""), QDXLoginViewController::kUsernameDefaultsKey);
    defaults->setObjectForKey(Value(""), QDXLoginViewController::kPasswordDefaultsKey);
    defaults->synchronize();
    QDXUtility::cleanCookies();
    if (Class gate = NSClassFromString(kAuthorizerClass)) {
        // The stored login could not be taken out of the keychain: the next start would sign
        // the user in again, so the person is told.
        if (Value cleared = performClassSelector(gate, "clearQDSession"); cleared.isBool() && !cleared.boolValue())
            tellStorageTrouble(kLoginNotClearedText);
    }
    QDUserHelper::setUserNick("");
    // Badges, toolbar selection and avatar return to the logged-out state before the user's
    // modules and screens go.
    QDNotificationCountView::resetAllCountViews();
    if (auto toolbar = toolbarController()->toolbar()) toolbar->setSelectedIndex(kHomeIndex);
    myAvatarButton()->setImageForState(mainToolbarImage(kAvatarPlaceholderURL), UIControlStateNormal);
    resetMyQuenda();
    forgetTheUsersScreensAndAccounts();
    logOutMessagingUser();
    // The login request's own logout comes last.
    KAPILoginRequest::Logout();
}

void QDXMainViewController::logOutMessagingUser() {
    if (Class hollo = NSClassFromString("QDHolloUser")) {
        if (auto user = performClassSelector(hollo, "currentUser").objectAs<NSObject>()) user->performSelector("logout");
    }
}

void QDXMainViewController::didSessionEnd(const std::shared_ptr<NSNotification>&) {
    // The session layer ended the session by itself (a silent log-in refused): nobody is
    // logged in, so no count of the last user stays on the toolbar. A late report after a
    // new login changes nothing.
    if (QDSession::sharedSession()->isLoggedIn()) return;
    QDNotificationCountView::resetAllCountViews();
}

void QDXMainViewController::didSessionLapse(const std::shared_ptr<NSNotification>&) {
    // Told once per user shown; a report that comes after a new login has nothing to end.
    if (!userShown_ || QDSession::sharedSession()->isLoggedIn()) return;
    userShown_ = false;
    // Keeps this controller alive through the steps below.
    auto keep = shared_from_this();
    QDXUtility::cleanCookies();  // the web pages' session of the last user
    QDNotificationCountView::resetAllCountViews();
    myAvatarButton()->setImageForState(mainToolbarImage(kAvatarPlaceholderURL), UIControlStateNormal);
    logOutMessagingUser();
    // The alert has no delegate; home and the login panel follow without waiting for it.
    auto alert = std::make_shared<UIAlertView>(kSessionLapsedTitle, kSessionLapsedMessage,
                                               WeakDelegate<UIAlertViewDelegate>(), kSessionLapsedButton,
                                               std::vector<std::string>{});
    alert->show();
    showHomeAfterLapse();
}

void QDXMainViewController::showHomeAfterLapse() {
    // A panel still sliding (a payment's panel closing as its list reloaded) takes no switch and
    // no other panel: home and the login panel come once it has stopped.
    auto toolbar = toolbarController();
    if (toolbar->embedAnimating() || (toolbar->toolbar() && toolbar->toolbar()->isAnimating())) {
        // Retried after each embed slide for as long as it takes; the timer holds this controller
        // weakly.
        NSTimer::scheduledTimerWithTimeInterval(QDToolbarController::kEmbedSlideDuration, false,
                                                [weak = weakSelf<QDXMainViewController>()](const std::shared_ptr<NSTimer>&) {
                                                    if (auto self = weak.lock()) self->showHomeAfterLapse();
                                                });
        return;
    }
    if (QDSession::sharedSession()->isLoggedIn()) return;  // logged in again meanwhile
    // Home, past the payment guard: a payment of the lapsed login cannot go on (the kit's own
    // sheet, if one is up, stays for its 确定).
    showMaskView(false);
    closeKeyboard();
    // Marked and set directly, not through selectMainToobarItemAnimated.
    markToolbarIndex(kHomeIndex);
    toolbar->setContentViewControllerWithTransitionStyle(portalNavigationController(), QDTransitionStyleNone);
    // Modules are dropped and screens forgotten, but shared accounts are kept, unlike at logout.
    resetMyQuenda();
    forgetTheUsersScreens();
    askForTheLoginAfterLapse();
}

void QDXMainViewController::askForTheLoginAfterLapse() {
    if (QDSession::sharedSession()->isLoggedIn()) return;  // logged in again meanwhile
    // Another panel holds the toolbar's slot (the payment kit's identity check on its way out):
    // the login panel comes once the slot is free.
    auto toolbar = toolbarController();
    auto panel = toolbar->embedModalViewController();
    // A login panel that is already up needs no second one.
    if (std::dynamic_pointer_cast<QDXLoginViewController>(panel)) return;
    if (panel || toolbar->embedAnimating()) {
        // Retried after each slide until the slot is free; the timer holds this controller weakly.
        NSTimer::scheduledTimerWithTimeInterval(QDToolbarController::kEmbedSlideDuration, false,
                                                [weak = weakSelf<QDXMainViewController>()](const std::shared_ptr<NSTimer>&) {
                                                    if (auto self = weak.lock()) self->askForTheLoginAfterLapse();
                                                });
        return;
    }
    // The login panel, under the alert that says why: the alert closes only itself.
    authorize("authorizeWithCompletion:", nullptr);
}

void QDXMainViewController::cartH5EnabledChanged(const std::shared_ptr<NSNotification>&) {
    // The four cart members go together, so the next cart access builds both stacks for the new
    // setting.
    cartViewController_.reset();
    cartH5ViewController_.reset();
    cartStepNavigationController_.reset();
    cartNavigationController_.reset();
}

void QDXMainViewController::didHolloReceiveLoginCheckCode(const std::shared_ptr<NSNotification>& notification) {
    Value object = notification ? notification->object() : Value();
    // The check-code URL is read from the notification object's key and handed to a screen made by
    // class name; without that class nothing shows.
    Value url = object.objectForKey(kAuthCodeURLKey);
    auto check = screenNamed("QDChirpyCheckCodeViewController", "initWithCheckCodeURL:", {url});
    if (!check) return;
    // Shown as a form sheet inside its own navigation controller.
    auto sheet = std::make_shared<UINavigationController>(check);
    sheet->setModalPresentationStyle(UIModalPresentationFormSheet);
    presentModalViewControllerAnimated(sheet, true);
}
