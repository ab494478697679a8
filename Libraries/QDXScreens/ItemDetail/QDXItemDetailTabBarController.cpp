/*
 * Runs the item page's tab bar. The factories record the item and its id and build the three strip
 * entries; loadView makes the header, the strip and the content area. Selecting a strip row makes
 * that tab's screen on first use and swaps its view into the content area. The detail screen's
 * load callback shows the strip, fills the rate and deal counts and asks for the favourite state.
 * Header taps go through the login gate to the favourite or cart request models, which answer
 * through the selectors registered below.
 */
#include "QDXItemDetailTabBarController.h"

#include <cstdlib>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Cart/QDCartChangeModels.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemCollectionCheckModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemAddToCartSkuViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailActionSupport.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailRootView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSplitViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemSellRecordsViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemShareListViewController.h"
#include "Libraries/QDXScreens/Search/QDFavoriteAddItemModel.h"
#include "Libraries/QDXScreens/Search/QDFavoriteDeleteItemModel.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

// The action models call back by selector string, so each string given to
// setActionFinishedSelector or setActionFailedSelector below must name one of these entries.
QD_REGISTER_CLASS(QDXItemDetailTabBarController, b) {
    b.initializer("initWithWapItem:", &QDXItemDetailTabBarController::initWithWapItem);
    b.initializer("initWithItemId:", &QDXItemDetailTabBarController::initWithItemId);
    b.readonlyProperty("itemId", &QDXItemDetailTabBarController::itemId);
    b.readonlyProperty("isItemFavrited", &QDXItemDetailTabBarController::isItemFavrited);
    b.selector("becomeActive", &QDXItemDetailTabBarController::becomeActive);
    b.selector("becomeInactive", &QDXItemDetailTabBarController::becomeInactive);
    b.selector("favoriteAddItemFinished:", &QDXItemDetailTabBarController::favoriteAddItemFinished);
    b.selector("favoriteAddItemFailed:", &QDXItemDetailTabBarController::favoriteAddItemFailed);
    b.selector("favoriteDeleteItemFinished:", &QDXItemDetailTabBarController::favoriteDeleteItemFinished);
    b.selector("favoriteDeleteItemFailed:", &QDXItemDetailTabBarController::favoriteDeleteItemFailed);
    b.selector("favoriteCheckFinished:", &QDXItemDetailTabBarController::favoriteCheckFinished);
    b.selector("itemAddCartFinished:", &QDXItemDetailTabBarController::itemAddCartFinished);
    b.selector("itemAddCartFailed:", &QDXItemDetailTabBarController::itemAddCartFailed);
    b.selector("layoutSubViews", &QDXItemDetailTabBarController::layoutSubViews);
}

namespace {

namespace actions = QDXItemDetailActionSupport;

// One reuse identifier serves every strip row, since all rows use the same cell class.
constexpr const char* kTabBarCellIdentifier = "Cell";
constexpr const char* kTabBarPricePrefix = "¥";
constexpr const char* kTabBarAddingFavorite = "添加收藏";
constexpr const char* kTabBarRemovingFavorite = "取消收藏";
constexpr const char* kTabBarFavoriteAdded = "添加收藏成功";
constexpr const char* kTabBarFavoriteRemoved = "取消收藏成功";
constexpr const char* kTabBarAddFavoriteFailed = "添加收藏失败";
constexpr const char* kTabBarRemoveFavoriteFailed = "取消收藏失败";
constexpr const char* kTabBarAddingToCart = "加入购物车...";
constexpr const char* kTabBarAddedToCart = "添加到购物车成功";
constexpr const char* kTabBarQuantityLack = "库存不足,添加到购物车失败";
constexpr const char* kTabBarAddToCartFailed = "添加到购物车失败";

// Takes a grey level as a fraction from 0 to 1 and puts it in all three channels at full alpha;
// for example 241/255 gives the strip's background.
std::shared_ptr<UIColor> tabBarShade(double shade) { return UIColor::colorWithRedGreenBlueAlpha(shade, shade, shade, 1); }

}  // namespace

QDXItemDetailTabBarController::QDXItemDetailTabBarController() = default;

