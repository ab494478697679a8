/*
 * Lays out shipped trades as a horizontal strip of trace columns, one child screen per trade,
 * inside a scroll view under a title and a refresh button. A paged trades model feeds the strip.
 * Each finished load adds columns only for that page's trades; page 1 rebuilds the strip from
 * scratch. Dragging near the end of the loaded columns asks the model for the next page, until the
 * column count reaches the model's total. Load, empty and error states keep the refresh button on
 * top, and rotations are forwarded to every column.
 */
#include "QDXAllTraceViewController.h"

#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Views/QDEmptyView.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDTradeScreenParts.h"
#include "Libraries/QDXScreens/Account/QDXTraceInfoViewController.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"

// loadAllTrace is registered by name because the refresh button calls it through its selector.
QD_REGISTER_CLASS(QDXAllTraceViewController, b) {
    b.initializer("init", &QDXAllTraceViewController::init);
    b.selector("loadAllTrace", &QDXAllTraceViewController::loadAllTrace);
}

namespace {

constexpr CGRect kAllTraceTitleFrame{{20, 20}, {100, 30}};
constexpr double kAllTraceTitleFontSize = 24;
// The page size as the load-more rule counts it.
constexpr int32_t kAllTraceRulePageSize = 6;
// The load-more edge sits this many columns before the end of the pages loaded.
constexpr int32_t kAllTraceRuleColumnsBack = 2;

}  // namespace

QDXAllTraceViewController::~QDXAllTraceViewController() {
    // Each column is detached from this controller as a child.
    for (const auto& column : columns_) UIViewControllerQDAdditions::removeQdChildViewController(*this, column);
}

const std::shared_ptr<QDTradeHistoryModel>& QDXAllTraceViewController::tradeModel() {
    if (!tradeModel_) {
        tradeModel_ = std::make_shared<QDTradeHistoryModel>();
        // The model starts at page 1 and uses six trades per page; its status and field list
        // restrict it to shipped trades and the columns' data.
        tradeModel_->setStatus(kTradeStatus);
        tradeModel_->setFields(kTradeFields);
        tradeModel_->setPageSize(kPageSize);
        tradeModel_->setPageNo(1);
    }
    return tradeModel_;
}

const std::shared_ptr<QDAllTraceDataSource>& QDXAllTraceViewController::allTraceDataSource() {
    if (!allTraceDataSource_) allTraceDataSource_ = QDAllTraceDataSource::initWithModel(tradeModel());
    return allTraceDataSource_;
}

const std::shared_ptr<QDEmptyView>& QDXAllTraceViewController::traceEmptyView() {
    if (!traceEmptyView_)
        traceEmptyView_ = QDTradeScreenParts::emptyView(isViewLoaded() ? view()->bounds() : CGRectZero, kEmptyMessage);
    return traceEmptyView_;
}

// Reloads through the base; the strip is rebuilt when the finished load reports page 1.
void QDXAllTraceViewController::loadAllTrace() { reload(); }

// ---- view

void QDXAllTraceViewController::loadView() {
    QDTableViewController::loadView();
    auto root = view();
    const CGSize size = root->bounds().size;
    titleLabel_ = std::make_shared<UILabel>(kAllTraceTitleFrame);
    titleLabel_->setText(kTitle);
    titleLabel_->setFont(UIFont::systemFontOfSize(kAllTraceTitleFontSize));
    titleLabel_->setTextAlignment(UITextAlignmentLeft);
    titleLabel_->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    root->addSubview(titleLabel_);

    refreshButton_ = QDTradeScreenParts::refreshButton(root->bounds(), this, "loadAllTrace");
    root->addSubview(refreshButton_);

    // The strip starts 60 points down, below the title, and fills the rest of the view. The
    // delegate is held weakly and delivers the drag-end callback that drives load-more.
    scrollView_ = std::make_shared<UIScrollView>(CGRectMake(0, kStripY, size.width, size.height - kStripY));
    scrollView_->setBackgroundColor(UIColor::clearColor());
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    scrollView_->setScrollEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(WeakDelegate<UIScrollViewDelegate>(static_cast<UIScrollViewDelegate*>(this)));
    root->addSubview(scrollView_);
}

void QDXAllTraceViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(53 / 255.0, 54 / 255.0, 55 / 255.0, 1));
    auto table = tableView();
    table->setBackgroundColor(UIColor::clearColor());
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    // Rows may vary in height.
    setVariableHeightRows(true);
}

void QDXAllTraceViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    // clearStrip runs before scrollView_ is released, because it reads the scroll view to remove
    // the column views.
    clearStrip();
    tradeModel_.reset();
    allTraceDataSource_.reset();
    scrollView_.reset();
    refreshButton_.reset();
    traceEmptyView_.reset();
    titleLabel_.reset();
}

void QDXAllTraceViewController::viewWillAppear(bool animated) {
    // The source is set before the base appear call, so the base already finds it in place.
    setDataSource(allTraceDataSource());
    QDTableViewController::viewWillAppear(animated);
}

void QDXAllTraceViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                  double duration) {
    QDTableViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // The columns are child screens laid out by hand, so each one is told about the rotation here.
    for (const auto& column : columns_) column->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}

// ---- the strip

