/*
 * Runs the shop screen as an icon column beside a container whose main content is the shop
 * controller, and builds neither until the shop information model has loaded. viewWillAppear
 * installs that model and loads it. modelDidFinishLoad then copies the seller nick, seller id and
 * shop id from the answer, builds and installs the container and column, and starts the seller's
 * online-status query, whose answer swaps the chat icon. Column rows open the information,
 * category and rating panels, each made once and kept until the view unloads; row 3 starts a chat
 * instead. Loading and error overlays cover the view meanwhile.
 */
#include "QDShopSplitViewController.h"

#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "QDShopIconViewController.h"
#include "QDXShopCategoryDataSource.h"
#include "QDXShopCategoryViewController.h"
#include "QDXShopInfoViewController.h"
#include "QDXShopRateViewController.h"
#include "QDXShopViewController.h"

// Exposes the initializer, the four text properties and the action methods to the runtime by name;
// the notification added in viewDidLoad and the error view's back action reach this controller
// through these selector names.
QD_REGISTER_CLASS(QDShopSplitViewController, b) {
    b.initializer("init", &QDShopSplitViewController::init);
    b.property("sellerNick", &QDShopSplitViewController::sellerNick, &QDShopSplitViewController::setSellerNick);
    b.property("sellerId", &QDShopSplitViewController::sellerId, &QDShopSplitViewController::setSellerId);
    b.property("shopId", &QDShopSplitViewController::shopId, &QDShopSplitViewController::setShopId);
    b.property("trackCode", &QDShopSplitViewController::trackCode, &QDShopSplitViewController::setTrackCode);
    b.selector("setSellerNick:", &QDShopSplitViewController::setSellerNick);
    b.selector("setSellerId:", &QDShopSplitViewController::setSellerId);
    b.selector("setShopId:", &QDShopSplitViewController::setShopId);
    b.selector("setIsShopCollected:", &QDShopSplitViewController::setIsShopCollected);
    b.selector("backButtonClicked:", &QDShopSplitViewController::backButtonClicked);
    b.selector("receiveHolloDidGiveUpLoginNotification:", &QDShopSplitViewController::receiveHolloDidGiveUpLoginNotification);
    b.selector("openChatViewWithTargetUserId:", &QDShopSplitViewController::openChatViewWithTargetUserId);
}

