/*
 * Runs the item page. It loads an item detail model and a separate HTML description model. When
 * the detail model arrives it builds a non-scrolling four-row table (summary, tip, attributes,
 * description placeholder) and sets it as the header of a web view that shows the description. A
 * zoom button floats in the web view's scroll view and pushes a full-screen description screen.
 * Buying passes through a login gate found by class name. It then either joins a group through a
 * join model, whose callbacks come back by selector, or pushes a buy screen into the step
 * navigation.
 */
#include "QDXItemDetailViewController.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDSDK/Classes/Models/QDItemPromotion.h"
#include "Libraries/QDSDK/Classes/Models/QDItemPromotionBase.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryHelper.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailWebDescModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailSpuCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiSwarmItemInfo.h"
#include "Libraries/QDXScreens/ItemDetail/QDXDetailWebView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSummaryCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTipCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemWebDescLoadingCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDXKapiItemBuyController.h"
#include "Libraries/QDXScreens/Swarm/QDSwarmJoinGroupForItemModel.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIWindow.h"

// The selector strings given below to the recognizer, the buttons, the retry action and the join
// model are the names registered here; "_loadWebDesc" maps to loadWebDesc.
QD_REGISTER_CLASS(QDXItemDetailViewController, b) {
    b.initializer("initWithItemId:", &QDXItemDetailViewController::initWithItemId);
    b.readonlyProperty("itemId", &QDXItemDetailViewController::itemId);
    b.readonlyProperty("itemDetailModel", &QDXItemDetailViewController::itemDetailModel);
    b.selector("startLoadWebData", &QDXItemDetailViewController::startLoadWebData);
    b.selector("cleanupItemWebView", &QDXItemDetailViewController::cleanupItemWebView);
    b.selector("startBuy:", &QDXItemDetailViewController::startBuy);
    b.selector("startBuyWithAuthenticated", &QDXItemDetailViewController::startBuyWithAuthenticated);
    b.selector("joinGroupSuccess:", &QDXItemDetailViewController::joinGroupSuccess);
    b.selector("joinGroupFailed:", &QDXItemDetailViewController::joinGroupFailed);
    b.selector("doJoinSuccess:", &QDXItemDetailViewController::doJoinSuccess);
    b.selector("enterFullscreenWebview:", &QDXItemDetailViewController::enterFullscreenWebview);
    b.selector("doubleTapped:", &QDXItemDetailViewController::doubleTapped);
    b.selector("_loadWebDesc", &QDXItemDetailViewController::loadWebDesc);
    b.selector("layoutSubviews", &QDXItemDetailViewController::layoutSubviews);
}

namespace {

constexpr const char* kDetailDescLoadingIdentifier = "DescLoadingCell";
constexpr const char* kDetailSpuIdentifier = "spuCell";
// joinResultText puts the head, an HH:mm time and this tail together into one sentence.
constexpr const char* kOrderMadeFormatHead = "您已下单，但未付款，请在";
constexpr const char* kOrderMadeFormatTail = "前付款，否则订单将被关闭。";

// The texts of the join answers other than success and a made order.
const std::vector<std::pair<const char*, const char*>>& joinAnswerTexts() {
    // joinResultText compares these keys exactly with result_code. A code that is not listed gives
    // an empty text, and no alert is shown.
    static const std::vector<std::pair<const char*, const char*>> texts = {
        {"IS_XIAOER", "小二？你可不能买，发扬小二精神吧，把有限的商品让给无限的用户吧"},
        {"ORDER_PAID", "抱歉，您已经购买过这个宝贝了。"},
        {"NO_STOCK_WITH_HOLD", "还有人未付款，30分钟内将陆续取消不付款订单，也许你还有机会团"},
        {"NO_STOCK_WITHOUT_HOLD", "抱歉，这个宝贝的团购结束了，下回请早哦"},
        {"ONEDAY_LIMIT", "抱歉，您今天在蜂拼购买的宝贝超过限制了"},
        {"WITHOUT_COINWELL", "您还没有绑定币泉账号，暂时不能购买哦"},
        {"USER_CREDIT", "您未达到商家规定的买家信用，暂时不能购买哦"},
        {"BUSY", "系统繁忙，请稍候再试"},
    };
    return texts;
}

// "HH:mm" of a moment in milliseconds, in the device's time zone.
std::string detailHourMinuteOf(const QDText& milliseconds) {
    // A missing text counts as 0 ms. atoll reads only leading digits and gives 0 for non-numeric
    // text; "3600000" becomes 3600 seconds.
    const long long ms = milliseconds ? std::atoll(milliseconds->c_str()) : 0;
    NSDateFormatter formatter;
    formatter.setTimeZone(NSTimeZone::defaultTimeZone());
    formatter.setDateFormat("HH:mm");
    return formatter.stringFromDate(Date{static_cast<double>(ms) / 1000.0});
}

void showDetailAlert(const std::string& title, const std::string& message) {
    // An alert with no delegate and a single OK button.
    auto alert = std::make_shared<UIAlertView>(title, message, nullptr, std::string(QDXItemDetailViewController::kOKTitle),
                                               std::vector<std::string>{});
    alert->show();
}

std::optional<std::string> errorCodeOf(const std::shared_ptr<NSError>& error) {
    // Only a QDErrorResponse carries a code; any other error, or a null one, gives nullopt.
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    return response ? response->code() : std::nullopt;
}

}  // namespace

