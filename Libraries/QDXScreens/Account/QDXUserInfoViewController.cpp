/*
 * Runs the My Information screen. Two lazily made models, user info and the address list, feed
 * five cached row items, and listDataSource puts those items into the table. Each model answer or
 * failure sets the failure flags and rebuilds the rows through reloadData. The flags and the last
 * stored error decide whether the base error view shows, and loadFailedModels starts failed models
 * again when the screen reappears or reloads. Observers added in the constructor and in
 * viewDidLoad rebuild the rows or reload the addresses, and viewDidUnload drops models, rows and
 * observers so the next viewWillAppear loads from scratch.
 */
#include "Libraries/QDXScreens/Account/QDXUserInfoViewController.h"

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"
#include "Libraries/QDSDK/Classes/Models/QDUserCredit.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDUserInfoModel.h"
#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDTableControlItem.h"
#include "Libraries/QDUI/Views/QDTableTextItem.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDXScreens/Account/QDAddressItem.h"
#include "Libraries/QDXScreens/Account/QDShareItem.h"
#include "Libraries/QDXScreens/Account/QDUserHeadItem.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Libraries/QDXScreens/Account/QDXAddressViewController.h"
#include "Libraries/QDXScreens/Account/QDXSafetyCodeSettingViewController.h"
#include "Libraries/QDXScreens/Account/QDXShareViewController.h"
#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UIWindow.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"

// Row items, buttons, the switch and the chat helper name their actions as strings such as
// "safeAction" or "switchAction:", so each string set elsewhere in this file must match a selector
// registered here.
QD_REGISTER_CLASS(QDXUserInfoViewController, b) {
    b.initializer("init", &QDXUserInfoViewController::init);
    b.selector("reloadData", &QDXUserInfoViewController::reloadData);
    b.selector("toAddressViewController", &QDXUserInfoViewController::toAddressViewController);
    b.selector("toAddNewAddressViewController", &QDXUserInfoViewController::toAddNewAddressViewController);
    b.selector("safeAction", &QDXUserInfoViewController::safeAction);
    b.selector("switchAction:", &QDXUserInfoViewController::switchAction);
    b.selector("sinaShare", &QDXUserInfoViewController::sinaShare);
    b.selector("doubanShare", &QDXUserInfoViewController::doubanShare);
    b.selector("logoutAccount", &QDXUserInfoViewController::logoutAccount);
    b.selector("logout", &QDXUserInfoViewController::logout);
    b.selector("openChatViewWithTargetUserId:", &QDXUserInfoViewController::openChatViewWithTargetUserId);
    b.selector("updateService:", &QDXUserInfoViewController::updateService);
}

namespace {

// The chat helper is found by class name at run time; when that class is absent, switchAction ends
// without starting anything.
constexpr const char* kUserInfoChatHelperClass = "QDHolloChatHelper";
constexpr const char* kUserInfoChatHelperFactory = "chatHelperWithTargetQuendaUserNickName:parentViewController:";
constexpr const char* kUserInfoAccountKey = "account";
constexpr const char* kUserInfoDefaultAccount = "default";
constexpr const char* kUserInfoMessageSoundKey = "messageSound";

// Prefers the key window and falls back to the screen's own window only when its view is loaded;
// returns null when there is no window or its root is not a QDContainerViewController, and callers
// then do nothing.
std::shared_ptr<QDContainerViewController> userInfoRootContainer(UIViewController& screen) {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window && screen.isViewLoaded()) window = screen.view()->window();
    return window ? std::dynamic_pointer_cast<QDContainerViewController>(window->rootViewController()) : nullptr;
}

// The logged-in user's value, or nothing for an empty one.
std::optional<std::string> userInfoKnownValue(const std::string& value) {
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}

}  // namespace

// The block holds only a weak reference, so the observer never keeps the screen alive; the
// notification's object is passed on as the sharer id, and the destructor removes the token.
QDXUserInfoViewController::QDXUserInfoViewController() {
    serviceAuthorizedObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        kServiceAuthorizedNotification, Value(),
        [weak = WeakRef<QDXUserInfoViewController>(this)](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->updateService(note->object());
        });
}

std::shared_ptr<QDXUserInfoViewController> QDXUserInfoViewController::init() {
    return std::make_shared<QDXUserInfoViewController>();
}