std::shared_ptr<QDXItemDetailTabBarController> QDXItemDetailTabBarController::initWithWapItem(
    std::shared_ptr<QDWapItem> item) {
    auto controller = std::make_shared<QDXItemDetailTabBarController>();
    // A null item or one with no num_iid leaves itemId_ empty, and the favourite and cart requests
    // then send that empty id.
    if (item) {
        if (auto id = item->num_iid()) controller->itemId_ = id->stringValue();
    }
    controller->item_ = std::move(item);
    // The entries must exist before the strip's table asks for rows, because the data source and
    // the load callback index tabItems_ directly.
    controller->buildTabs();
    return controller;
}

std::shared_ptr<QDXItemDetailTabBarController> QDXItemDetailTabBarController::initWithItemId(const std::string& itemId) {
    auto controller = std::make_shared<QDXItemDetailTabBarController>();
    controller->itemId_ = itemId;
    controller->buildTabs();
    return controller;
}

QDXItemDetailTabBarController::~QDXItemDetailTabBarController() {
    // Detaches every action model, alert and table already made from this controller before it
    // goes away, so that none of them calls back into it. Then each existing tab screen is removed
    // as a child.
    for (QDActionModelSelectors* model : std::initializer_list<QDActionModelSelectors*>{
             favoriteAddItemModel_.get(), favoriteDeleteItemModel_.get(), favoriteCheckModel_.get(),
             itemAddCartModel_.get()})
        if (model) model->setActionDelegate(nullptr);
    if (reloginAlert_) reloginAlert_->setDelegate(nullptr);
    if (tabItemsTableView_) {
        tabItemsTableView_->setDelegate(nullptr);
        tabItemsTableView_->setDataSource(nullptr);
    }
    forEachTabScreen([this](const std::shared_ptr<UIViewController>& screen) {
        UIViewControllerQDAdditions::removeQdChildViewController(*this, screen);
    });
}

void QDXItemDetailTabBarController::buildTabs() {
    // Row n takes kTabTitles[n] and kTabImageURLs[n], so both arrays must keep the order details,
    // rates, deals. The info starts empty, and the load callback later writes counts into rows 1
    // and 2.
    for (size_t row = 0; row < tabItems_.size(); ++row)
        tabItems_[row] = QDXItemDetailTabBarItem::initWithTitleImageInfo(
            kTabTitles[row], URLImageResponse::cachedImageForURL(kTabImageURLs[row]), std::string());
}

// ---------------------------------------------------------------- tab screens

template <class F>
void QDXItemDetailTabBarController::forEachTabScreen(F&& f) const {
    // Rows 0 to 2 match the cases of existingTabScreen. Screens not made yet are skipped, so
    // forwarding a call never creates one.
    for (int row = 0; row < 3; ++row)
        if (auto screen = existingTabScreen(row)) f(screen);
}

// Unlike tabScreen this never creates a screen; a row outside 0 to 2 gives nil.
std::shared_ptr<UIViewController> QDXItemDetailTabBarController::existingTabScreen(int row) const {
    switch (row) {
        case 0: return itemDetailViewController_;
        case 1: return itemRateListViewController_;
        case 2: return itemSellRecordsViewController_;
        default: return nullptr;
    }
}

void QDXItemDetailTabBarController::adopt(const std::shared_ptr<UIViewController>& screen) {
    UIViewControllerQDAdditions::addQdChildViewController(*this, screen);
}

const std::shared_ptr<QDXItemDetailViewController>& QDXItemDetailTabBarController::itemDetailViewController() {
    // The detail screen takes this controller as its delegate so that it reports its finished load
    // to itemDetailViewControllerItemDetailModelDidFinished.
    if (!itemDetailViewController_) {
        itemDetailViewController_ = QDXItemDetailViewController::initWithItemId(itemId_);
        itemDetailViewController_->setDelegate(this);
        adopt(itemDetailViewController_);
    }
    return itemDetailViewController_;
}