std::shared_ptr<QDXItemDetailViewController> QDXItemDetailViewController::initWithItemId(const std::string& itemId) {
    auto controller = std::make_shared<QDXItemDetailViewController>();
    controller->itemId_ = itemId;
    // Both models are keyed by the same item id. Only the description model gets this controller
    // as delegate here; the detail model is handed over through setModel in createModel and
    // viewWillAppear.
    controller->itemDetailModel_ = std::make_shared<QDKapiItemDetailModel>(itemId);
    controller->webDescModel_ = std::make_shared<QDItemDetailWebDescModel>(itemId);
    controller->webDescModel_->addDelegate(
        std::shared_ptr<ModelDelegate>(controller, static_cast<ModelDelegate*>(controller.get())));
    // The recognizer only stores a raw pointer to the controller. It is attached to the view in
    // viewDidLoad.
    controller->doubleTapRecognizer_ = std::make_shared<UITapGestureRecognizer>(controller.get(), "doubleTapped:");
    controller->doubleTapRecognizer_->setNumberOfTapsRequired(2);
    return controller;
}

// Detaches this controller from every object that was given it as delegate, data source or action
// target, so none of them keeps pointing at it.
QDXItemDetailViewController::~QDXItemDetailViewController() {
    if (webDescModel_) webDescModel_->removeDelegate(this);
    if (detailTableView_) {
        detailTableView_->setDataSource(nullptr);
        detailTableView_->setDelegate(nullptr);
    }
    if (detailWebView_) {
        detailWebView_->setDelegate(nullptr);
        detailWebView_->scrollView()->setDelegate(nullptr);
    }
    if (joinModel_) joinModel_->setActionDelegate(nullptr);
}

// ---------------------------------------------------------------- view

void QDXItemDetailViewController::loadView() {
    // The root view fills the application frame, and the web view fills the root and resizes with
    // it.
    const CGRect frame = UIScreen::mainScreen()->applicationFrame();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    auto background = QDXStyleSheet::globalColor("backgroundColor");
    root->setBackgroundColor(background);
    setView(root);
    detailWebView_ = std::make_shared<QDXDetailWebView>(root->bounds());
    detailWebView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    detailWebView_->setBackgroundColor(background);
    detailWebView_->setOpaque(false);
    detailWebView_->setScalesPageToFit(true);
    detailWebView_->setDelegate(this);
    // Goes through the UITableViewDelegate base, so scrollViewDidScroll below sees the web view
    // scrolling and can move the zoom button.
    detailWebView_->scrollView()->setDelegate(static_cast<UITableViewDelegate*>(this));
    root->addSubview(detailWebView_);
}

void QDXItemDetailViewController::viewDidLoad() {
    QDModelViewController::viewDidLoad();
    // Only controllers made through initWithItemId have a recognizer.
    if (doubleTapRecognizer_) view()->addGestureRecognizer(doubleTapRecognizer_);
}

void QDXItemDetailViewController::createModel() { setModel(itemDetailModel_); }