// Both observer sets and the model delegate links are undone here, so no notification or model
// callback reaches a destroyed controller.
QDXUserInfoViewController::~QDXUserInfoViewController() {
    stopObservingRefreshes();
    if (serviceAuthorizedObserver_) NSNotificationCenter::defaultCenter()->removeObserver(serviceAuthorizedObserver_);
    unfollowModels();
}

// ---------------------------------------------------------------- models

void QDXUserInfoViewController::follow(const std::shared_ptr<Model>& model) {
    // The aliasing constructor makes the delegate pointer share self()'s ownership while pointing
    // at the ModelDelegate base, so self() must already exist; only the lazy model getters call
    // this, after construction.
    model->addDelegate(std::shared_ptr<ModelDelegate>(self(), static_cast<ModelDelegate*>(this)));
}

// Unsubscribes by raw pointer and leaves the models in place; viewDidUnload resets them
// afterwards.
void QDXUserInfoViewController::unfollowModels() {
    if (userInfoModel_) userInfoModel_->removeDelegate(this);
    if (addressModel_) addressModel_->removeDelegate(this);
}

// Created and subscribed once; after viewDidUnload resets the member, the next call makes and
// follows a fresh model.
const std::shared_ptr<QDUserInfoModel>& QDXUserInfoViewController::userInfoModel() {
    if (!userInfoModel_) {
        userInfoModel_ = std::make_shared<QDUserInfoModel>();
        follow(userInfoModel_);
    }
    return userInfoModel_;
}

const std::shared_ptr<QDAddressModel>& QDXUserInfoViewController::addressModel() {
    if (!addressModel_) {
        addressModel_ = std::make_shared<QDAddressModel>();
        follow(addressModel_);
    }
    return addressModel_;
}

// Skips null and unauthorised sharers; an authorised sharer with no stored "account" maps to
// "default"; with no authorised-service list the result is empty.
Dictionary QDXUserInfoViewController::accountDictionary() {
    Dictionary accounts;
    auto services = RLY::authorizedService();
    if (!services) return accounts;
    for (const auto& [sharerId, sharer] : *services) {
        if (!sharer || !sharer->isAuthorized()) continue;
        auto account = RLY::getAuthValueForKeyForSharer(kUserInfoAccountKey, sharerId);
        accounts.set(sharerId, Value(account.value_or(kUserInfoDefaultAccount)));
    }
    return accounts;
}

std::vector<Class> QDXUserInfoViewController::shareServiceList() { return RLY::sharedService(); }

// ---------------------------------------------------------------- rows

const std::shared_ptr<QDUserHeadItem>& QDXUserInfoViewController::userHeadItem() {
    // Cached until listDataSource or viewDidUnload resets it; it reads userInfoModel_ directly
    // rather than userInfoModel(), so building rows never creates a model.
    if (userHeadItem_) return userHeadItem_;
    auto user = userInfoModel_ ? userInfoModel_->userInfo() : nullptr;
    // No user loaded yet: a placeholder with "...", an empty image URL, zero counts and zero
    // levels.
    if (!user) {
        return userHeadItem_ =
                   QDUserHeadItem::itemWithTextImageURLBuyerNumSellerNumBuyerLevelSellerLevel(kNotLoadedText, "", "", "", 0, 0);
    }
    // A missing credit shows "0"; a credit with total_num 12 shows "12".
    auto total = [](const std::shared_ptr<QDUserCredit>& credit) {
        return NSString::stringWithFormat("%d", credit ? credit->total_num : 0);
    };
    return userHeadItem_ = QDUserHeadItem::itemWithTextImageURLBuyerNumSellerNumBuyerLevelSellerLevel(
               user->nick.value_or(""), user->avatar.value_or(""), total(user->buyer_credit), total(user->seller_credit),
               user->buyer_credit ? user->buyer_credit->level : 0, user->seller_credit ? user->seller_credit->level : 0);
}