const std::shared_ptr<QDXItemRateListViewController>& QDXItemDetailTabBarController::itemRateListViewController() {
    if (!itemRateListViewController_) {
        auto model = itemDetailModel();
        // Uses the loaded detail item when there is one. Otherwise it falls back to the wap item's
        // num_iid (not itemId_); with no wap item the id stays default.
        if (model && model->item) {
            itemRateListViewController_ = QDXItemRateListViewController::initWithKapiItem(model->item);
        } else {
            QDText id;
            if (item_)
                if (auto number = item_->num_iid()) id = number->stringValue();
            itemRateListViewController_ = QDXItemRateListViewController::initWithItemId(id);
        }
        adopt(itemRateListViewController_);
    }
    return itemRateListViewController_;
}

const std::shared_ptr<QDXItemSellRecordsViewController>& QDXItemDetailTabBarController::itemSellRecordsViewController() {
    if (!itemSellRecordsViewController_) {
        auto model = itemDetailModel();
        // Passes nil when the detail screen has not been made, because itemDetailModel() never
        // creates it.
        itemSellRecordsViewController_ = QDXItemSellRecordsViewController::initWithWapItem(model ? model->qdWapItem() : nullptr);
        adopt(itemSellRecordsViewController_);
    }
    return itemSellRecordsViewController_;
}

// Creates the screen for the row if needed. A row outside 0 to 2 gives nil, which the selection
// handler treats as nothing to show.
std::shared_ptr<UIViewController> QDXItemDetailTabBarController::tabScreen(int row) {
    switch (row) {
        case 0: return itemDetailViewController();
        case 1: return itemRateListViewController();
        case 2: return itemSellRecordsViewController();
        default: return nullptr;
    }
}

std::shared_ptr<QDKapiItemDetailModel> QDXItemDetailTabBarController::itemDetailModel() const {
    return itemDetailViewController_ ? itemDetailViewController_->itemDetailModel() : nullptr;
}

// This gates the header actions and the favourite refresh on appearance. It is false until the
// detail screen exists and its model reports kLoaded.
bool QDXItemDetailTabBarController::detailLoaded() const {
    auto model = itemDetailModel();
    return model && model->loadStatus() == QDKapiItemDetailModel::kLoaded;
}

// ---------------------------------------------------------------- action models

const std::shared_ptr<QDFavoriteAddItemModel>& QDXItemDetailTabBarController::favoriteAddItemModel() {
    // Each action model is made once, with this controller as its delegate and the selector names
    // its answers arrive under.
    if (!favoriteAddItemModel_) {
        favoriteAddItemModel_ = std::make_shared<QDFavoriteAddItemModel>();
        favoriteAddItemModel_->setActionDelegate(self());
        favoriteAddItemModel_->setActionFinishedSelector("favoriteAddItemFinished:");
        favoriteAddItemModel_->setActionFailedSelector("favoriteAddItemFailed:");
    }
    return favoriteAddItemModel_;
}

const std::shared_ptr<QDFavoriteDeleteItemModel>& QDXItemDetailTabBarController::favoriteDeleteItemModel() {
    if (!favoriteDeleteItemModel_) {
        favoriteDeleteItemModel_ = std::make_shared<QDFavoriteDeleteItemModel>();
        favoriteDeleteItemModel_->setActionDelegate(self());
        favoriteDeleteItemModel_->setActionFinishedSelector("favoriteDeleteItemFinished:");
        favoriteDeleteItemModel_->setActionFailedSelector("favoriteDeleteItemFailed:");
    }
    return favoriteDeleteItemModel_;
}

const std::shared_ptr<QDItemCollectionCheckModel>& QDXItemDetailTabBarController::favoriteCheckModel() {
    // Only a finished selector is set for the check model.
    if (!favoriteCheckModel_) {
        favoriteCheckModel_ = std::make_shared<QDItemCollectionCheckModel>();
        favoriteCheckModel_->setActionDelegate(self());
        favoriteCheckModel_->setActionFinishedSelector("favoriteCheckFinished:");
    }
    return favoriteCheckModel_;
}

const std::shared_ptr<QDAuctionAddCartModel>& QDXItemDetailTabBarController::itemAddCartModel() {
    if (!itemAddCartModel_) {
        itemAddCartModel_ = std::make_shared<QDAuctionAddCartModel>();
        itemAddCartModel_->setActionDelegate(self());
        itemAddCartModel_->setActionFinishedSelector("itemAddCartFinished:");
        itemAddCartModel_->setActionFailedSelector("itemAddCartFailed:");
    }
    return itemAddCartModel_;
}