void QDXItemDetailViewController::viewWillAppear(bool animated) {
    // If the detail data is already in but the web view has not loaded the description, the finish
    // handler is replayed to rebuild the table and fetch or show the description. Otherwise
    // handing the model over again starts or rejoins the load.
    if (itemDetailModel_->isLoaded()) {
        if (detailWebView_ && !detailWebView_->loaded()) modelDidFinishLoad(itemDetailModel_);
    } else {
        setModel(itemDetailModel_);
    }
    QDModelViewController::viewWillAppear(animated);
    layoutSubviews();
}

void QDXItemDetailViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                   double duration) {
    QDModelViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    layoutSubviews();
}

// Three attribute columns in landscape, two in portrait.
int QDXItemDetailViewController::spuColumnCount() const { return QDOrientation::rootOrientationIsLandscape() ? 3 : 2; }

// The order matters: cell sizes change first, then the table is refitted to the new row heights,
// then the web view lays out around its header, and last the zoom button is placed against that
// header.
void QDXItemDetailViewController::layoutSubviews() {
    if (!isViewLoaded()) return;
    const double width = view()->bounds().size.width;
    if (detailTipCell_) detailTipCell_->resetWithMaxWidth(width);
    if (spuCell_) {
        // The width is set before the columns are recomputed, so resetWithColumnCount spreads them
        // over the new width.
        spuCell_->setFrame(CGRectMake(0, 0, width, 10));
        spuCell_->resetWithColumnCount(spuColumnCount());
    }
    fitDetailTable();
    detailWebView_->layoutDetailView();
    placeZoomButton();
}

void QDXItemDetailViewController::fitDetailTable() {
    if (!detailTableView_) return;
    // The table cannot scroll, so its height is set to its full content height. That way every row
    // shows, and the web view header gets its true size.
    detailTableView_->reloadData();
    CGRect frame = detailTableView_->frame();
    frame.size.height = detailTableView_->contentSize().height;
    detailTableView_->setFrame(frame);
}

void QDXItemDetailViewController::placeZoomButton() {
    if (!detailZoomButton_ || !detailWebView_->headerView()) return;
    const CGRect header = detailWebView_->headerView()->frame();
    const double offset = detailWebView_->scrollView()->contentOffset().y;
    // While the scroll offset is within the header, the button sits kZoomButtonTopGap below the
    // header. Past it, the button follows the offset. Example with a 300-high header: offset 100
    // gives y 300 + gap, offset 500 gives y 500 + gap.
    const double y = offset <= header.size.height ? header.size.height + kZoomButtonTopGap : offset + kZoomButtonTopGap;
    detailZoomButton_->setFrame(
        CGRectMake(header.size.width - kZoomButtonRightInset, y, kZoomButtonSide, kZoomButtonSide));
}

// ---------------------------------------------------------------- models

Value QDXItemDetailViewController::splitPage() {
    // Walks up the parents to the first one of class kSplitPageClassName. If that class does not
    // exist or no parent matches, the controller itself is the page for tracking.
    Class split = NSClassFromString(kSplitPageClassName);
    for (auto parent = parentViewController(); parent && split; parent = parent->parentViewController())
        if (parent->isKindOfClass(split)) return Value(std::static_pointer_cast<NSObject>(parent));
    return Value(self());
}

void QDXItemDetailViewController::tellDelegate() {
    if (auto delegate = delegate_.get())
        delegate->itemDetailViewControllerItemDetailModelDidFinished(this, itemDetailModel_.get());
}

void QDXItemDetailViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // Description results go to descriptionDidFinish. Models other than the detail model go to the
    // base class. The detail model is tracked, recorded in browsing history and passed to the base
    // class before the table is built.
    if (model && model == webDescModel_) {
        descriptionDidFinish();
        return;
    }
    if (!model || model != itemDetailModel_) {
        QDModelViewController::modelDidFinishLoad(model);
        return;
    }
    QDXPage::pageContentChangeReason(splitPage(), kContentChangeReason);
    QDXBrowsingHistoryHelper::addAuctionItemWithNumIdPricePromotionPricePicURL(
        QDText(itemDetailModel_->itemId()), itemDetailModel_->itemPriceRange(), itemDetailModel_->promotionPrice(),
        itemDetailModel_->itemImageUrlPath());
    QDModelViewController::modelDidFinishLoad(model);
    // Without a view there are no cells to build. viewWillAppear replays this once the view exists
    // and the web view is still empty.
    if (!isViewLoaded()) {
        tellDelegate();
        return;
    }
    setupCells();

    // The old table is detached before it is replaced, so it stops calling back into this
    // controller.
    if (detailTableView_) {
        detailTableView_->setDataSource(nullptr);
        detailTableView_->setDelegate(nullptr);
    }
    detailTableView_ = std::make_shared<UITableView>(view()->bounds(), UITableViewStylePlain);
    // The table scrolls as part of the web view, being its header.
    detailTableView_->setScrollEnabled(false);
    detailTableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    detailTableView_->setBackgroundColor(QDXStyleSheet::globalColor("backgroundColor"));
    detailTableView_->setDataSource(this);
    detailTableView_->setDelegate(this);
    fitDetailTable();
    detailWebView_->setHeaderView(detailTableView_);

    // A description that is already in is shown at once; otherwise it is fetched now, bypassing
    // the cache.
    if (webDescModel_->isLoaded()) showDescription();
    else webDescModel_->loadMore(URLRequestCachePolicyNoCache, false);
    tellDelegate();
}

void QDXItemDetailViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                           const std::shared_ptr<NSError>& error) {
    if (model && model == webDescModel_) {
        // Creates the placeholder cell if the table has not asked for it yet. descFailed_ keeps
        // cellForRow from swapping the error back to a spinner. The retry button calls
        // loadWebDesc.
        if (!webDescLoadingCell_)
            webDescLoadingCell_ =
                std::make_shared<QDXItemWebDescLoadingCell>(UITableViewCellStyleDefault, kDetailDescLoadingIdentifier);
        descFailed_ = true;
        webDescLoadingCell_->showErrorWithTitleButtonTitleButtonTargetButtonAction(kDescFailedText, kRetryTitle, this,
                                                                                  "_loadWebDesc");
        return;
    }
    QDModelViewController::modelDidFailLoadWithError(model, error);
    // The delegate hears about a failed detail load as well as a finished one.
    if (model && model == itemDetailModel_) tellDelegate();
}

std::string QDXItemDetailViewController::selectorForError(const std::shared_ptr<NSError>& error) {
    // For kNoRetryErrorCode the result is an empty selector instead of the base class's choice.
    if (errorCodeOf(error) == std::optional<std::string>(kNoRetryErrorCode)) return "";
    return QDModelViewController::selectorForError(error);
}

std::shared_ptr<UIImage> QDXItemDetailViewController::imageForError(const std::shared_ptr<NSError>& error) {
    static const std::vector<std::string> cryCodes = {"ERRCODE_QUERY_DETAIL_FAIL", "PARAM_ERR", "NO_SELLER",
                                                      "NO_STDCATEGORY", "SYSTEM_ERROR"};
    const auto code = errorCodeOf(error);
    // Only codes in cryCodes, compared exactly, get the cached kErrorImageURL image; every other
    // error uses the base class's image.
    if (code && std::find(cryCodes.begin(), cryCodes.end(), *code) != cryCodes.end())
        return URLImageResponse::cachedImageForURL(kErrorImageURL);
    return QDModelViewController::imageForError(error);
}

void QDXItemDetailViewController::favoriteChanged(bool faved) {
    // Does nothing until the item has loaded. Otherwise the favourite count moves by one and the
    // summary redraws.
    if (!itemDetailModel_ || !itemDetailModel_->item) return;
    itemDetailModel_->item->shiftFavcount(faved ? 1 : -1);
    if (detailSummaryCell_) detailSummaryCell_->refreshSummary();
}

// Called on each detail load; it rebuilds the three data cells at the current view width.
void QDXItemDetailViewController::setupCells() {
    const double width = view()->bounds().size.width;
    detailSummaryCell_ = std::make_shared<QDXItemDetailSummaryCell>();
    detailSummaryCell_->setItemDetailModel(itemDetailModel_);
    detailSummaryCell_->setSelectionStyle(UITableViewCellSelectionStyleNone);
    detailSummaryCell_->buyButton()->addTargetActionForControlEvents(this, "startBuy:", UIControlEventTouchUpInside);

    detailTipCell_ = std::make_shared<QDXItemDetailTipCell>();
    detailTipCell_->setTipWithMaxWidth(itemDetailModel_->promotionInfo(), width);
    detailTipCell_->setSelectionStyle(UITableViewCellSelectionStyleNone);

    std::vector<std::string> spuRows;
    const auto& names = itemDetailModel_->spuNames();
    const auto& values = itemDetailModel_->spuValues();
    // Pairs names and values by index up to the shorter list, giving rows like "Colour:Red"; extra
    // entries on either side are dropped.
    for (size_t i = 0; i < std::min(names.size(), values.size()); ++i) spuRows.push_back(names[i] + ":" + values[i]);
    spuCell_ = std::make_shared<QDKapiItemDetailSpuCell>(UITableViewCellStyleDefault, kDetailSpuIdentifier);
    spuCell_->setSelectionStyle(UITableViewCellSelectionStyleNone);
    spuCell_->setSpuList(std::move(spuRows));
    spuCell_->setFrame(CGRectMake(0, 0, width, 10));
    spuCell_->resetWithColumnCount(spuColumnCount());
}