const std::shared_ptr<QDAddressItem>& QDXUserInfoViewController::addressItem() {
    if (addressItem_) return addressItem_;
    // Treated as loaded only with a model, a non-null list and no recorded failure; the
    // placeholder gets no selector, so tapping it does nothing.
    const bool loaded = addressModel_ && addressModel_->addressList() && !addressLoadFailed_;
    if (!loaded) return addressItem_ = QDAddressItem::itemWithTextSubtitleURL(kNotLoadedText, kNotLoadedText, "");
    addressItem_ = std::make_shared<QDAddressItem>();
    addressItem_->setText(kAddressCaption);
    addressItem_->setDelegate(self());
    // The subtitle is name and detail joined by a tab, with missing parts empty, e.g. "Li" and no
    // detail gives "Li\t"; the selector decides which screen a tap opens.
    if (const auto& address = addressModel_->selectedAddress()) {
        addressItem_->setSubtitle(NSString::stringWithFormat("%@\t%@", address->fullName.value_or(""),
                                                             address->addressDetail.value_or("")));
        addressItem_->setSelector("toAddressViewController");
    } else {
        addressItem_->setSubtitle(kNoAddressText);
        addressItem_->setSelector("toAddNewAddressViewController");
    }
    return addressItem_;
}

const std::shared_ptr<QDTableTextItem>& QDXUserInfoViewController::saveItem() {
    if (!saveItem_) {
        saveItem_ = std::make_shared<QDTableTextItem>();
        saveItem_->setText(kSafetyCodeText);
        saveItem_->setDelegate(self());
        saveItem_->setSelector("safeAction");
    }
    return saveItem_;
}

const std::shared_ptr<QDShareItem>& QDXUserInfoViewController::shareItem() {
    if (shareItem_) return shareItem_;
    const auto services = shareServiceList();
    const auto accounts = accountDictionary();
    // bound(i) holds only when the index is in range and that class's name is a key of accounts;
    // with a single configured class, the second icon always shows as not bound.
    auto bound = [&](size_t index) { return index < services.size() && accounts.contains(services[index]->name); };
    shareItem_ = QDShareItem::itemWithTextSinaIconNameDoubanIconNameSinaSELDoubanSELDelegate(
        kShareText, bound(0) ? "user_image_sina_icon" : "user_image_sina_not_bound_icon",
        bound(1) ? "user_image_douban_icon" : "user_image_douban_not_bound_icon", "sinaShare", "doubanShare", self());
    return shareItem_;
}

// The switch and item are made once, but every call resets the switch to the stored preference, so
// each rebuilt data source shows the saved state.
const std::shared_ptr<QDTableControlItem>& QDXUserInfoViewController::holloSoundItem() {
    if (!holloSoundItem_) {
        soundSwitch_ = std::make_shared<UISwitch>(CGRectZero);
        soundSwitch_->addTargetActionForControlEvents(this, "switchAction:", UIControlEventValueChanged);
        holloSoundItem_ = std::make_shared<QDTableControlItem>();
        holloSoundItem_->setCaption(kSoundCaption);
        holloSoundItem_->setControl(soundSwitch_);
    }
    soundSwitch_->setOn(QDPrefsHelper::enableHolloNewMessageSound());
    return holloSoundItem_;
}

// Only the three data-driven items are reset, so they are rebuilt from the current models, while
// saveItem and holloSoundItem are reused. The vector order is the row order (head 0, address 1,
// safety code 2, share 3, sound 4), which the deselect index paths in the actions rely on.
const std::shared_ptr<QDListDataSource>& QDXUserInfoViewController::listDataSource() {
    if (listDataSource_) return listDataSource_;
    userHeadItem_.reset();
    addressItem_.reset();
    shareItem_.reset();
    listDataSource_ = std::make_shared<QDListDataSource>(
        std::vector<std::shared_ptr<NSObject>>{userHeadItem(), addressItem(), saveItem(), shareItem(), holloSoundItem()});
    return listDataSource_;
}

void QDXUserInfoViewController::reloadData() {
    // Clearing the cache makes listDataSource rebuild every data-driven row instead of returning
    // the old source.
    listDataSource_.reset();
    setDataSource(listDataSource());
    // The new rows start without an error; a model that failed keeps the error view on show.
    if (!modelsFailed()) {
        modelsFailure_.reset();
    } else if (modelsFailure_) {
        setModelError(modelsFailure_);
        invalidateView();
    }
}

const std::shared_ptr<QDXVerifyViewController>& QDXUserInfoViewController::verifyViewController() {
    if (verifyViewController_) return verifyViewController_;
    // The close block captures self weakly and looks up the root container when it runs, not when
    // the panel is built.
    auto close = [weak = weakSelf<QDXUserInfoViewController>()] {
        auto self = weak.lock();
        if (auto container = self ? userInfoRootContainer(*self) : nullptr)
            container->dismissSlidedViewControllerAnimatedCompletion(true, [] {});
    };
    // Width is 0 when the view isn't loaded; the panel is cached, so its first width stays until
    // viewDidUnload resets it.
    const double width = isViewLoaded() ? view()->bounds().size.width : 0;
    verifyViewController_ = QDXVerifyViewController::initWithFrameTitleConfirmTargetConfirmSelectorCompletion(
        CGRectMake(0, 0, width, kLogoutPanelHeight), kLogoutQuestion, this, "logout", close);
    return verifyViewController_;
}