// ---------------------------------------------------------------- views

void QDXItemDetailTabBarController::loadView() {
    // The strip sits flush right and is kStripWidth wide, with header and content to its left. For
    // a 1024 by 748 frame, the strip is at x 964, the header is 964 by 130, and the content starts
    // at y 130 and is 618 high.
    const CGRect frame = UIScreen::mainScreen()->applicationFrame();
    const double width = frame.size.width, height = frame.size.height;
    // The container sizes the view after the appearance calls: a new size lays it out again.
    auto root = std::make_shared<QDXItemDetailRootView>(CGRectMake(0, 0, width, height));
    // The closure captures the controller weakly because the root view is owned by this
    // controller; a strong capture would keep both alive. A gone controller makes the callback a
    // no-op.
    root->sizeChanged = [weak = weakSelf<QDXItemDetailTabBarController>()] {
        if (auto self = weak.lock()) self->layoutSubViews();
    };
    root->setBackgroundColor(QDXStyleSheet::globalColor("gray252Color"));
    setView(root);

    tabItemsTableView_ = std::make_shared<UITableView>(CGRectMake(width - kStripWidth, 0, kStripWidth, height),
                                                       UITableViewStylePlain);
    tabItemsTableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tabItemsTableView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleHeight);
    // The strip stays hidden until a loaded detail reaches the load callback.
    tabItemsTableView_->setHidden(true);
    root->addSubview(tabItemsTableView_);

    const unsigned resizing = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin |
                              UIViewAutoresizingFlexibleBottomMargin;
    detailHeaderView_ = std::make_shared<QDXItemDetailHeaderView>(CGRectMake(0, 0, width - kStripWidth, kHeaderHeight));
    detailHeaderView_->setDelegate(this);
    detailHeaderView_->setBackgroundColor(tabBarShade(kHeaderShade));
    detailHeaderView_->setAutoresizingMask(resizing);
    // Title and price come only from a wap item. For a controller made by id they stay unset until
    // setItemDetailModel runs in the load callback.
    if (item_) {
        detailHeaderView_->setTitle(item_->title().value_or(""));
        detailHeaderView_->setPrice(std::string(kTabBarPricePrefix) + item_->price().value_or(""));
    }
    root->addSubview(detailHeaderView_);

    contentContainer_ = std::make_shared<UIView>(CGRectMake(0, kHeaderHeight, width - kStripWidth, height - kHeaderHeight));
    contentContainer_->setBackgroundColor(QDXStyleSheet::globalColor("gray252Color"));
    contentContainer_->setAutoresizingMask(resizing);
    root->addSubview(contentContainer_);
}

void QDXItemDetailTabBarController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Delegate and data source are wired here, after loadView has made the table. Scrolling is off
    // because the three rows are fixed at kStripRowHeight each.
    tabItemsTableView_->setDelegate(this);
    tabItemsTableView_->setDataSource(this);
    tabItemsTableView_->setScrollEnabled(false);
    tabItemsTableView_->setBackgroundColor(tabBarShade(kStripShade));
}

void QDXItemDetailTabBarController::viewDidUnload() {
    UIViewController::viewDidUnload();
    // Delegates are cleared before the table is released. The tab screens drop their views but the
    // controllers themselves are kept, so their state survives the unload.
    if (tabItemsTableView_) {
        tabItemsTableView_->setDelegate(nullptr);
        tabItemsTableView_->setDataSource(nullptr);
    }
    tabItemsTableView_.reset();
    detailHeaderView_.reset();
    contentContainer_.reset();
    forEachTabScreen([](const std::shared_ptr<UIViewController>& screen) {
        screen->setView(nullptr);
        screen->viewDidUnload();
    });
}

void QDXItemDetailTabBarController::layoutSubViews() {
    // Returns before the view exists, because the header, content and strip are only made in
    // loadView. For a width of 1024, the header and content start at x 18 and are 928 wide, and
    // the strip is at x 964.
    if (!isViewLoaded()) return;
    const CGSize size = view()->bounds().size;
    detailHeaderView_->setFrame(CGRectMake(kSideInset, 0, size.width - 96, kHeaderHeight));
    contentContainer_->setFrame(CGRectMake(kSideInset, kHeaderHeight, size.width - 96, size.height - kHeaderHeight));
    tabItemsTableView_->setFrame(CGRectMake(size.width - kStripWidth, 0, kStripWidth, size.height));
}

