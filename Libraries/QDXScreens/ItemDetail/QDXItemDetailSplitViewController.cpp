/*
 * Builds one item's page as an icon split view. On the left is a lazily made icon column; on the
 * right is an extra-view container that wraps the item's tab bar and uses the column as its
 * delegate. The tab bar is made from the wap item when one was given, else from the id, and its
 * detail model drives the rest. updateMasterIcons lays out the icon rows and their index fields,
 * and the seller's contact-status model is made only once that model has a seller. Row taps are
 * routed by those index fields: shop info returns a cached panel, messaging starts a chat helper,
 * and go-to-shop pops or pushes a shop screen. The give-up-login notification is observed from
 * viewDidLoad until viewDidUnload or destruction, and it closes an open chat panel.
 */
#include "QDXItemDetailSplitViewController.h"

#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Views/QDIconTableItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailIconTableViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHomeController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/Search/QDShopSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDXShopInfoViewController.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UITableView.h"

// Registers the two factories, the itemId property and the selectors by name so they can be
// reached through the runtime; viewDidLoad observes by the selector name
// "receiveHolloDidGiveUpLoginNotification:", so that name must stay registered here.
QD_REGISTER_CLASS(QDXItemDetailSplitViewController, b) {
    b.initializer("initWithWapItem:", &QDXItemDetailSplitViewController::initWithWapItem);
    b.initializer("initWithItemId:", &QDXItemDetailSplitViewController::initWithItemId);
    b.readonlyProperty("itemId", &QDXItemDetailSplitViewController::itemId);
    b.selector("updateMasterIcons", &QDXItemDetailSplitViewController::updateMasterIcons);
    b.selector("startGetSellerHolloStatus", &QDXItemDetailSplitViewController::startGetSellerHolloStatus);
    b.selector("becomeActive", &QDXItemDetailSplitViewController::becomeActive);
    b.selector("becomeInactive", &QDXItemDetailSplitViewController::becomeInactive);
    b.selector("openChatViewWithTargetUserId:", &QDXItemDetailSplitViewController::openChatViewWithTargetUserId);
    b.selector("receiveHolloDidGiveUpLoginNotification:",
               &QDXItemDetailSplitViewController::receiveHolloDidGiveUpLoginNotification);
}

namespace {

// Builds an icon row from a bundle image found in the image cache, with the shared loading image
// paired with it; the go-to-shop icon passes false so it is not animatable.
std::shared_ptr<QDIconTableItem> itemPageIcon(const char* url, bool animatable = true) {
    auto icon = QDIconTableItem::itemWithIconImageLoadingImage(
        URLImageResponse::cachedImageForURL(url),
        URLImageResponse::cachedImageForURL(QDXItemDetailSplitViewController::kLoadingIconURL));
    icon->setAnimatable(animatable);
    return icon;
}

// Folds an absent and an empty text into nullopt so callers test one condition; e.g. "" gives
// nullopt and "123" stays "123".
std::optional<std::string> itemPageText(const QDText& text) {
    return text && !text->empty() ? text : std::nullopt;
}

}  // namespace

std::shared_ptr<QDXItemDetailSplitViewController> QDXItemDetailSplitViewController::initWithWapItem(
    std::shared_ptr<QDWapItem> item) {
    auto page = std::make_shared<QDXItemDetailSplitViewController>();
    // A missing item, or one without num_iid, leaves itemId_ empty, so detailTabBarController()
    // later builds from the item itself.
    if (item)
        if (auto id = item->num_iid()) page->itemId_ = id->stringValue();
    page->item_ = std::move(item);
    // item_ and itemId_ are filled in before the split view is set up because the lazily built tab
    // bar reads them, and it is built only once.
    page->setUpIconSplitView();
    return page;
}

std::shared_ptr<QDXItemDetailSplitViewController> QDXItemDetailSplitViewController::initWithItemId(
    const std::string& itemId) {
    auto page = std::make_shared<QDXItemDetailSplitViewController>();
    page->itemId_ = itemId;
    page->setUpIconSplitView();
    return page;
}

