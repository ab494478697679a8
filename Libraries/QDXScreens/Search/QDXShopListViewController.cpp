/*
 * Runs the shop search results screen: a lazily made search model and data source, a title bar
 * with keyword, count and sort control built in loadView, and handlers for sort taps, the
 * shop-kind filter and row taps. Changes to keyword, query, sort or kind go through the search
 * request and then reload(), which resets the model and scrolls back to the top. An observer on
 * the request's sort keeps the sort control in step, and the destructor removes it. viewDidUnload
 * drops the title-bar views, so methods that touch them check for null first.
 */
#include "QDXShopListViewController.h"

#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDExtraViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "QDXListTitleBar.h"
#include "QDXShopSearchItem.h"

QD_REGISTER_CLASS(QDXShopListViewController, b) {
    b.selector("configureFromQueryUrl:", &QDXShopListViewController::configureFromQueryUrl);
    b.selector("setOrderSegmentStatus", &QDXShopListViewController::setOrderSegmentStatus);
    b.property("keyword", &QDXShopListViewController::keyword, &QDXShopListViewController::setKeyword);
}

namespace {

// One sort button: its title, its segment part, the request sort value it selects and the click
// name recorded for it.
struct ShopListSortButton {
    const char* title;
    const char* part;
    const char* sort;
    const char* click;
};

// Order matters: index 0 is popularity and index 1 is credit, which setOrderSegmentStatus and
// touchDownAtSegmentIndex rely on.
constexpr ShopListSortButton kShopListSortButtons[] = {
    {"人 气", "left", QDXShopListViewController::kPopularSort, "Page_SearchShopList_Button-ShopPopulate"},
    {"信 用", "right", QDXShopListViewController::kCreditSort, "Page_SearchShopList_Button-ShopCredit"},
};

}  // namespace

QDXShopListViewController::QDXShopListViewController(UITableViewStyle style) : QDTableViewController(style) {}

QDXShopListViewController::~QDXShopListViewController() {
    // The token exists only once the model has been made, so nothing is removed when it never was.
    if (shopSearchModel_) shopSearchModel_->searchRequest()->removeSortObserver(sortObserverToken_);
}

const std::shared_ptr<QDXShopSearchModel>& QDXShopListViewController::shopSearchModel() {
    if (!shopSearchModel_) {
        shopSearchModel_ = std::make_shared<QDXShopSearchModel>();
        // The observer holds only a weak reference, so the request does not keep this screen
        // alive; the token is kept for the destructor.
        sortObserverToken_ = shopSearchModel_->searchRequest()->addSortObserver(
            [weak = WeakRef<QDXShopListViewController>(this)](const QDText&, const QDText&) {
                if (auto self = weak.get()) self->setOrderSegmentStatus();
            });
    }
    return shopSearchModel_;
}

const std::shared_ptr<QDXShopListDataSource>& QDXShopListViewController::shopSearchDataSource() {
    if (!shopSearchDataSource_) {
        shopSearchDataSource_ = std::make_shared<QDXShopListDataSource>();
        // Goes through shopSearchModel(), so the data source and the screen share one model.
        shopSearchDataSource_->setModel(shopSearchModel());
    }
    return shopSearchDataSource_;
}

const Value& QDXShopListViewController::sortButtonsInfo() {
    if (sortButtonsInfo_.isNil()) {
        Array entries;
        for (const auto& button : kShopListSortButtons)
            entries.push_back(QDXListTitleBar::sortButtonEntry(button.title, button.part, "bundle://sort_segment_down_arrow.png"));
        sortButtonsInfo_ = Value(std::move(entries));
    }
    return sortButtonsInfo_;
}

bool QDXShopListViewController::isOnScreen() { return isViewLoaded() && view()->window() != nullptr; }

void QDXShopListViewController::recordClick(const std::string& control) {
    auto split = UIViewControllerQDSplitViewController::qdSplitViewController(*this);
    // Outside a split screen, the click is recorded with a nil page.
    QDXPage::ctrlClickedOnPage(control, split ? Value(std::static_pointer_cast<NSObject>(split)) : Value());
}