void QDXItemDetailTabBarController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Layout runs on each appearance because the container may have resized the view while it was
    // away.
    layoutSubViews();
    // The favourite may have changed while the page was away (removed in the favourites, another
    // user logged in): the heart is read again. The first appearance comes before the detail,
    // whose answer checks it.
    if (detailLoaded()) refreshFavoriteState();
    // Only screens already made hear the appearance; the shown screen's own first appearance comes
    // from the selection handler.
    forEachTabScreen([animated](const std::shared_ptr<UIViewController>& screen) { screen->viewWillAppear(animated); });
}

void QDXItemDetailTabBarController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                             double duration) {
    UIViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    forEachTabScreen([&](const std::shared_ptr<UIViewController>& screen) {
        screen->willRotateToInterfaceOrientationDuration(orientation, duration);
    });
}

void QDXItemDetailTabBarController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                     double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // Layout runs again inside the rotation animation, so the header, content and strip move to
    // the new size together with the rotation.
    layoutSubViews();
    forEachTabScreen([&](const std::shared_ptr<UIViewController>& screen) {
        screen->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    });
}

void QDXItemDetailTabBarController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
    forEachTabScreen([&](const std::shared_ptr<UIViewController>& screen) {
        screen->didRotateFromInterfaceOrientation(fromOrientation);
    });
}

// ---------------------------------------------------------------- strip

std::shared_ptr<UITableViewCell> QDXItemDetailTabBarController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    // Reuses a strip cell when the table has one and otherwise makes a new one. A row outside
    // tabItems_ gets a nil item, which clears the image and hides the count.
    auto cell = std::dynamic_pointer_cast<QDXItemDetailTabBarCell>(
        tableView->dequeueReusableCellWithIdentifier(kTabBarCellIdentifier));
    if (!cell) cell = std::make_shared<QDXItemDetailTabBarCell>(UITableViewCellStyleDefault, kTabBarCellIdentifier);
    const int64_t row = indexPath.row();
    cell->setDetailTabBarItem(row >= 0 && row < int64_t(tabItems_.size()) ? tabItems_[size_t(row)] : nullptr);
    return cell;
}

// Rows outside the three tabs are ignored before any tracking or screen creation happens.
void QDXItemDetailTabBarController::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    const int64_t row = indexPath.row();
    if (row < 0 || row >= int64_t(tabItems_.size())) return;
    QDXPage::ctrlClickedOnPage(kTabClickNames[row], trackingPage());
    auto screen = tabScreen(int(row));
    // Selecting the tab already shown does nothing, so its view is not added twice.
    if (!screen || screen == selectedViewController_) return;
    // The old view is removed only if loaded, because calling view() on an unloaded screen would
    // load it just to remove it.
    if (selectedViewController_ && selectedViewController_->isViewLoaded())
        selectedViewController_->view()->removeFromSuperview();
    // Touching view() forces loadView, so that contentContainer_ exists before the new screen is
    // sized to it.
    if (!isViewLoaded()) view();
    screen->view()->setFrame(contentContainer_->bounds());
    screen->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The appearance calls surround addSubview so that the screen sees will-appear before it is on
    // screen and did-appear after.
    screen->viewWillAppear(true);
    contentContainer_->addSubview(screen->view());
    screen->viewDidAppear(true);
    selectedViewController_ = screen;
}

// ---------------------------------------------------------------- item page

std::shared_ptr<UIViewController> QDXItemDetailTabBarController::itemPage() const {
    // Walks up the parent chain to the first instance of the class named kSplitPageClassName. It
    // gives nil when that class is not registered or no parent matches.
    Class page = NSClassFromString(QDXItemDetailViewController::kSplitPageClassName);
    if (!page) return nullptr;
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController())
        if (parent->isKindOfClass(page)) return parent;
    return nullptr;
}

Value QDXItemDetailTabBarController::trackingPage() const {
    auto page = itemPage();
    // Outside an item page the click is tracked with an empty Value.
    return page ? Value(std::static_pointer_cast<NSObject>(page)) : Value();
}