// ---------------------------------------------------------------- actions

void QDXUserInfoViewController::toAddressViewController() {
    // Records the click, deselects the address row (section 0, row 1) if the view exists, and
    // pushes the address book only when a step navigation controller holds this screen.
    QDXPage::ctrlClickedOnPage("Button-AddressManagement", Value(kTrackingPageName));
    if (isViewLoaded()) tableView()->deselectRowAtIndexPathAnimated(NSIndexPath(0, 1), true);
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->pushViewControllerAnimated(QDXAddressViewController::init(), true);
}

// Same path as the address book but with no tracking event; it opens the new-address form from the
// same row.
void QDXUserInfoViewController::toAddNewAddressViewController() {
    if (isViewLoaded()) tableView()->deselectRowAtIndexPathAnimated(NSIndexPath(0, 1), true);
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->pushViewControllerAnimated(QDXAddNewAddressViewController::init(), true);
}

void QDXUserInfoViewController::safeAction() {
    // Row 2 is the safety-code row in listDataSource's order.
    if (isViewLoaded()) tableView()->deselectRowAtIndexPathAnimated(NSIndexPath(0, 2), true);
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->pushViewControllerAnimated(std::make_shared<QDXSafetyCodeSettingViewController>(), true);
}

void QDXUserInfoViewController::switchAction(const std::shared_ptr<NSObject>&) {
    // Any earlier helper is released first, so each toggle runs a fresh one. Both factory
    // arguments are empty. The switch position is not stored here but in
    // openChatViewWithTargetUserId, when the helper reports back through the delegate.
    holloSettingHelper_.reset();
    Value args[] = {Value(), Value()};
    Value helper = performClassSelector(NSClassFromString(kUserInfoChatHelperClass), kUserInfoChatHelperFactory, args);
    holloSettingHelper_ = helper.object();
    if (!holloSettingHelper_) return;
    holloSettingHelper_->performSelectorWithObject("setDelegate:", Value(self()));
    holloSettingHelper_->performSelector("startChat");
}

void QDXUserInfoViewController::openChatViewWithTargetUserId(const std::optional<std::string>&) {
    // A missing switch counts as off. The preference is read back after writing, so the user
    // record gets exactly the stored value under "messageSound". saveCoreData runs even when there
    // is no user record.
    const bool on = soundSwitch_ && soundSwitch_->isOn();
    QDPrefsHelper::setEnableHolloNewMessageSound(on);
    auto environment = DataEnvironment::sharedDataEnvironment();
    if (auto user = environment->getUserInfo()) user->setValueForKey(Value(QDPrefsHelper::enableHolloNewMessageSound()), kUserInfoMessageSoundKey);
    environment->saveCoreData();
}

// Index 0 is the first configured sharer class, index 1 the second; each button records its own
// tracking control name.
void QDXUserInfoViewController::sinaShare() { shareWithService(0, "Button-Sina"); }
void QDXUserInfoViewController::doubanShare() { shareWithService(1, "Button-Douban"); }

void QDXUserInfoViewController::shareWithService(size_t index, const char* control) {
    QDXPage::ctrlClickedOnPage(control, Value(kTrackingPageName));
    const auto services = shareServiceList();
    // An index past the configured classes records the click and stops.
    if (index >= services.size()) return;
    const std::string name = services[index]->name;
    const Dictionary accounts = accountDictionary();
    // An already bound service opens the detail screen with a single-entry dictionary, e.g.
    // {"sina": "default"} when no account was stored.
    if (const Value* account = accounts.find(name)) {
        auto detail = QDXShareViewController::init();
        detail->setAccountDic(Dictionary{{name, *account}});
        if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
            steps->pushViewControllerAnimated(detail, true);
        return;
    }
    // Only the configured sharer classes get this far.
    if (auto sharer = RLYSharer::sharerOfClass(services[index])) {
        // Authorise-only mode; a completed authorisation arrives as "SERVICE_AUTHORIZED", which
        // calls updateService and rebuilds the share icons.
        sharer->setIsOnlyAuthorize(true);
        sharer->authorize();
    }
}