void QDXAllTraceViewController::clearStrip() {
    for (const auto& column : columns_) UIViewControllerQDAdditions::removeQdChildViewController(*this, column);
    columns_.clear();
    if (!scrollView_) return;
    // The subview list is copied first, because each removeFromSuperview changes the live list
    // during the loop.
    for (auto view : std::vector<std::shared_ptr<UIView>>(scrollView_->subviews())) view->removeFromSuperview();
    scrollView_->setContentSize(CGSizeMake(0, 0));
}

// Subclasses can override this to supply a different column screen.
std::shared_ptr<QDXTraceInfoViewController> QDXAllTraceViewController::newColumnScreen() {
    return std::make_shared<QDXTraceInfoViewController>();
}

void QDXAllTraceViewController::addColumnForTradeAtIndex(const std::shared_ptr<QDTrade>& trade, size_t index) {
    auto column = newColumnScreen();
    // A trade without a tid gets an empty tid string.
    column->setSignalBill(true);
    column->setTrade(trade);
    column->setTid(trade->tid ? trade->tid->stringValue() : std::string());
    column->setSellerNick(QDDataItem::textOrEmpty(trade->seller_nick));
    // For example, index 2 gives x = 2 × 364 + 10 = 738, and the content width grows to 738 + 344
    // + 20 = 1102; the content height stays 620.
    const double x = double(index) * kColumnPitch + kColumnX;
    auto columnView = column->view();
    columnView->setFrame(CGRectMake(x, 0, kColumnWidth, view()->frame().size.height - kColumnBottomSpace));
    columnView->setAutoresizingMask(UIViewAutoresizingFlexibleHeight | UIViewAutoresizingFlexibleRightMargin);
    scrollView_->setContentSize(CGSizeMake(x + kColumnWidth + kColumnRightSpace, kStripContentHeight));
    UIViewControllerQDAdditions::addQdChildViewController(*this, column);
    scrollView_->addSubview(columnView);
    // The column is a child placed by hand, so its viewWillAppear is called directly; that is when
    // it loads its trace.
    column->viewWillAppear(true);
    columns_.push_back(column);
}

void QDXAllTraceViewController::scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool) {
    auto& model = tradeModel();
    // Once there are as many columns as the model's total, no further pages are requested. Both
    // sides are widened to int64 so the sizes compare without sign issues.
    if (!scrollView || int64_t(columns_.size()) >= int64_t(model->totalResults())) return;
    // For example, on page 1 with a strip 1024 wide, the edge is (6 - 2) × 364 - 1024 = 432, so a
    // drag ending past x 432 loads page 2. On page 2 the edge is 10 × 364 - 1024 = 2616.
    const double edge = double(kAllTraceRulePageSize * model->pageNo() - kAllTraceRuleColumnsBack) * kColumnPitch -
                        scrollView->bounds().size.width;
    if (scrollView->contentOffset().x > edge) model->loadMore(URLRequestCachePolicyDefault, true);
}

// ---- model and states

void QDXAllTraceViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDTableViewController::modelDidFinishLoad(model);
    // Loads from other models, or arriving while the view is unloaded, are ignored.
    if (!model || model != tradeModel_ || !isViewLoaded()) return;
    showLoading(false);
    if (tradeModel_->totalResults() == 0) {
        auto empty = traceEmptyView();
        empty->setFrame(view()->bounds());
        view()->addSubview(empty);
    } else if (traceEmptyView_) {
        traceEmptyView_->removeFromSuperview();
    }
    // Page 1 means a fresh start, so the old columns go before new ones are added.
    if (tradeModel_->pageNo() == 1) clearStrip();
    const auto& trades = tradeModel_->tradeArray();
    // Only the newest page's trades get columns; the trade's index doubles as the column index.
    // For example, page 2 with six per page starts at trades[6]. The max guards against a page
    // number of 0.
    const size_t first = size_t(std::max(0, tradeModel_->pageNo() - 1)) * tradeModel_->pageSize();
    for (size_t i = first; i < trades.size(); ++i) addColumnForTradeAtIndex(trades[i], i);
    // Newly added views could cover the refresh button, so it is brought back to the front.
    if (refreshButton_) view()->bringSubviewToFront(refreshButton_);
}

void QDXAllTraceViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                          const std::shared_ptr<NSError>& error) {
    QDTableViewController::modelDidFailLoadWithError(model, error);
    // The trades model puts its page number back itself, so the next load-more asks
    // for the failed page again.
    if (model && model == tradeModel_ && traceEmptyView_) traceEmptyView_->removeFromSuperview();
}

void QDXAllTraceViewController::showLoading(bool show) {
    QDTableViewController::showLoading(show);
    // The refresh button shows activity for as long as the loading state lasts.
    QDTradeScreenParts::showRefreshActivity(refreshButton_.get(), show);
}

void QDXAllTraceViewController::showEmpty(bool show) {
    QDTableViewController::showEmpty(show);
    // Keeps the refresh button in front of the base's empty overlay.
    if (refreshButton_) view()->bringSubviewToFront(refreshButton_);
}

void QDXAllTraceViewController::showError(bool show) {
    QDTableViewController::showError(show);
    // On error the strip is emptied, leaving only the error overlay and the refresh button.
    if (show) clearStrip();
    // The overlay goes above the table, which lies under the strip: in front of the strip its
    // button (重新刷新, 重新加载) takes the finger.
    if (show && errorView() && errorView()->superview() == view()) view()->bringSubviewToFront(errorView());
    if (refreshButton_) view()->bringSubviewToFront(refreshButton_);
}