void QDXShopListViewController::setKeyword(const std::optional<std::string>& keyword) {
    // The same keyword again is a no-op, so its list, sort and kind stay as they are.
    if (keyword == keyword_) return;
    keyword_ = keyword;
    auto model = shopSearchModel();
    model->reset();
    auto request = model->searchRequest();
    request->reset();
    request->setQ(keyword);
    setTitle(keyword.value_or(""));
    setOrderSegmentStatus();
    reload();
}

void QDXShopListViewController::configureFromQueryUrl(const std::string& query) {
    auto request = shopSearchModel()->searchRequest();
    // A query that cannot be parsed configures the request from an empty dictionary.
    const auto parameters = QueryString::queryParamsFromString(query);
    const Value dictionary = parameters ? Value(*parameters) : Value::dictionary({});
    request->configureWithDictionary(dictionary);
    const Value title = dictionary["title"];
    // A string "title" parameter wins; otherwise the request's keyword is used, and with neither
    // the title is empty.
    setTitle(title.isString() ? title.stringValue() : request->q().value_or(""));
    reload();
}

void QDXShopListViewController::setOrderSegmentStatus() {
    // Returns quietly before the view or the model exists; viewDidLoad calls it again once the
    // sort bar is there.
    if (!sortBar_ || !shopSearchModel_) return;
    const auto& sort = shopSearchModel_->searchRequest()->sort();
    const auto& buttons = sortBar_->buttons();
    // Only the credit sort picks button 1; popularity, nil and any other value pick button 0.
    const size_t position = sort == std::optional<std::string>(kCreditSort) ? 1 : 0;
    if (position < buttons.size()) sortBar_->dimAllButtonsExcept(buttons[position].get());
}

void QDXShopListViewController::refreshTitleView() {
    if (!titleLabel_ || !countLabel_ || !sortBar_) return;
    QDXListTitleBar::layOutLabels(*titleLabel_, *countLabel_, sortBar_->frame().origin.x);
}

void QDXShopListViewController::setTitle(const std::string& title) {
    QDTableViewController::setTitle(title);
    if (titleLabel_) titleLabel_->setText(title);
    refreshTitleView();
}

void QDXShopListViewController::reload() {
    shopSearchModel()->reset();
    // Scrolls only when a first row exists, since scrolling to a row that is not there is invalid.
    if (isOnScreen() && tableView()->numberOfSections() > 0 && tableView()->numberOfRowsInSection(0) > 0)
        tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(0, 0), UITableViewScrollPositionTop, true);
    QDTableViewController::reload();
}

void QDXShopListViewController::createModel() { setModel(shopSearchModel()); }

void QDXShopListViewController::loadView() {
    QDTableViewController::loadView();
    auto root = view();
    const CGRect bounds = root->bounds();
    // The bar is built from the current title, so a title set before the view loads still shows.
    auto bar = QDXListTitleBar::barWithWidthTitle(bounds.size.width, title());
    titleView_ = bar.view;
    titleLabel_ = bar.titleLabel;
    countLabel_ = bar.countLabel;

    sortBar_ = SegmentedControl::controlWithSegmentCountSegmentsizeDividerImageTagDelegate(
        kSortButtonCount, QDXListTitleBar::kSortSegmentSize,
        URLImageResponse::cachedImageForURL(QDXListTitleBar::kSortDividerImageURL), 0, this);
    CGRect sortFrame = sortBar_->frame();
    // Pins the sort bar to the right edge: with a width of 320 and a bar width w, x is 320 - w -
    // 20.
    sortFrame.origin = CGPointMake(bounds.size.width - sortFrame.size.width - kSortBarRightMargin, QDXListTitleBar::kSortBarY);
    sortBar_->setFrame(sortFrame);
    sortBar_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    titleView_->addSubview(sortBar_);
    root->addSubview(titleView_);

    auto table = tableView();
    // The table starts below the title bar and takes the rest of the height.
    table->setFrame(CGRectMake(0, QDXListTitleBar::kHeight, bounds.size.width, bounds.size.height - QDXListTitleBar::kHeight));
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(QDXStyleSheet::globalColor("backgroundColor"));
    table->setSeparatorColor(UIColor::clearColor());
}

void QDXShopListViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    setVariableHeightRows(true);
    // The sort bar did not exist at earlier calls, so its state and the title layout are applied
    // now.
    setOrderSegmentStatus();
    refreshTitleView();
}

void QDXShopListViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    // loadView rebuilds these; until then, the methods that use them return early or skip them.
    titleView_.reset();
    titleLabel_.reset();
    countLabel_.reset();
    sortBar_.reset();
}

void QDXShopListViewController::viewWillAppear(bool animated) {
    QDTableViewController::viewWillAppear(animated);
    setDataSource(shopSearchDataSource());
}

void QDXShopListViewController::didShowModel(bool firstTime) {
    QDTableViewController::didShowModel(firstTime);
    if (countLabel_)
        countLabel_->setText(NSString::stringWithFormat(kCountFormat, Value(int64_t(shopSearchModel()->totalCount()))));
    refreshTitleView();
}

void QDXShopListViewController::showEmpty(bool show) {
    QDTableViewController::showEmpty(show);
    if (show && countLabel_) {
        countLabel_->setText(kEmptyCountText);
        refreshTitleView();
    }
    // The sort bar is hidden while the list is empty and shown again when it is not.
    if (sortBar_) sortBar_->setHidden(show);
}

void QDXShopListViewController::showError(bool show) {
    QDTableViewController::showError(show);
    if (!titleView_) return;
    // While the error shows, both labels are cleared and the whole title bar is hidden. On
    // recovery only the title is restored, so the count stays blank until the next didShowModel.
    if (show) {
        countLabel_->setText("");
        titleLabel_->setText("");
    } else {
        titleLabel_->setText(title());
    }
    titleView_->setHidden(show);
}

void QDXShopListViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath&) {
    auto row = std::dynamic_pointer_cast<QDXShopSearchItem>(object);
    auto stack = UIViewControllerQDNavigationController::qdNavigationController(*this);
    // Only shop item rows open a shop, and only inside a navigation stack.
    if (!row || !stack) return;
    // The shop screen is made by class name with its init, checked against UIViewController; a
    // null result pushes nothing.
    auto shop = NSObjectCreateByNameWithInitializer(kShopScreenClass, "init", {}, UIViewController::staticClass());
    if (!shop) return;
    shop->setValueForKey(row->sellerId() ? Value(*row->sellerId()) : Value(), "sellerId");
    shop->setValueForKey(row->shopId() ? Value(*row->shopId()) : Value(), "shopId");
    shop->setValueForKey(row->sellerNick() ? Value(*row->sellerNick()) : Value(), "sellerNick");
    stack->pushViewControllerWithTransitionStyle(std::static_pointer_cast<UIViewController>(shop), QDTransitionStyleSlideLeft);
}

void QDXShopListViewController::finishFilterWithFrom(const Value& filter, UIViewController*) {
    auto request = shopSearchModel()->searchRequest();
    const Value kind = filter["shopCat"];
    const QDText type = kind.isString() ? QDText(kind.stringValue()) : QDText();
    // Reloads only when the kind really changed; the filter panel is dismissed either way.
    if (request->type() != type) {
        request->setType(type);
        reload();
    }
    if (auto container = UIViewControllerQDExtraViewController::qdExtraViewContainerController(*this))
        container->dismissExtraViewControllerAnimated(true);
}

std::shared_ptr<UIButton> QDXShopListViewController::buttonForAtIndex(SegmentedControl*, int index) {
    return QDXListTitleBar::sortButtonWithInfo(sortButtonsInfo()[index], index);
}

void QDXShopListViewController::touchDownAtSegmentIndex(int index) {
    if (index < 0 || index >= kSortButtonCount) return;
    const auto& button = kShopListSortButtons[index];
    // The click is recorded before the sameness check, so a tap on the current sort is still
    // counted.
    recordClick(button.click);
    auto request = shopSearchModel()->searchRequest();
    const auto& sort = request->sort();
    // A nil sort counts as popularity. With no sort, a tap on button 0 does nothing, while a tap
    // on button 1 sets "ratesum" and reloads.
    if (sort == std::optional<std::string>(button.sort) || (!sort && index == 0)) return;
    request->setSort(std::string(button.sort));
    reload();
}