void QDXUserInfoViewController::updateService(const Value& sharerId) {
    auto services = RLY::authorizedService();
    // A non-string id or no authorised-service list skips auto-share, but the rows are still
    // rebuilt.
    if (services && sharerId.isString())
        if (auto sharer = services->at(sharerId.stringValue())) sharer->setShouldAutoShare(true);
    reloadData();
}

void QDXUserInfoViewController::logoutAccount() {
    // Without a root container the click is recorded but no panel appears; the cached verify panel
    // is reused on later taps.
    QDXPage::ctrlClickedOnPage("Button-Logout", Value(kTrackingPageName));
    if (auto container = userInfoRootContainer(*this))
        container->slideModalViewControllerTypeFromPositionAnimatedCompletion(
            verifyViewController(), QDContainerViewController::kSlideTypeBreathing,
            QDContainerViewController::kSlidePositionBottom, true, [] {});
}

// Empty values are left out, e.g. an empty nick and user id "42" post {"userId": "42"}; an empty
// dictionary is posted when both are empty.
void QDXUserInfoViewController::logout() {
    Dictionary info;
    if (auto nick = userInfoKnownValue(VOX::userNick())) info.set("userNick", Value(*nick));
    if (auto userId = userInfoKnownValue(VOX::userId())) info.set("userId", Value(*userId));
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(kUserDidLogoutNotification, Value(),
                                                                              Value(std::move(info)));
}

// ---------------------------------------------------------------- view

CGRect QDXUserInfoViewController::tableBackgroundImageViewFrame() {
    // Centres the card horizontally: a 768-wide view gives x = (768 − 398) / 2 = 185; with no
    // loaded view the x is negative.
    const double width = isViewLoaded() ? view()->bounds().size.width : 0;
    return CGRectMake((width - kInfoCardWidth) / 2, kInfoCardY, kInfoCardWidth, kInfoCardHeight);
}

CGRect QDXUserInfoViewController::tableViewFrame() {
    const double width = isViewLoaded() ? view()->bounds().size.width : 0;
    // Same centring as the card, shifted right by kTableInset, so the table sits inside the card
    // background.
    return CGRectMake((width - kInfoCardWidth) / 2 + kTableInset, kInfoTableY, kInfoTableWidth, kInfoTableHeight);
}

void QDXUserInfoViewController::loadView() {
    // The base builds the view and table first; only then can the footer with the logout button be
    // attached to the table.
    QDStylizeMTViewController::loadView();
    auto footer = std::make_shared<UIView>(kLogoutFooterFrame);
    footer->setBackgroundColor(UIColor::clearColor());
    logoutButton_ = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleTitleFontTitleColorSelectorDelegate(
        kLogoutButtonFrame, "user_button_red", "user_button_red_highlighted", kLogoutTitle,
        QDXStyleSheet::globalFont("normalFont"), UIColor::whiteColor(), "logoutAccount", this);
    footer->addSubview(logoutButton_);
    tableView()->setTableFooterView(footer);
}

// Scrolling is off, and old refresh tokens are removed before new ones are added, so a repeated
// viewDidLoad never leaves two registrations.
void QDXUserInfoViewController::viewDidLoad() {
    QDStylizeMTViewController::viewDidLoad();
    tableView()->setScrollEnabled(false);
    stopObservingRefreshes();
    auto center = NSNotificationCenter::defaultCenter();
    refreshDefaultAddressNotificationObserver_ = center->addObserverForNameObjectUsingBlock(
        kRefreshDefaultAddressNotification, Value(),
        [weak = weakSelf<QDXUserInfoViewController>()](const std::shared_ptr<NSNotification>&) {
            auto self = weak.lock();
            if (!self) return;
            // Resets the address model and loads ignoring the cache; the finish or failure
            // callback then rebuilds the rows.
            self->addressModel()->reset();
            self->addressModel()->loadMore(URLRequestCachePolicyNone, false);
        });
    refreshShareAccountNotificationObserver_ = center->addObserverForNameObjectUsingBlock(
        kRefreshShareAccountNotification, Value(),
        [weak = weakSelf<QDXUserInfoViewController>()](const std::shared_ptr<NSNotification>&) {
            if (auto self = weak.lock()) self->reloadData();
        });
}

