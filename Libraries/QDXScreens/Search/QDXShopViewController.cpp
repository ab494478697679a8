/*
 * Runs one shop's item list screen: a lazily made QDKapiShopItemListModel holds the search
 * request, whose keyword, category and order are changed by the search field in the table header,
 * the filter panel and the sort bar, each followed by reload. A collect button in the title view
 * toggles the shop's favourite state: after authorization it sends an add or a delete action whose
 * finish flips isShopCollected_, and a collection check resyncs that state when the model is shown
 * or an action fails. Action models call back through the selectors registered below, so their
 * delegates are cleared on unload and destruction.
 */
#include "QDXShopViewController.h"

#include "Libraries/QDSDK/Classes/Models/QDKapiShopInfo.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDExtraViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "QDXListTitleBar.h"
#include "QDXShopDataSource.h"

// Exposes the callbacks by name so action models and the runtime can call them as selectors, and
// isShopCollected as a property.
QD_REGISTER_CLASS(QDXShopViewController, b) {
    b.selector("colloectButtonClicked:", &QDXShopViewController::colloectButtonClicked);
    b.selector("collectRequestFinished:", &QDXShopViewController::collectRequestFinished);
    b.selector("collectRequestFailed:", &QDXShopViewController::collectRequestFailed);
    b.selector("checkCollectionFinished:", &QDXShopViewController::checkCollectionFinished);
    b.selector("checkCollectionFailed:", &QDXShopViewController::checkCollectionFailed);
    b.selector("setOrderSegmentStatus", &QDXShopViewController::setOrderSegmentStatus);
    b.property("isShopCollected", &QDXShopViewController::isShopCollected, &QDXShopViewController::setIsShopCollected);
}