// ---------------------------------------------------------------- description

void QDXItemDetailViewController::showDescription() {
    if (!detailWebView_) return;
    // With no description yet, an empty page is loaded.
    detailWebView_->loadHTMLString(webDescModel_->webDesc().value_or(""));
}

void QDXItemDetailViewController::descriptionDidFinish() {
    descFailed_ = false;
    // With the description now present, the placeholder row's height drops to 0, so the table is
    // refitted before the HTML is shown.
    fitDetailTable();
    showDescription();
    if (!detailWebView_) return;
    // The button is created once but re-added to the scroll view on each call, which keeps it on
    // top after the HTML reloads.
    if (!detailZoomButton_) {
        detailZoomButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        detailZoomButton_->setImageForState(URLImageResponse::cachedImageForURL(kZoomImageURL), UIControlStateNormal);
        detailZoomButton_->addTargetActionForControlEvents(this, "enterFullscreenWebview:", UIControlEventTouchUpInside);
        detailZoomButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin |
                                               UIViewAutoresizingFlexibleBottomMargin);
    }
    detailWebView_->scrollView()->addSubview(detailZoomButton_);
    placeZoomButton();
}

void QDXItemDetailViewController::startLoadWebData() {
    // Shows the description only if it has arrived and the web view has not loaded it yet.
    if (detailWebView_ && !detailWebView_->loaded() && webDescModel_->webDesc()) showDescription();
}

void QDXItemDetailViewController::cleanupItemWebView() {
    if (detailWebView_) detailWebView_->cleanup();
}

void QDXItemDetailViewController::loadWebDesc() {
    // A retry clears the failure flag so the placeholder shows a spinner again, then refetches
    // without the cache.
    descFailed_ = false;
    if (webDescLoadingCell_) webDescLoadingCell_->showLoading();
    webDescModel_->loadMore(URLRequestCachePolicyNoCache, false);
}

void QDXItemDetailViewController::enterFullscreenWebview(const std::shared_ptr<NSObject>&) {
    QDXPage::ctrlClickedOnPage(kZoomClickName, splitPage());
    // Builds the full-screen screen by class name with the description HTML. If that class is
    // missing or is not a view controller, nothing is pushed.
    Value args[] = {Value(webDescModel_->webDesc().value_or(""))};
    auto zoom = std::dynamic_pointer_cast<UIViewController>(NSObjectCreateByNameWithInitializer(
        kZoomScreenClassName, "initWithDetailHtml:", args, UIViewController::staticClass()));
    if (!zoom) return;
    if (auto navigation = UIViewControllerQDNavigationController::qdNavigationController(*this))
        navigation->pushViewControllerWithTransitionStyle(zoom, 1);
}

void QDXItemDetailViewController::doubleTapped(const std::shared_ptr<NSObject>&) {
    // Only when the table exists and has rows; row 0 is the summary.
    if (detailTableView_ && detailTableView_->numberOfRowsInSection(0) > 0)
        detailTableView_->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, 0), UITableViewScrollPositionTop,
                                                                        true);
}

void QDXItemDetailViewController::scrollViewDidScroll(UIScrollView* scrollView) {
    // Only the web view's scroll view moves the zoom button.
    if (detailWebView_ && scrollView == detailWebView_->scrollView().get()) placeZoomButton();
}