QDXItemDetailSplitViewController::~QDXItemDetailSplitViewController() {
    // Each registration is undone only if it was made; observingGiveUp_ records whether
    // viewDidLoad added the observer, so a page whose view never loaded leaves the center alone.
    if (sellerHolloStatusModel_) sellerHolloStatusModel_->removeDelegate(this);
    if (observingGiveUp_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

// ---------------------------------------------------------------- parts

const std::shared_ptr<QDXItemDetailTabBarController>& QDXItemDetailSplitViewController::detailTabBarController() {
    // Made once and cached; with neither an item nor a non-empty id it stays null, and every later
    // call tries again.
    if (!detailTabBarController_) {
        if (item_) detailTabBarController_ = QDXItemDetailTabBarController::initWithWapItem(item_);
        else if (!itemId_.empty()) detailTabBarController_ = QDXItemDetailTabBarController::initWithItemId(itemId_);
    }
    return detailTabBarController_;
}

std::shared_ptr<QDIconTableViewController> QDXItemDetailSplitViewController::iconMasterController() {
    if (!iconMasterController_) {
        // Created on the first request and kept, so the split view and iconDetailController() get
        // the same column each time.
        iconMasterController_ = QDItemDetailIconTableViewController::init();
        iconMasterController_->setIconDelegate(this);
    }
    return iconMasterController_;
}

std::shared_ptr<QDItemDetailIconTableViewController> QDXItemDetailSplitViewController::iconColumn() {
    // Downcast of the cached column, which this class always creates as a
    // QDItemDetailIconTableViewController.
    return std::dynamic_pointer_cast<QDItemDetailIconTableViewController>(iconMasterController());
}

std::shared_ptr<QDExtraViewContainerController> QDXItemDetailSplitViewController::iconDetailController() {
    if (!iconDetailController_) {
        // Wrapping the tab bar creates it if needed, and asking for the column here creates the
        // column too if it does not exist yet.
        iconDetailController_ = QDExtraViewContainerController::initWithMainViewController(detailTabBarController());
        iconDetailController_->setDelegate(iconMasterController());
    }
    return iconDetailController_;
}

std::shared_ptr<QDKapiItemDetailModel> QDXItemDetailSplitViewController::itemDetailModel() const {
    // Reads only an existing tab bar and never creates it, unlike detailTabBarController(), so it
    // is null before the tab bar is built.
    return detailTabBarController_ ? detailTabBarController_->itemDetailModel() : nullptr;
}

bool QDXItemDetailSplitViewController::detailLoaded() const {
    auto model = itemDetailModel();
    // Row taps and actions are gated on this, so they do nothing while the detail is still loading
    // or has not loaded.
    return model && model->loadStatus() == QDKapiItemDetailModel::kLoaded;
}

const std::shared_ptr<QDHolloContactStatusModel>& QDXItemDetailSplitViewController::sellerHolloStatusModel() {
    // Stays null until the detail model has a seller; the first call that finds one creates the
    // model from the seller's nick and subscribes this page, so modelDidFinishLoad hears the
    // result.
    if (!sellerHolloStatusModel_) {
        auto model = itemDetailModel();
        if (model && model->seller) {
            sellerHolloStatusModel_ = QDHolloContactStatusModel::initWithContactNickName(model->seller->nick);
            sellerHolloStatusModel_->addDelegate(self<QDXItemDetailSplitViewController>());
        }
    }
    return sellerHolloStatusModel_;
}

// ---------------------------------------------------------------- icons

void QDXItemDetailSplitViewController::updateMasterIcons() {
    auto model = itemDetailModel();
    // A missing model, or one without an item, counts as not second-hand.
    const bool secondHand = model && model->item && model->item->stuffStatus == QDText(kSecondHandStatus);
    // The indices match the order icons are pushed below: second-hand gives [messaging] at 0 with
    // the other two at -1, otherwise [shop info, messaging, go to shop] at 0, 1, 2; -1 never
    // equals a row, so those taps fall through.
    if (secondHand) {
        holloIconIndex_ = 0;
        shopInfoIconIndex_ = gotoShopIconIndex_ = -1;
    } else {
        shopInfoIconIndex_ = 0;
        holloIconIndex_ = 1;
        gotoShopIconIndex_ = 2;
    }
    // Indices are reset even without a model, but no icons are built then, so the column keeps
    // whatever items it had.
    if (!model) return;
    QDIconTableViewController::Items icons;
    if (!secondHand) icons.push_back(itemPageIcon(kShopInfoIconURL));
    icons.push_back(itemPageIcon(kHolloIconURL));
    if (!secondHand) icons.push_back(itemPageIcon(kGotoShopIconURL, false));
    // Only an existing column is updated; this call never creates one.
    if (iconMasterController_) iconMasterController_->setItems(icons);
}

void QDXItemDetailSplitViewController::startGetSellerHolloStatus() {
    auto status = sellerHolloStatusModel();
    // Requests the status once: a loaded or in-flight model is left alone, and before the seller
    // is known there is no model and nothing happens.
    if (status && !status->isLoaded() && !status->isLoading()) status->getContactStatus();
}

void QDXItemDetailSplitViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDIconSplitViewController::modelDidFinishLoad(model);
    // The base class sees every model first; here only the seller status model's load counts, and
    // only when a messaging row exists and the column has been made.
    if (!model || model != sellerHolloStatusModel_ || holloIconIndex_ < 0 || !iconMasterController_) return;
    // Replaces the messaging icon in place, with the online picture or back to the plain one.
    iconMasterController_->updateIconItemWithIndexNewItem(
        uint32_t(holloIconIndex_), itemPageIcon(sellerHolloStatusModel_->online() ? kHolloOnlineIconURL : kHolloIconURL));
}

std::shared_ptr<UIViewController> QDXItemDetailSplitViewController::controllerForObjectAtIndexPath(
    const std::shared_ptr<NSObject>&, const NSIndexPath& indexPath) {
    // Before the detail has loaded, no row opens a panel.
    if (!detailLoaded()) return nullptr;
    auto model = itemDetailModel();
    const int row = int(indexPath.row());
    // The shop-info panel is made once and reused on later taps until viewDidUnload drops it.
    if (row == shopInfoIconIndex_) {
        if (!shopInfoController_) {
            std::optional<std::string> sellerId;
            // The seller's number; the detail answer gives it as the uid.
            if (model->seller && model->seller->user_id) sellerId = model->seller->user_id->stringValue();
            else if (model->seller) sellerId = itemPageText(model->seller->uid);
            // sellerId may be nullopt when there is no seller or no id for it.
            shopInfoController_ = QDXShopInfoViewController::initWithSellerId(sellerId);
        }
        return shopInfoController_;
    }
    if (row == holloIconIndex_) {
        // Each tap drops the old helper and starts a fresh chat; no panel is returned for this
        // row, and the helper reports back through its delegate, this page.
        chatHelper_.reset();
        chatHelper_ = QDHolloChatHelper::chatHelperWithTargetQuendaUserNickNameParentViewController(
            model->seller ? model->seller->nick : std::nullopt, nullptr);
        chatHelper_->setDelegate(self());
        chatHelper_->startChat();
    }
    return nullptr;
}

void QDXItemDetailSplitViewController::performActionForObjectAtIndexPath(const std::shared_ptr<NSObject>&,
                                                                         const NSIndexPath& indexPath) {
    // Only the go-to-shop row acts, and only once the detail has loaded.
    if (!detailLoaded() || int(indexPath.row()) != gotoShopIconIndex_) return;
    auto model = itemDetailModel();
    const auto sellerUid = model->seller ? itemPageText(model->seller->uid) : std::nullopt;
    auto stack = UIViewControllerQDNavigationController::qdNavigationController(*this);
    if (!stack) return;
    const auto& controllers = stack->viewControllers();
    // If the screen right below is a shop screen for the same seller uid, popping is enough. E.g.
    // the stack [shop(uid 7), this page] pops back to that shop instead of pushing a second copy.
    // A missing uid never matches, so the code falls through to the push.
    if (controllers.size() > 1) {
        auto below = std::dynamic_pointer_cast<QDShopSplitViewController>(controllers[controllers.size() - 2]);
        if (below && sellerUid && below->sellerId() == sellerUid) {
            stack->popViewControllerWithTransitionStyle(QDTransitionStyleSlideRight);
            return;
        }
    }
    // Otherwise a new shop screen is pushed with the seller's uid and nick, either of which may be
    // nullopt.
    auto shop = QDShopSplitViewController::init();
    shop->setSellerId(sellerUid);
    shop->setSellerNick(model->seller ? model->seller->nick : std::nullopt);
    stack->pushViewControllerWithTransitionStyle(shop, QDTransitionStyleSlideLeft);
}

// ---------------------------------------------------------------- chat

void QDXItemDetailSplitViewController::openChatViewWithTargetUserId(const std::optional<std::string>& targetUserId) {
    // Ignored unless the view is appearing, so a chat callback for a page that is not on screen
    // opens nothing.
    if (!isViewAppearing()) return;
    auto column = iconColumn();
    if (!column || holloIconIndex_ < 0) return;
    // A missing target id is passed as an empty Value, so the initializer still receives its
    // single argument.
    Value args[] = {targetUserId ? Value(*targetUserId) : Value()};
    auto chat = std::dynamic_pointer_cast<UIViewController>(
        NSObjectCreateByNameWithInitializer(kChatScreenClass, "initWithTargetHolloId:", args, UIViewController::staticClass()));
    if (!chat) return;
    if (auto model = itemDetailModel()) {
        // The title and web link are set by key only when the detail model exists, and the title
        // only when the item has one.
        if (model->item && model->item->title) chat->setValueForKey(Value(*model->item->title), "itemTitle");
        chat->setValueForKey(Value(model->itemLinkForWeb()), "itemURLPath");
    }
    column->presentPanelForIconAtRow(chat, holloIconIndex_);
}

void QDXItemDetailSplitViewController::receiveHolloDidGiveUpLoginNotification(const std::shared_ptr<NSObject>&) {
    // The chat class is looked up by name at call time; if it is absent, no panel is open, or the
    // open panel is another screen such as shop info, nothing is dismissed.
    Class chatClass = NSClassFromString(kChatScreenClass);
    auto container = iconDetailController_;
    if (container && chatClass && container->extraViewController() &&
        container->extraViewController()->isKindOfClass(chatClass))
        container->dismissExtraViewControllerAnimated(true);
}

// ---------------------------------------------------------------- page

void QDXItemDetailSplitViewController::becomeActive() {
    // Forwarded only to an existing tab bar; activation never creates it.
    if (detailTabBarController_) detailTabBarController_->becomeActive();
}

void QDXItemDetailSplitViewController::becomeInactive() {
    if (detailTabBarController_) detailTabBarController_->becomeInactive();
}

Value QDXItemDetailSplitViewController::dataForUserTrack() const {
    Dictionary data;
    std::optional<std::string> id;
    // Picks the item id in order: the detail model's itemNumId, then the wap item's item_id, then
    // the id given at creation, skipping empty strings at each step; e.g. a model without an item,
    // a wap item_id of "" and an itemId_ of "42" give "42".
    if (auto model = itemDetailModel(); model && model->item) id = itemPageText(model->item->itemNumId);
    if (!id && item_ && item_->item_id) id = itemPageText(item_->item_id);
    if (!id && !itemId_.empty()) id = itemId_;
    if (id) data.set("item_id", Value(*id));
    // The nearest enclosing home controller's tracking entries are set after item_id, so they are
    // applied last.
    if (auto home = UIViewControllerQDAdditions::nearestSuperController<QDXItemDetailHomeController>(*this)) {
        const Value extra = home->dataForItemDetailUserTrack();
        if (const auto& entries = extra.dictionaryPtr())
            for (const auto& [key, value] : *entries) data.set(key, value);
    }
    return Value(std::move(data));
}

void QDXItemDetailSplitViewController::viewDidLoad() {
    QDIconSplitViewController::viewDidLoad();
    view()->layer()->setCornerRadius(kCornerRadius);
    view()->layer()->setMasksToBounds(true);
    // Registered with an empty object so the notification reaches this page from any sender; the
    // flag tells the destructor to remove it.
    NSNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        self(), "receiveHolloDidGiveUpLoginNotification:", NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN, Value());
    observingGiveUp_ = true;
}

void QDXItemDetailSplitViewController::viewDidUnload() {
    QDIconSplitViewController::viewDidUnload();
    // Stops observing and drops the shop-info panel and the seller status model, unsubscribing it
    // before release; both are rebuilt from the data on later use.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    observingGiveUp_ = false;
    shopInfoController_.reset();
    if (sellerHolloStatusModel_) sellerHolloStatusModel_->removeDelegate(this);
    sellerHolloStatusModel_.reset();
}