namespace {

// Sort code -> tracking control.
const char* shopOrderClick(int32_t order) {
    // Codes without a case here, such as 3, give an empty control name.
    switch (order) {
        case 0: return "Page_Shop_Button-Populate";
        case 1: return "Page_Shop_Button-Price-Asc";
        case 2: return "Page_Shop_Button-Price-Desc";
        case 4: return "Page_Shop_Button-Sale";
        case 5: return "Page_Shop_Button-New";
        default: return "";
    }
}

bool shopTextEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

QDXShopViewController::QDXShopViewController(std::optional<std::string> sellerNick, std::optional<std::string> sellerId,
                                             std::optional<std::string> shopId)
    : QDXItemListViewController(UITableViewStylePlain),
      sellerNick_(std::move(sellerNick)),
      sellerId_(std::move(sellerId)),
      shopId_(std::move(shopId)) {}

QDXShopViewController::~QDXShopViewController() {
    // Only a model that was created has an observer to remove; the token comes from itemModel.
    if (shopModel_) shopModel_->searchRequest()->removeOrderByObserver(orderObserverToken_);
    // Clears the delegates of the favourite models and of the collection check before the
    // controller goes.
    releaseActionModels();
    if (shopCollectionModel_) shopCollectionModel_->setActionDelegate(nullptr);
}

std::shared_ptr<QDSDKRequestModel> QDXShopViewController::itemModel() {
    if (!shopModel_) {
        // Kept as the base's itemModel_ too, so the shared item list code works on the same model.
        shopModel_ = std::make_shared<QDKapiShopItemListModel>(sellerId_);
        itemModel_ = shopModel_;
        // The observer holds a weak reference, so it neither keeps the controller alive nor calls
        // into it once gone; both order arguments are ignored and the sort bar reads the order
        // back from the request.
        orderObserverToken_ = shopModel_->searchRequest()->addOrderByObserver(
            [weak = WeakRef<QDXShopViewController>(this)](int32_t, int32_t) {
                if (auto self = weak.get()) self->setOrderSegmentStatus();
            });
    }
    return shopModel_;
}

std::shared_ptr<QDKapiShopItemListModel> QDXShopViewController::shopModel() {
    // Called for its side effect: makes the model and its order observer on first use.
    itemModel();
    return shopModel_;
}

std::shared_ptr<QDXItemListDataSource> QDXShopViewController::newItemDataSource() {
    return std::make_shared<QDXShopDataSource>();
}

const Value& QDXShopViewController::sortButtonsInfo() {
    // Built on the first call and kept.
    if (sortButtonsInfo_.isNil()) {
        constexpr auto entry = QDXListTitleBar::sortButtonEntry;
        sortButtonsInfo_ = Value::array({entry("人 气", "left", "bundle://sort_segment_down_arrow.png"),
                                         entry("新\u3000品", "center", "bundle://sort_segment_down_arrow.png"),
                                         entry("价 格", "center", "bundle://sort_segment_price_default.png"),
                                         entry("销 量", "right", "bundle://sort_segment_down_arrow.png")});
    }
    return sortButtonsInfo_;
}

const std::shared_ptr<QDFavoriteAddItemModel>& QDXShopViewController::addFavoriteModel() {
    if (!addFavoriteModel_) {
        addFavoriteModel_ = std::make_shared<QDFavoriteAddItemModel>();
        // Add and delete share the finished and failed selectors; collectRequestFinished tells
        // them apart only by flipping isShopCollected_.
        addFavoriteModel_->setActionDelegate(self());
        addFavoriteModel_->setActionFinishedSelector("collectRequestFinished:");
        addFavoriteModel_->setActionFailedSelector("collectRequestFailed:");
    }
    return addFavoriteModel_;
}

const std::shared_ptr<QDFavoriteDeleteItemModel>& QDXShopViewController::deleteFavoriteModel() {
    if (!deleteFavoriteModel_) {
        deleteFavoriteModel_ = std::make_shared<QDFavoriteDeleteItemModel>();
        deleteFavoriteModel_->setActionDelegate(self());
        deleteFavoriteModel_->setActionFinishedSelector("collectRequestFinished:");
        deleteFavoriteModel_->setActionFailedSelector("collectRequestFailed:");
    }
    return deleteFavoriteModel_;
}

const std::shared_ptr<QDShopCollectionCheckModel>& QDXShopViewController::shopCollectionModel() {
    if (!shopCollectionModel_) {
        shopCollectionModel_ = std::make_shared<QDShopCollectionCheckModel>();
        shopCollectionModel_->setActionDelegate(self());
        shopCollectionModel_->setActionFinishedSelector("checkCollectionFinished:");
        shopCollectionModel_->setActionFailedSelector("checkCollectionFailed:");
    }
    return shopCollectionModel_;
}

void QDXShopViewController::releaseActionModels() {
    // The collection check model is not in this list; its delegate is cleared separately by the
    // callers.
    for (QDActionModelSelectors* model : std::initializer_list<QDActionModelSelectors*>{
             addFavoriteModel_.get(), deleteFavoriteModel_.get()})
        if (model) model->setActionDelegate(nullptr);
}

const std::shared_ptr<UIView>& QDXShopViewController::tableHeaderView() {
    if (!tableHeaderView_) {
        // Before the view loads the header is made 0 wide; the flexible width and centring masks
        // then widen it and keep the field and picture centred.
        const double width = isViewLoaded() ? tableView()->bounds().size.width : 0;
        tableHeaderView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
        tableHeaderView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        tableHeaderView_->setBackgroundColor(UIColor::clearColor());
        const unsigned keepCentre = UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin;

        searchField_ = std::make_shared<UITextField>(CGRectMake((width - kSearchFieldSize.width) / 2,
                                                                (kHeaderHeight - kSearchFieldSize.height) / 2,
                                                                kSearchFieldSize.width, kSearchFieldSize.height));
        searchField_->setAutoresizingMask(keepCentre | UIViewAutoresizingFlexibleTopMargin |
                                          UIViewAutoresizingFlexibleBottomMargin);
        searchField_->setPlaceholder(NSLocalizedString(kSearchPlaceholder));
        searchField_->setBackgroundColor(UIColor::clearColor());
        searchField_->setBackground(UIImage::imageNamed("shop_inshop_searchBg"));
        searchField_->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
        searchField_->setDelegate(WeakDelegate<UITextFieldDelegate>(weakSelf<QDXShopViewController>()));
        searchField_->setClearButtonMode(UITextFieldViewModeAlways);
        searchField_->setRightViewMode(UITextFieldViewModeWhileEditing);
        searchField_->setLeftViewMode(UITextFieldViewModeAlways);
        searchField_->setReturnKeyType(UIReturnKeySearch);
        // The field starts with the current search keyword, so a rebuilt header still shows it.
        searchField_->setText(shopModel()->searchRequest()->keyword().value_or(""));
        auto icon = UIImage::imageNamed("shop_inshop_searchIcon");
        const CGSize iconSize = icon ? icon->size() : CGSizeZero;
        // The icon box is wider than the icon by kSearchIconMargin, and the icon sits half that
        // margin in, centring it.
        auto iconBox = std::make_shared<UIView>(CGRectMake(0, 0, iconSize.width + kSearchIconMargin, iconSize.height));
        auto iconView = std::make_shared<UIImageView>(CGRectMake(kSearchIconMargin / 2, 0, iconSize.width, iconSize.height));
        iconView->setImage(icon);
        iconBox->addSubview(iconView);
        searchField_->setLeftView(iconBox);
        tableHeaderView_->addSubview(searchField_);

        auto pull = UIImage::imageNamed("shop_icon_qen");
        const CGSize pullSize = pull ? pull->size() : CGSizeZero;
        pullView_ = std::make_shared<UIImageView>(
            CGRectMake((width - pullSize.width) / 2, kPullImageVoz, pullSize.width, pullSize.height));
        pullView_->setImage(pull);
        pullView_->setAutoresizingMask(keepCentre);
        tableHeaderView_->addSubview(pullView_);
    }
    return tableHeaderView_;
}

void QDXShopViewController::recordClick(const std::string& control) {
    auto split = UIViewControllerQDSplitViewController::qdSplitViewController(*this);
    // The split view controller, when there is one, goes along as the click's page context;
    // otherwise nil.
    QDXPage::ctrlClickedOnPage(control, split ? Value(std::static_pointer_cast<NSObject>(split)) : Value());
}

void QDXShopViewController::refreshTitle() {
    auto model = shopModel();
    const auto& keyword = model->searchRequest()->keyword();
    // A non-empty search keyword wins over the shop's title; with neither the title is empty.
    setTitle(!shopTextEmpty(keyword) ? *keyword : model->shopTitle().value_or(""));
}

void QDXShopViewController::refreshCollectButton() {
    // There is no button before viewDidLoad; the state is applied there.
    if (!collectButton_) return;
    collectButton_->setImageForState(URLImageResponse::cachedImageForURL(isShopCollected_ ? kCollectImageURL : kUncollectImageURL),
                                     UIControlStateNormal);
}

void QDXShopViewController::setOrderSegmentStatus() {
    // Uses shopModel_ directly so an early call does not create the model; viewDidLoad calls this
    // again.
    if (!sortBar() || !shopModel_) return;
    showOrderOnSortBar(shopModel_->searchRequest()->orderBy(), shopModel_->quickOrderTypesForSetting());
}

void QDXShopViewController::sortButtonTouchedAtIndex(int index) {
    auto request = shopModel()->searchRequest();
    // A null result means the tap changes no order, so nothing is recorded or reloaded.
    const auto order = changeOrderToButton(*request, shopModel_->quickOrderTypes(), index);
    if (!order) return;
    recordClick(shopOrderClick(*order));
    // Read by modelDidFinishLoad to report why the list changed.
    contentChangeReason_ = kSortReason;
    reload();
}

void QDXShopViewController::switchPositionSelected(int index) {
    QDXItemListViewController::switchPositionSelected(index);
    if (index == 0) recordClick("Page_Shop_Button-List");
    else if (index == 1) recordClick("Page_Shop_Button-SmallPic");
}

void QDXShopViewController::viewDidLoad() {
    QDXItemListViewController::viewDidLoad();
    collectButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // The image is set before the frame so the button takes the image's size.
    refreshCollectButton();
    auto image = collectButton_->imageForState(UIControlStateNormal);
    const CGSize size = image ? image->size() : CGSizeZero;
    collectButton_->setFrame(CGRectMake(0, 0, size.width, size.height));
    collectButton_->addActionForControlEvents(
        [weak = weakSelf<QDXShopViewController>()](UIControl*, UIEvent*) {
            if (auto self = weak.lock()) self->colloectButtonClicked(nullptr);
        },
        UIControlEventTouchUpInside);
    titleView()->addSubview(collectButton_);
    CGRect title = titleLabel()->frame();
    // The title label moves right past the button by kTitleAfterButton, taking its y and height
    // from kTitleLabelFrame.
    title.origin = CGPointMake(size.width + kTitleAfterButton, kTitleLabelFrame.origin.y);
    title.size.height = kTitleLabelFrame.size.height;
    titleLabel()->setFrame(title);
    // Attaches the lazily built search header; setOrderSegmentStatus then shows the request's
    // order on the sort bar.
    tableView()->setTableHeaderView(tableHeaderView());
    setOrderSegmentStatus();
}

void QDXShopViewController::viewDidUnload() {
    QDXItemListViewController::viewDidUnload();
    // Views go with the view and are remade on the next load; the favourite models are dropped
    // too, their delegates cleared first, and remade lazily.
    collectButton_.reset();
    tableHeaderView_.reset();
    searchField_.reset();
    pullView_.reset();
    releaseActionModels();
    addFavoriteModel_.reset();
    deleteFavoriteModel_.reset();
    if (shopCollectionModel_) shopCollectionModel_->setActionDelegate(nullptr);
    shopCollectionModel_.reset();
}

void QDXShopViewController::didShowModel(bool firstTime) {
    refreshTitle();
    if (countLabel())
        countLabel()->setText(NSString::stringWithFormat(kCountFormat, Value(int64_t(shopModel()->totalCount()))));
    // The collection state is checked again on every show when the shop id is known.
    if (shopId_) shopCollectionModel()->checkoutShopIsCollected(*shopId_);
    QDXItemListViewController::didShowModel(firstTime);
}

std::shared_ptr<UIView> QDXShopViewController::headerViewForEmpty() { return tableHeaderView(); }

void QDXShopViewController::showEmpty(bool show) {
    // The search header moves to the empty view, so an empty result can be searched again.
    // Its picture above the field belongs to a list pulled down past its top: on the empty
    // view it would stand over the view's own picture, so it shows only in the list.
    if (show && isViewLoaded()) tableView()->setTableHeaderView(nullptr);
    if (pullView_) pullView_->setHidden(show);
    QDXItemListViewController::showEmpty(show);
    refreshTitle();
    // On leaving the empty state the header comes back from the empty view: it is taken from its
    // current parent before becoming the table header again.
    if (!show && isViewLoaded() && tableView()->tableHeaderView() != tableHeaderView()) {
        tableHeaderView()->removeFromSuperview();
        tableView()->setTableHeaderView(tableHeaderView());
    }
}

void QDXShopViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDXItemListViewController::modelDidFinishLoad(model);
    // A sort reason set earlier stays; otherwise the load is reported as a list change.
    if (!contentChangeReason_) contentChangeReason_ = kListReason;
    auto split = UIViewControllerQDSplitViewController::qdSplitViewController(*this);
    QDXPage::pageContentChangeReason(split ? Value(std::static_pointer_cast<NSObject>(split)) : Value(), *contentChangeReason_);
}