void QDXItemDetailTabBarController::becomeActive() {
    // The view is loaded first because the strip table only exists after loadView.
    if (!isViewLoaded()) view();
    const auto selected = tabItemsTableView_->indexPathForSelectedRow();
    // When no row is selected, row 0 is selected and the selection handler is called directly, so
    // the details screen is shown and made current.
    if (!selected) {
        const NSIndexPath first(0, 0);
        tabItemsTableView_->selectRowAtIndexPathAnimatedScrollPosition(first, false, UITableViewScrollPositionMiddle);
        tableViewDidSelectRowAtIndexPath(tabItemsTableView_.get(), first);
    }
    const auto now = tabItemsTableView_->indexPathForSelectedRow();
    // The web content loads only while the details tab is the selected one.
    if (now && now->row() == 0) itemDetailViewController()->startLoadWebData();
}

void QDXItemDetailTabBarController::becomeInactive() {
    // Only the detail screen's web view is released; the tabs and their selection are kept for the
    // next activation.
    if (itemDetailViewController_) itemDetailViewController_->cleanupItemWebView();
}

// Non-numeric or missing text counts as 0. For example, "0" or "abc" gives "", "7" gives "7", and
// "250" gives "99+". A negative number comes back as its own text.
std::string QDXItemDetailTabBarController::tabCountText(const std::optional<std::string>& count) {
    const long long value = count ? std::atoll(count->c_str()) : 0;
    if (value == 0) return "";
    if (value >= kCountCap) return kCountCapText;
    return *count;
}

void QDXItemDetailTabBarController::itemDetailViewControllerItemDetailModelDidFinished(QDXItemDetailViewController*,
                                                                                      QDKapiItemDetailModel* model) {
    // The favourite check is sent on every load callback while a user is logged in, even when the
    // load failed.
    if (VOX::isLoggedIn()) favoriteCheckModel()->checkoutItemIsCollected(itemId_);
    if (!model || model->loadStatus() != QDKapiItemDetailModel::kLoaded) return;
    if (!isViewLoaded()) view();
    tabItemsTableView_->setHidden(false);
    detailHeaderView_->setItemDetailModel(itemDetailModel());
    if (model->item) {
        // Row 2 (deals) shows the sold quantity and row 1 (rates) the evaluation count.
        tabItems_[2]->setInfo(tabCountText(model->item->totalSoldQuantity));
        tabItems_[1]->setInfo(tabCountText(model->item->evaluateCount));
    }
    // reloadData drops the selection, so it is saved first and restored afterwards without
    // scrolling.
    const auto selected = tabItemsTableView_->indexPathForSelectedRow();
    tabItemsTableView_->reloadData();
    if (selected)
        tabItemsTableView_->selectRowAtIndexPathAnimatedScrollPosition(*selected, false, UITableViewScrollPositionNone);
    if (auto page = std::dynamic_pointer_cast<QDXItemDetailSplitViewController>(itemPage())) {
        page->updateMasterIcons();
        page->startGetSellerHolloStatus();
    }
}

// ---------------------------------------------------------------- header actions

void QDXItemDetailTabBarController::itemDetailHeaderViewActionWithType(QDXItemDetailHeaderView*, int type) {
    // Type 0 is share, 1 favourite and 2 add to cart; other types, and any tap before the detail
    // has loaded, are ignored. Share needs no login and opens its panel directly.
    if (!detailLoaded() || type < 0 || type > 2) return;
    QDXPage::ctrlClickedOnPage(kActionClickNames[type], trackingPage());
    if (type == 0) {
        pushStep(QDXItemShareListViewController::initWithItemDetialModel(itemDetailModel()), kSharePanelWidth, true);
        return;
    }
    authorizeThen(type);
}

void QDXItemDetailTabBarController::authorizeThen(int type) {
    // The gate is looked up by class name; when it is not registered, the action is dropped
    // without notice.
    Class gate = NSClassFromString(kLoginGateClassName);
    if (!gate) return;
    // The completion holds the controller weakly. It acts only when the login succeeded and the
    // controller still exists, with type 1 toggling the favourite and any other type adding to the
    // cart.
    auto done = NSBlock::blockWithFunction([weak = weakSelf<QDXItemDetailTabBarController>(), type](bool loggedIn) {
        auto self = weak.lock();
        if (!self || !loggedIn) return;
        if (type == 1) self->toggleFavorite();
        else self->addToCart();
    });
    Value args[] = {Value(done)};
    performClassSelector(gate, kLoginGateSelector, args);
}