bool QDXItemDetailViewController::webViewShouldStartLoadWithRequestNavigationType(UIWebView*,
                                                                                   const UIWebViewRequest& request,
                                                                                   UIWebViewNavigationType) {
    // The description's own HTML is the only page this view loads.
    if (request.url.empty() || request.url == "about:blank") return true;
    auto url = request.URL();
    if (!url) return false;
    std::string scheme = url->scheme();
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return false;
    auto normalized = NSURLQDXAdditions::normalizeAsExternalURL(*url);
    if (!normalized) return false;
    auto action = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(
        normalized->absoluteString(), NSURLQDXAdditions::generalTarget(*normalized), -1, detailWebView_);
    action->setSkipWeb(true);
    // A transition style of 0 is replaced by the app's default.
    if (action->transitionStyle() == 0) action->setTransitionStyle(QDGlobal::globalObject()->defaultTransitionStyle());
    QDUINavigator::navigator()->openURLAction(action);
    return false;
}

// ---------------------------------------------------------------- table

std::shared_ptr<UITableViewCell> QDXItemDetailViewController::tableViewCellForRowAtIndexPath(UITableView*,
                                                                                            const NSIndexPath& indexPath) {
    // Rows 0 to 2 return the data cells built in setupCells, and row 3 returns the description
    // placeholder. A cell that is missing, or any other row, gives a plain empty cell.
    switch (indexPath.row()) {
        case 0:
            if (detailSummaryCell_) return detailSummaryCell_;
            break;
        case 1:
            if (detailTipCell_) return detailTipCell_;
            break;
        case 2:
            if (spuCell_) return spuCell_;
            break;
        case 3:
            if (!webDescLoadingCell_) {
                webDescLoadingCell_ =
                    std::make_shared<QDXItemWebDescLoadingCell>(UITableViewCellStyleDefault, kDetailDescLoadingIdentifier);
                webDescLoadingCell_->setSelectionStyle(UITableViewCellSelectionStyleNone);
            }
            // A failure stays shown until the retry.
            if (!descFailed_) webDescLoadingCell_->showLoading();
            return webDescLoadingCell_;
        default:
            break;
    }
    return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "");
}

double QDXItemDetailViewController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    switch (indexPath.row()) {
        case 0:
            return detailSummaryCell_ ? detailSummaryCell_->frame().size.height : 0;
        case 1:
            // Rows with nothing to show keep their place but take 0 height: the tip without
            // promotion info, the attributes without names, and the placeholder once the
            // description has arrived.
            return detailTipCell_ && !itemDetailModel_->promotionInfo().empty() ? detailTipCell_->frame().size.height : 0;
        case 2:
            return spuCell_ && !itemDetailModel_->spuNames().empty() ? spuCell_->frame().size.height : 0;
        case 3:
            return webDescModel_->webDesc() ? 0 : kLoadingRowHeight;
        default:
            return 0;
    }
}

// ---------------------------------------------------------------- buying

void QDXItemDetailViewController::startBuy(const std::shared_ptr<NSObject>&) {
    QDXPage::ctrlClickedOnPage(kBuyClickName, splitPage());
    // No item, or a quantity below 1, shows the out-of-stock alert with an empty message and goes
    // no further.
    if (!itemDetailModel_->item || itemDetailModel_->item->quantityValue() < 1) {
        showDetailAlert(kOutOfStockTitle, "");
        return;
    }
    Class gate = NSClassFromString(kLoginGateClassName);
    // Without the login gate class the buy does not start.
    if (!gate) return;
    // The block holds only a weak reference, so a gate that finishes after the screen is gone does
    // nothing. Buying goes on only on success.
    auto done = NSBlock::blockWithFunction([weak = weakSelf<QDXItemDetailViewController>()](bool success) {
        if (auto screen = weak.lock(); screen && success) screen->startBuyWithAuthenticated();
    });
    Value args[] = {Value(done)};
    performClassSelector(gate, kLoginGateSelector, args);
}