void QDXShopViewController::finishFilterWithFrom(const Value& filter, UIViewController*) {
    if (auto container = UIViewControllerQDExtraViewController::qdExtraViewContainerController(*this))
        container->dismissExtraViewControllerAnimated(true);
    // A missing category or one with an empty id clears the category filter.
    auto category = filter[kCategoryKey].objectAs<QDShopCategory>();
    const std::optional<std::string> catId = category && !shopTextEmpty(category->catId) ? category->catId : std::nullopt;
    auto request = shopModel()->searchRequest();
    // Same category as now: the panel closes but nothing reloads.
    if (request->categoryId() == catId) return;
    request->setCategoryId(catId);
    reload();
}

bool QDXShopViewController::textFieldShouldClear(UITextField*) {
    auto request = shopModel()->searchRequest();
    // Clearing an already empty search does not reload; returning true always lets the field
    // clear.
    if (!shopTextEmpty(request->keyword())) {
        request->setKeyword(std::nullopt);
        reload();
    }
    return true;
}

bool QDXShopViewController::textFieldShouldReturn(UITextField* textField) {
    // Resigning ends editing, which runs textFieldDidEndEditing, where the search starts.
    if (textField) textField->resignFirstResponder();
    return true;
}

void QDXShopViewController::textFieldDidEndEditing(UITextField* textField) {
    if (!textField) return;
    const std::string text = textField->text();
    auto request = shopModel()->searchRequest();
    // An empty field on a list without a search is no new search either.
    if (text == request->keyword().value_or("")) return;
    recordClick("Page_Shop_Button-Search");
    // An emptied field becomes no keyword rather than an empty one.
    request->setKeyword(text.empty() ? std::nullopt : std::optional<std::string>(text));
    reload();
}