void QDXUserInfoViewController::stopObservingRefreshes() {
    auto center = NSNotificationCenter::defaultCenter();
    // Removes each registered token and nulls it, so a later call finds nothing to remove.
    for (auto* token : {&refreshDefaultAddressNotificationObserver_, &refreshShareAccountNotificationObserver_}) {
        if (*token) center->removeObserver(*token);
        token->reset();
    }
}

// Models, flags, stored error, cached rows, panel and button are dropped so the next
// viewWillAppear loads from scratch; saveItem_, holloSoundItem_ and soundSwitch_ are kept.
void QDXUserInfoViewController::viewDidUnload() {
    QDStylizeMTViewController::viewDidUnload();
    stopObservingRefreshes();
    unfollowModels();
    userInfoModel_.reset();
    addressModel_.reset();
    addressLoadFailed_ = false;
    userInfoLoadFailed_ = false;
    modelsFailure_.reset();
    listDataSource_.reset();
    userHeadItem_.reset();
    addressItem_.reset();
    shareItem_.reset();
    logoutButton_.reset();
    verifyViewController_.reset();
}

void QDXUserInfoViewController::viewWillAppear(bool animated) {
    // The data source is set before the base appearance so the table has rows when the base shows
    // it.
    setDataSource(listDataSource());
    QDStylizeMTViewController::viewWillAppear(animated);
    if (!userInfoModel_) {
        // userInfoModel() creates and follows the model, then the logged-in nick (or nothing when
        // empty) is set before its first load.
        userInfoModel()->nick = userInfoKnownValue(VOX::userNick());
        userInfoModel_->loadMore(URLRequestCachePolicyDefault, false);
    }
    if (!addressModel_) addressModel()->loadMore(URLRequestCachePolicyDefault, false);
    // A model that failed loads again each time the screen comes back.
    if (loadFailedModels()) reloadData();
}

// Models still loading are skipped; each flag is cleared before loading, so a new failure sets it
// again. Returns true when any load was started.
bool QDXUserInfoViewController::loadFailedModels() {
    bool again = false;
    if (userInfoLoadFailed_ && userInfoModel_ && !userInfoModel_->isLoading()) {
        userInfoLoadFailed_ = false;
        userInfoModel_->loadMore(URLRequestCachePolicyDefault, false);
        again = true;
    }
    if (addressLoadFailed_ && addressModel_ && !addressModel_->isLoading()) {
        addressLoadFailed_ = false;
        addressModel_->loadMore(URLRequestCachePolicyDefault, false);
        again = true;
    }
    return again;
}

void QDXUserInfoViewController::reload() {
    // Failed models restart and rows rebuild before the base reload runs its own reload.
    if (loadFailedModels()) reloadData();
    QDStylizeMTViewController::reload();
}

bool QDXUserInfoViewController::modelsFailed() const { return userInfoLoadFailed_ || addressLoadFailed_; }

// While either model has failed this is false, so the base keeps the error view instead of the
// rows.
bool QDXUserInfoViewController::canShowModel() { return !modelsFailed() && QDStylizeMTViewController::canShowModel(); }

void QDXUserInfoViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // The base handles the callback first; models other than the two owned here are ignored.
    QDStylizeMTViewController::modelDidFinishLoad(model);
    if (!model || (model != userInfoModel_ && model != addressModel_)) return;
    if (model == addressModel_) addressLoadFailed_ = false;
    else userInfoLoadFailed_ = false;
    reloadData();
}

void QDXUserInfoViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                          const std::shared_ptr<NSError>& error) {
    QDStylizeMTViewController::modelDidFailLoadWithError(model, error);
    if (!model || (model != userInfoModel_ && model != addressModel_)) return;
    if (model == addressModel_) {
        // A QDErrorResponse carrying kAddressEmptyCode counts as no failure and leaves
        // modelsFailure_ unchanged; any other error, or a non-QDErrorResponse error, marks the
        // addresses failed and stores the error.
        auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
        // "No address" is an answer: the row reads "无".
        addressLoadFailed_ =
            !(response && response->code() == std::optional<std::string>(QDAddressModel::kAddressEmptyCode));
        if (addressLoadFailed_) modelsFailure_ = error;
    } else {
        // Any user-info failure counts, whatever the error.
        userInfoLoadFailed_ = true;
        modelsFailure_ = error;
    }
    reloadData();
}