void QDXItemDetailTabBarController::pushStep(const std::shared_ptr<UIViewController>& panel, double width,
                                             bool clearMask) {
    // Uses the same width in both orientations. Nothing is pushed without a panel, for example
    // when the web page class could not be made, or when no step navigation holds this controller.
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    if (!panel || !steps) return;
    auto info = QDStepNavigationContentInfo::defaultContentInfo();
    info->setWidthForLandscape(float(width));
    info->setWidthForPortrait(float(width));
    if (clearMask) info->setColorForPreviousContentMask(UIColor::clearColor());
    steps->pushViewControllerWithContentInfoAnimated(panel, info, true);
}

void QDXItemDetailTabBarController::toggleFavorite() {
    auto hud = QDProgressHUDHelper::sharedHUDHelper();
    // Chooses delete or add from the last known favourite state, which comes from the check answer
    // or from the previous toggle.
    if (isItemFavrited_) {
        favoriteDeleteItemModel()->deleteFavoriteItemType(itemId_ + "1", kFavoriteType);
        hud->showLoadingInWindowOfScreenWithText(*this, kTabBarRemovingFavorite);
    } else {
        favoriteAddItemModel()->addFavoriteItemType(itemId_, kFavoriteType);
        hud->showLoadingInWindowOfScreenWithText(*this, kTabBarAddingFavorite);
    }
}

void QDXItemDetailTabBarController::addToCart() {
    auto model = itemDetailModel();
    if (!model) return;
    const int32_t tags = model->item ? model->item->tagValue() : 0;
    // Tag bit 0x4 picks which preference decides: tags 0x5 read the B switch, tags 0x2 the C
    // switch.
    const bool web = (tags & 0x4) ? QDPrefsHelper::isBDetailH5Enabled() : QDPrefsHelper::isCDetailH5Enabled();
    if (web) {
        Value args[] = {Value(std::static_pointer_cast<NSObject>(model))};
        // The web page is made by class name; when that fails, the cast gives nil and pushStep
        // does nothing.
        auto page = std::dynamic_pointer_cast<UIViewController>(NSObjectCreateByNameWithInitializer(
            kItemWebPageClassName, "initWithKapiItemDetail:", args, UIViewController::staticClass()));
        pushStep(page, kItemWebPageWidth, false);
        return;
    }
    // A SKU item needs a SKU chosen first, so it gets the picker panel; any other item is sent
    // straight away with an empty SKU.
    if (model->isSkuItem()) {
        pushStep(QDXItemAddToCartSkuViewController::initWithKapiItemDetail(model), kCartPanelWidth, true);
        return;
    }
    itemAddCartModel()->addCartItemItemSKU(itemId_, Value());
    QDProgressHUDHelper::sharedHUDHelper()->showLoadingInWindowOfScreenWithText(*this, kTabBarAddingToCart);
}

// ---------------------------------------------------------------- answers

void QDXItemDetailTabBarController::favoriteChanged(bool faved) {
    // Shows the success HUD, stores the new state and passes it to the header and the detail
    // screen. It then posts a badge change of +1 for an added favourite or -1 for a removed one.
    QDProgressHUDHelper::sharedHUDHelper()->hideWithImageTextAfterDelay(
        URLImageResponse::cachedImageForURL(actions::kCheckmarkImageURL),
        faved ? kTabBarFavoriteAdded : kTabBarFavoriteRemoved, actions::kHUDResultDelay);
    isItemFavrited_ = faved;
    if (detailHeaderView_) detailHeaderView_->setFaved(faved);
    if (itemDetailViewController_) itemDetailViewController_->favoriteChanged(faved);
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        actions::kFavoriteBadgeNotification, Value(),
        QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(-1, faved ? 1 : -1, true));
}