void QDXShopViewController::colloectButtonClicked(const std::shared_ptr<NSObject>&) {
    // The authorizer is found by name at run time; without it the tap does nothing.
    Class gate = NSClassFromString("QDXUserAuthorizer");
    if (!gate) return;
    auto done = NSBlock::blockWithFunction([weak = weakSelf<QDXShopViewController>()](bool loggedIn) {
        auto self = weak.lock();
        // Acts only if the user is logged in and the controller still exists.
        if (!self || !loggedIn) return;
        // The current state picks the action: collected sends a delete, otherwise an add; a
        // loading HUD shows until the finished or failed callback hides it.
        if (self->isShopCollected_) {
            self->recordClick("Page_Shop_Button-CacelFavorite");
            self->deleteFavoriteModel()->deleteFavoriteItemType(self->shopId_.value_or("") + "0", kFavoriteType);
            QDProgressHUDHelper::sharedHUDHelper()->showLoadingInWindowOfScreenWithText(*self, NSLocalizedString("取消收藏"));
        } else {
            self->recordClick("Page_Shop_Button-AddToFavorite");
            self->addFavoriteModel()->addFavoriteItemType(self->shopId_.value_or(""), kFavoriteType);
            QDProgressHUDHelper::sharedHUDHelper()->showLoadingInWindowOfScreenWithText(*self, NSLocalizedString("添加收藏"));
        }
    });
    Value args[] = {Value(done)};
    // The completion block is handed over as the selector's single argument.
    performClassSelector(gate, "authorizeBySessionWithCompletion:", args);
}