namespace {

// Pairs an icon image with the shared loading icon image, both taken from the bundle image cache.
std::shared_ptr<QDIconTableItem> shopSplitIcon(const char* url) {
    return QDIconTableItem::itemWithIconImageLoadingImage(
        URLImageResponse::cachedImageForURL(url),
        URLImageResponse::cachedImageForURL(QDShopSplitViewController::kLoadingIconURL));
}

// Null and empty text both count as missing.
bool shopSplitNonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

std::shared_ptr<QDShopSplitViewController> QDShopSplitViewController::init() {
    return QDIconSplitViewController::init<QDShopSplitViewController>();
}

// Unhooks each delegate link and the notification observer this controller added; the observer is
// removed only while viewDidLoad's registration stands.
QDShopSplitViewController::~QDShopSplitViewController() {
    if (iconDetailController_) iconDetailController_->setDelegate(nullptr);
    if (shopInfoModel_) shopInfoModel_->removeDelegate(this);
    if (sellerHolloStatusModel_) sellerHolloStatusModel_->removeDelegate(this);
    if (observingGiveUp_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

// True only once the model has finished loading and holds shop information; every lazy builder
// below waits on this.
bool QDShopSplitViewController::infoLoaded() { return shopInfoModel_ && shopInfoModel_->isLoaded() && shopInfoModel_->shopInfo(); }

const std::shared_ptr<QDShopInfoModel>& QDShopSplitViewController::shopInfoModel() {
    if (!shopInfoModel_) {
        shopInfoModel_ = std::make_shared<QDShopInfoModel>();
        shopInfoModel_->addDelegate(self<QDShopSplitViewController>());
    }
    // The three ids are pushed on every call, not only at creation, so once modelDidFinishLoad has
    // copied the server's values, the next call sends those.
    shopInfoModel_->setSellerId(sellerId_);
    shopInfoModel_->setSellerNick(sellerNick_);
    shopInfoModel_->setShopId(shopId_);
    return shopInfoModel_;
}

const std::shared_ptr<QDHolloContactStatusModel>& QDShopSplitViewController::sellerHolloStatusModel() {
    // Made only for a non-empty seller nick; with none, this returns null and no online query
    // runs.
    if (!sellerHolloStatusModel_ && shopSplitNonEmpty(sellerNick_)) {
        sellerHolloStatusModel_ = QDHolloContactStatusModel::initWithContactNickName(sellerNick_);
        sellerHolloStatusModel_->addDelegate(self<QDShopSplitViewController>());
    }
    return sellerHolloStatusModel_;
}

const std::shared_ptr<QDXShopViewController>& QDShopSplitViewController::shopViewController() {
    // Null until the information has loaded; then it is built once from the ids current at that
    // moment, which modelDidFinishLoad sets from the answer beforehand.
    if (!shopViewController_ && infoLoaded())
        shopViewController_ = QDXShopViewController::initWithSellerNickAndSellerIdAndShopId(sellerNick_, sellerId_, shopId_);
    return shopViewController_;
}

std::shared_ptr<QDShopIconViewController> QDShopSplitViewController::iconColumn() {
    // Null while the column isn't built yet or is of another class.
    return std::dynamic_pointer_cast<QDShopIconViewController>(iconMasterController());
}

std::shared_ptr<QDIconTableViewController> QDShopSplitViewController::iconMasterController() {
    if (!iconMasterController_ && infoLoaded()) {
        QDIconTableViewController::Items icons;
        for (const char* url : kIconURLs) icons.push_back(shopSplitIcon(url));
        iconMasterController_ = QDShopIconViewController::initWithItems(std::move(icons));
    }
    return iconMasterController_;
}

std::shared_ptr<QDExtraViewContainerController> QDShopSplitViewController::iconDetailController() {
    if (!iconDetailController_ && infoLoaded()) {
        // The container's main content is the shop controller, and the column, when it exists,
        // becomes the container's delegate.
        iconDetailController_ = QDExtraViewContainerController::initWithMainViewController(shopViewController());
        if (auto column = iconMasterController()) iconDetailController_->setDelegate(column);
    }
    return iconDetailController_;
}

void QDShopSplitViewController::setIsShopCollected(bool collected) {
    // Ignored before the shop controller exists.
    if (shopViewController_) shopViewController_->setIsShopCollected(collected);
}

void QDShopSplitViewController::backButtonClicked(const std::shared_ptr<NSObject>&) {
    // Pops with a slide to the right; nothing happens outside a QD navigation stack.
    if (auto stack = UIViewControllerQDNavigationController::qdNavigationController(*this))
        stack->popViewControllerWithTransitionStyle(QDTransitionStyleSlideRight);
}

std::shared_ptr<UIViewController> QDShopSplitViewController::controllerForObjectAtIndexPath(
    const std::shared_ptr<NSObject>&, const NSIndexPath& indexPath) {
    // Rows: 0 shop information, 1 categories, 2 ratings, 3 chat; any other row opens no panel.
    switch (indexPath.row()) {
        case 0:
            if (!infoPanel_) {
                infoPanel_ = QDXShopInfoViewController::initWithSellerId(sellerId_);
                // The information panel shares this screen's information model.
                infoPanel_->setShopInfoModel(shopInfoModel());
            }
            return infoPanel_;
        case 1: {
            if (!categoryPanel_) {
                categoryPanel_ = QDXShopCategoryViewController::initWithSellerId(sellerId_);
                // The category panel reports filter choices to the shop controller.
                categoryPanel_->setFilterDelegate(shopViewController());
            }
            auto source = categoryPanel_->shopDataSource();
            // Each time the panel opens, its list is marked with the category the shop's search
            // currently uses and then rearranged, so it shows the active filter.
            source->setSelectedCatId(shopViewController()->shopModel()->searchRequest()->categoryId());
            source->reArrangeData();
            return categoryPanel_;
        }
        case 2:
            if (!ratePanel_) ratePanel_ = QDXShopRateViewController::initWithSellerId(sellerId_);
            return ratePanel_;
        case 3:
            // Each tap replaces any earlier chat helper with a new one; returning null means the
            // row opens no panel itself.
            chatHelper_.reset();
            chatHelper_ = QDHolloChatHelper::chatHelperWithTargetQuendaUserNickNameParentViewController(sellerNick_, nullptr);
            chatHelper_->setDelegate(self());
            chatHelper_->startChat();
            return nullptr;
        default:
            return nullptr;
    }
}

void QDShopSplitViewController::openChatViewWithTargetUserId(const std::optional<std::string>& targetUserId) {
    // Does nothing unless the view is in a window and the column exists.
    if (!isViewLoaded() || !view()->window()) return;
    auto column = iconColumn();
    if (!column) return;
    // The chat screen is built by class name with the target id (nil when there is none) and shown
    // as the chat icon's panel.
    Value args[] = {targetUserId ? Value(*targetUserId) : Value()};
    auto chat = std::dynamic_pointer_cast<UIViewController>(
        NSObjectCreateByNameWithInitializer(kChatScreenClass, "initWithTargetHolloId:", args, UIViewController::staticClass()));
    column->presentPanelForIconAtRow(chat, kChatIconIndex);
}

void QDShopSplitViewController::receiveHolloDidGiveUpLoginNotification(const std::shared_ptr<NSObject>&) {
    auto container = iconDetailController_;
    Class chatClass = NSClassFromString(kChatScreenClass);
    // When the chat login is given up, an open chat panel is dismissed; other panels stay.
    if (container && chatClass && container->extraViewController() && container->extraViewController()->isKindOfClass(chatClass))
        container->dismissExtraViewControllerAnimated(true);
}

Value QDShopSplitViewController::dataForUserTrack() const {
    Dictionary data;
    // Tracking data holds the page name from trackCode when it is non-empty, plus the shop
    // controller's seller and shop ids once that controller exists.
    if (shopSplitNonEmpty(trackCode_)) data.set("_pageName_", Value(*trackCode_));
    if (shopViewController_) {
        if (shopViewController_->sellerNick()) data.set("seller_nick", Value(*shopViewController_->sellerNick()));
        if (shopViewController_->sellerId()) data.set("seller_id", Value(*shopViewController_->sellerId()));
        if (shopViewController_->shopId()) data.set("shop_id", Value(*shopViewController_->shopId()));
    }
    return Value(std::move(data));
}

std::string QDShopSplitViewController::defaultTitleForLoading() { return NSLocalizedString(kLoadingTitle); }

// Hiding only removes the overlay. Showing does nothing once information has loaded or when the
// title is empty; otherwise the same overlay is reused and re-added at the view's full bounds.
void QDShopSplitViewController::showLoading(bool show) {
    if (!isViewLoaded()) return;
    if (!show) {
        if (loadingView_) loadingView_->removeFromSuperview();
        return;
    }
    const std::string title = defaultTitleForLoading();
    if (infoLoaded() || title.empty()) return;
    if (!loadingView_) {
        loadingView_ = std::make_shared<ActivityLabel>(view()->bounds(), ActivityLabelStyleWhiteBox, title);
        loadingView_->setBackgroundColor(view()->backgroundColor());
        loadingView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    loadingView_->setFrame(view()->bounds());
    view()->addSubview(loadingView_);
}

void QDShopSplitViewController::showError(bool show) {
    // The old error view is always removed first, so repeated calls leave at most one, and a hide
    // simply removes it.
    if (errorView_) errorView_->removeFromSuperview();
    errorView_.reset();
    if (!show || !isViewLoaded()) return;
    auto error = std::dynamic_pointer_cast<QDErrorResponse>(modelError());
    // A missing error, or one that is not a QDErrorResponse, counts as a network failure and
    // offers a reload; a server error shows its own messages and offers a way back.
    const bool network = !error || error->isNetworkError();
    if (network) {
        errorView_ = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
            URLImageResponse::cachedImageForURL("bundle://common_error.png"), "加载失败", "请检查您的网络是否连接", "重新加载",
            this, "reload");
    } else {
        errorView_ = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(
            URLImageResponse::cachedImageForURL("bundle://image_cry.png"), error->msg().value_or(""),
            error->sub_msg().value_or(""), "返回", this, "backButtonClicked:");
    }
    errorView_->setFrame(view()->bounds());
    errorView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // A back button is laid over either error view, so the screen can always be left.
    auto back = UIButton::buttonWithType(UIButtonTypeCustom);
    back->setFrame(kBackButtonFrame);
    back->setImageForState(URLImageResponse::cachedImageForURL("bundle://back_button.png"), UIControlStateNormal);
    back->setImageForState(URLImageResponse::cachedImageForURL("bundle://back_button_highlighted.png"),
                           UIControlStateHighlighted);
    back->addActionForControlEvents(
        [weak = weakSelf<QDShopSplitViewController>()](UIControl*, UIEvent*) {
            if (auto self = weak.lock()) self->backButtonClicked(nullptr);
        },
        UIControlEventTouchUpInside);
    errorView_->addSubview(back);
    view()->addSubview(errorView_);
}

void QDShopSplitViewController::askOnlineState() {
    auto status = sellerHolloStatusModel();
    // Asks only once: not while a query is loading or after one has loaded; with no seller nick
    // there is no model, so nothing is asked.
    if (status && !status->isLoaded() && !status->isLoading()) status->getContactStatus();
}

void QDShopSplitViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDIconSplitViewController::modelDidFinishLoad(model);
    // The status answer only swaps the chat icon, using the online image or the usual one, and
    // handling stops here.
    if (model && model == sellerHolloStatusModel_) {
        if (auto column = iconColumn())
            column->updateIconItemWithIndexNewItem(
                kChatIconIndex, shopSplitIcon(sellerHolloStatusModel_->online() ? kOnlineIconURL : kIconURLs[kChatIconIndex]));
        return;
    }
    // Only a finished information load that holds shop information goes on.
    if (!model || model != shopInfoModel_ || !shopInfoModel_->shopInfo()) return;
    const auto& info = shopInfoModel_->shopInfo();
    // Ids are copied from the answer before the controllers are built, so the shop controller is
    // made with the server's values.
    shopId_ = info->shopId;
    sellerNick_ = info->nick;
    sellerId_ = info->sellerId;
    auto detail = iconDetailController();
    auto column = iconMasterController();
    // The column reports icon taps to this controller, and detail then master are installed as the
    // two sides of the split.
    column->setIconDelegate(this);
    setDetailViewController(detail);
    setMasterViewController(column);
    // Browsing history is recorded only when that class exists at run time; missing values go as
    // nil.
    if (Class history = NSClassFromString("QDXBrowsingHistoryHelper")) {
        auto text = [](const QDText& value) { return value ? Value(*value) : Value(); };
        Value args[] = {text(sellerId_), text(info->title), text(info->picUrl), text(shopId_)};
        performClassSelector(history, "addShopItemWithSellerId:title:picURL:shopId:", args);
    }
    askOnlineState();
}

void QDShopSplitViewController::viewDidLoad() {
    QDIconSplitViewController::viewDidLoad();
    NSNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        self(), "receiveHolloDidGiveUpLoginNotification:", NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN, Value());
    // The flag records the registration, so the destructor removes the observer only while it is
    // in place.
    observingGiveUp_ = true;
}

// Drops every panel, both overlays, the chat helper and the status model along with the view; this
// controller's information model, shop controller, column and container fields stay, so the next
// appearance reuses them.
void QDShopSplitViewController::viewDidUnload() {
    QDIconSplitViewController::viewDidUnload();
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    observingGiveUp_ = false;
    infoPanel_.reset();
    categoryPanel_.reset();
    ratePanel_.reset();
    chatHelper_.reset();
    errorView_.reset();
    if (sellerHolloStatusModel_) sellerHolloStatusModel_->removeDelegate(this);
    sellerHolloStatusModel_.reset();
    loadingView_.reset();
}

void QDShopSplitViewController::viewWillAppear(bool animated) {
    QDIconSplitViewController::viewWillAppear(animated);
    // The information model is set as the screen's model on every appearance but loaded only when
    // neither loaded nor loading, so returning to the screen does not reload it.
    setModel(shopInfoModel());
    if (!shopInfoModel_->isLoaded() && !shopInfoModel_->isLoading()) reload();
    // Only a status model made once the information arrived: the nick is the server's then.
    if (sellerHolloStatusModel_ && !sellerHolloStatusModel_->isLoaded() && !sellerHolloStatusModel_->isLoading())
        sellerHolloStatusModel_->getContactStatus();
}