void QDXItemDetailTabBarController::favoriteFailed(const std::shared_ptr<NSObject>& request, const char* text) {
    auto hud = QDProgressHUDHelper::sharedHUDHelper();
    // When the session is no longer valid, the HUD closes at once and a relogin alert opens,
    // tagged with the action to repeat. The alert is kept so that the destructor can detach it.
    if (actions::isLoginInvalid(request)) {
        hud->hideAfterDelay(0);
        reloginAlert_ = actions::showReloginAlert(request, this, kFavoriteAlertTag);
        return;
    }
    hud->hideWithTextAfterDelay(text, actions::kHUDResultDelay);
    // On any other failure the actual state is asked again, so the heart does not stay out of step
    // with the server.
    favoriteCheckModel()->checkoutItemIsCollected(itemId_);
}

void QDXItemDetailTabBarController::favoriteAddItemFinished(const std::shared_ptr<NSObject>&) { favoriteChanged(true); }

void QDXItemDetailTabBarController::favoriteAddItemFailed(const std::shared_ptr<NSObject>& request) {
    favoriteFailed(request, kTabBarAddFavoriteFailed);
}

void QDXItemDetailTabBarController::favoriteDeleteItemFinished(const std::shared_ptr<NSObject>&) {
    favoriteChanged(false);
}

void QDXItemDetailTabBarController::favoriteDeleteItemFailed(const std::shared_ptr<NSObject>& request) {
    favoriteFailed(request, kTabBarRemoveFavoriteFailed);
}

void QDXItemDetailTabBarController::refreshFavoriteState() {
    // Logged out, no request is sent and the heart is cleared locally.
    if (VOX::isLoggedIn()) {
        favoriteCheckModel()->checkoutItemIsCollected(itemId_);
        return;
    }
    isItemFavrited_ = false;
    if (detailHeaderView_) detailHeaderView_->setFaved(false);
}

void QDXItemDetailTabBarController::favoriteCheckFinished(const std::shared_ptr<NSObject>&) {
    // Reads the result from the stored check model, whose answer this callback reports.
    isItemFavrited_ = favoriteCheckModel_ && favoriteCheckModel_->isCollected();
    if (detailHeaderView_) detailHeaderView_->setFaved(isItemFavrited_);
}

void QDXItemDetailTabBarController::itemAddCartFinished(const std::shared_ptr<NSObject>& request) {
    QDProgressHUDHelper::sharedHUDHelper()->hideWithImageTextAfterDelay(
        URLImageResponse::cachedImageForURL(actions::kCheckmarkImageURL), kTabBarAddedToCart, actions::kHUDResultDelay);
    // The cart notification uses the SKU id sent with the request when there is one, otherwise the
    // item id, and otherwise it is a bare badge notification.
    if (auto sku = actions::sentText(request, "skuId")) {
        actions::postCartAdded(*sku, false);
    } else if (auto item = actions::sentText(request, "itemNumId")) {
        actions::postCartAdded(*item, true);
    } else {
        NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(actions::kCartBadgeNotification, Value(),
                                                                                  Value());
    }
}

void QDXItemDetailTabBarController::itemAddCartFailed(const std::shared_ptr<NSObject>& request) {
    auto hud = QDProgressHUDHelper::sharedHUDHelper();
    if (actions::isLoginInvalid(request)) {
        hud->hideAfterDelay(0);
        reloginAlert_ = actions::showReloginAlert(request, this, kCartAlertTag);
        return;
    }
    auto error = actions::errorOf(request);
    // Only an error message exactly equal to kQuantityLackCode gives the stock-shortage text; any
    // other error gives the general failure text.
    const bool lack = error && error->msg() == std::optional<std::string>(kQuantityLackCode);
    hud->hideWithTextAfterDelay(lack ? kTabBarQuantityLack : kTabBarAddToCartFailed, actions::kHUDResultDelay);
}

void QDXItemDetailTabBarController::alertViewClickedButtonAtIndex(UIAlertView* alertView, int64_t buttonIndex) {
    // Only button 1 acts. It clears the session and repeats the tagged action through the header
    // path, so the tap passes the loaded check, the tracking and the login gate again.
    if (!alertView || buttonIndex != 1) return;
    VOX::clearSession();
    itemDetailHeaderViewActionWithType(detailHeaderView_.get(), alertView->tag() == kFavoriteAlertTag ? 1 : 2);
}