void QDXShopViewController::collectRequestFinished(const std::shared_ptr<NSObject>&) {
    // Flips the state instead of reading it back, since the action sent matched the old state.
    isShopCollected_ = !isShopCollected_;
    refreshCollectButton();
    // The payload's second number follows the new state: 1 when now collected, -1 when not.
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kBadgeNotification, Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(-1, isShopCollected_ ? 1 : -1, true));
    QDProgressHUDHelper::sharedHUDHelper()->hideWithImageTextAfterDelay(
        URLImageResponse::cachedImageForURL("bundle://hud_checkmark.png"),
        NSLocalizedString(isShopCollected_ ? "添加收藏成功" : "取消收藏成功"), kHUDDelay);
}

void QDXShopViewController::collectRequestFailed(const std::shared_ptr<NSObject>&) {
    // isShopCollected_ is unchanged here, so a collected shop means the delete failed and the
    // message says so.
    QDProgressHUDHelper::sharedHUDHelper()->hideWithTextAfterDelay(
        NSLocalizedString(isShopCollected_ ? "取消收藏失败" : "添加收藏失败"), kHUDDelay);
    // Re-checks the collection state so the button follows it after the failure.
    if (shopId_) shopCollectionModel()->checkoutShopIsCollected(*shopId_);
}

void QDXShopViewController::checkCollectionFinished(const std::shared_ptr<NSObject>&) {
    // Taken from the check model's answer, replacing any flipped value.
    isShopCollected_ = shopCollectionModel()->isCollected();
    refreshCollectButton();
}

void QDXShopViewController::checkCollectionFailed(const std::shared_ptr<NSObject>&) {
    // A failed check shows the shop as not collected.
    isShopCollected_ = false;
    refreshCollectButton();
}