void QDXItemDetailViewController::startBuyWithAuthenticated() {
    // The group-join path applies only until a promotion from a successful join is set. After
    // that, startBuy takes the buy-screen path below.
    if (itemDetailModel_->swarmItemInfo && !itemDetailModel_->externalPromotion()) {
        // The join model is created once, and its results come back through the joinGroupSuccess:
        // and joinGroupFailed: selectors.
        if (!joinModel_) {
            joinModel_ = std::make_shared<QDSwarmJoinGroupForItemModel>();
            joinModel_->setActionDelegate(self());
            joinModel_->setActionFinishedSelector("joinGroupSuccess:");
            joinModel_->setActionFailedSelector("joinGroupFailed:");
        }
        // Built once and reused on retries. The original price is 0 when the item is missing, and
        // doJoinSuccess attaches this item to the returned promotion.
        if (!swarmItem_) {
            swarmItem_ = std::make_shared<QDSwarmItem>();
            swarmItem_->item_id = NSDecimalNumber::decimalNumberWithString(itemDetailModel_->itemId());
            swarmItem_->activity_price = QDDataItem::intOf(itemDetailModel_->swarmItemInfo->activityPrice);
            swarmItem_->original_price = itemDetailModel_->item ? QDDataItem::intOf(itemDetailModel_->item->price) : 0;
        }
        joinModel_->joinGroupForItem(swarmItem_);
        // The join callbacks hide this HUD.
        QDProgressHUDHelper::sharedHUDHelper()->showLoadingInWindowOfScreenWithText(*this, kJoiningText);
        return;
    }
    const int32_t tags = itemDetailModel_->item ? itemDetailModel_->item->tagValue() : 0;
    // Tag bit 0x4 decides which preference chooses between the web buy page and the native buy
    // controller.
    const bool web = (tags & 0x4) ? QDPrefsHelper::isBDetailH5Enabled() : QDPrefsHelper::isCDetailH5Enabled();
    std::shared_ptr<UIViewController> next;
    if (web) {
        Value args[] = {Value(std::static_pointer_cast<NSObject>(itemDetailModel_))};
        next = std::dynamic_pointer_cast<UIViewController>(NSObjectCreateByNameWithInitializer(
            kItemWebPageClassName, "initWithKapiItemDetail:", args, UIViewController::staticClass()));
    } else {
        next = QDXKapiItemBuyController::initWithKapiItemDetail(itemDetailModel_);
    }
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    // Nothing is pushed if the buy screen could not be made or no step navigation is above this
    // screen.
    if (!next || !steps) return;
    auto info = QDStepNavigationContentInfo::defaultContentInfo();
    info->setWidthForLandscape(kPushedPanelWidth);
    info->setWidthForPortrait(kPushedPanelWidth);
    steps->pushViewControllerWithContentInfoAnimated(next, info, true);
}

std::string QDXItemDetailViewController::joinResultText(const QDSwarmJoinResult& result) {
    const std::string code = result.result_code.value_or("");
    // Example: message "3600000" in a UTC device zone gives the head, then "01:00", then the tail.
    if (code == kOrderMadeCode)
        return std::string(kOrderMadeFormatHead) + detailHourMinuteOf(result.message) + kOrderMadeFormatTail;
    for (const auto& [known, text] : joinAnswerTexts())
        if (code == known) return text;
    return "";
}

void QDXItemDetailViewController::joinGroupSuccess(const std::shared_ptr<NSObject>& request) {
    QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(kJoinHUDHideDelay);
    const Value answer = QDRequestModelSupport::responseJSONOf(request);
    // Only the "result" entry of a dictionary response is parsed. If parsing gives no result, the
    // method stops with no alert, and the HUD is already hiding.
    joinResult_ = QDModel::modelWithJSON<QDSwarmJoinResult>(answer.isDictionary() ? answer["result"] : Value());
    if (!joinResult_) return;
    // A joined code goes on to buying. Any other code shows its known text, and an unknown code
    // shows nothing.
    if (joinResult_->result_code == QDText(kJoinedCode)) {
        doJoinSuccess(joinResult_);
        return;
    }
    const std::string text = joinResultText(*joinResult_);
    if (!text.empty()) showDetailAlert("", text);
}

void QDXItemDetailViewController::joinGroupFailed(const std::shared_ptr<NSObject>&) {
    // On failure the HUD hides at once, not after kJoinHUDHideDelay.
    QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(0);
    showDetailAlert(kJoinFailedTitle, kJoinFailedMessage);
}

void QDXItemDetailViewController::doJoinSuccess(const std::shared_ptr<QDSwarmJoinResult>& result) {
    if (!result) return;
    auto promotion = result->itemPromotionObject();
    if (!promotion) return;
    // Gives the swarm promotion the item that was joined. Setting it as the external promotion
    // makes the repeated startBuy take the buy-screen path. It still goes through the stock check
    // and the login gate again.
    if (promotion->swarm_prom()) promotion->swarm_prom()->swarmItem = swarmItem_;
    itemDetailModel_->setExternalPromotion(promotion);
    startBuy(nullptr);
}
