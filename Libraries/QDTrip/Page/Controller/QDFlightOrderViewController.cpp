/*
 * Paged, expandable list of the user's flight orders, acting as the table's data source and
 * delegate. Page requests go through getOrderInfo, which allows one request at a time and watches
 * it through notifications filtered on that action. getOrderFinish then appends or replaces rows
 * in orderInfoArray_, which must hold one order for each table row. Row expansion is kept as row
 * indices in expandIndexArray_, and each button's tag carries its row so pay and cancel can find
 * their order. Pay and cancel use callbacks that hold the screen strongly until the request
 * answers.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderViewController.h"

#include <algorithm>

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderKit.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Libraries/QDUI/Views/QDEmptyView.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

// The selectors are registered by name because the cell buttons target "payOrder:" and
// "cancelOrder:" as strings.
QD_REGISTER_CLASS(QDFlightOrderViewController, b) {
    using T = QDFlightOrderViewController;
    b.selector("getOrderInfo", &T::getOrderInfo);
    b.selector("payOrder:", &T::payOrder);
    b.selector("cancelOrder:", &T::cancelOrder);
}

namespace {

// Layout worked for a 1024×768 view: the panel sits at (50,50) and is 924×668. The table starts 64
// points down the panel, under the 24-high header placed at y 20, so the table is 924×604.
constexpr double kOrderPanelInset = 50;
constexpr double kOrderTableTop = 64;
constexpr double kOrderFooterHeight = 44;

void trackOrderClick(const char* control) {
    QDUserTrack::trackPageControlClicked(Value(QDFlightOrderViewController::kPageName), control);
}

}  // namespace

QDFlightOrderViewController::QDFlightOrderViewController() {
    WeakRef<QDFlightOrderViewController> weak(this);
    // The post delays the first request until the creating code has finished its setup. The weak
    // reference means a controller freed before the post runs sends nothing.
    NSRunLoop::mainRunLoop()->post([weak] {
        if (auto self = weak.lock()) self->getOrderInfo();
    });
    // The block captures only a weak reference, so the notification center's copy of the block
    // does not keep the screen alive. The destructor removes this observer.
    paymentObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        QDXCoinwellUtility::kRefreshTradeListNotification, Value(), [weak](const std::shared_ptr<NSNotification>& note) {
            // A number names bought-trades lists; the hand-off's own refresh carries none.
            if (note && note->object().isNumber()) return;
            if (auto self = weak.lock()) self->reloadOrders();
        });
}

QDFlightOrderViewController::~QDFlightOrderViewController() {
    // Both observer sets are removed first, so no block reaches this screen while it is being
    // destroyed. A running page request is then cancelled rather than left to answer.
    NSNotificationCenter::defaultCenter()->removeObserver(paymentObserver_);
    stopObservingListAction();
    if (action_) EasyCore::getInstace()->cancelEasyActionAsync(std::move(action_));
}

void QDFlightOrderViewController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(44 / 255.0, 44 / 255.0, 44 / 255.0, 1));
    mainView_ = std::make_shared<UIView>(CGRectZero);
    mainView_->layer()->setCornerRadius(5);
    mainView_->setClipsToBounds(true);
    mainView_->setBackgroundColor(UIColor::colorWithPatternImage(UIImage::imageNamed("image_background_default")));
    view()->addSubview(mainView_);
    headerLabel_ = std::make_shared<UILabel>(CGRectZero);
    headerLabel_->setFont(QDFont::fzltFontOfSize(24));
    headerLabel_->setTextColor(QDFlightPageKit::textGrey());
    headerLabel_->setBackgroundColor(UIColor::clearColor());
    headerLabel_->setText("机票订单");
    mainView_->addSubview(headerLabel_);
    orderTableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    orderTableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    orderTableView_->setBackgroundView(nullptr);
    orderTableView_->setBackgroundColor(UIColor::clearColor());
    orderTableView_->setDataSource(this);
    orderTableView_->setDelegate(this);
    mainView_->addSubview(orderTableView_);
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightOrderViewController::viewWillAppear(bool animated) {
    QDUserTrack::trackPageEnter(Value(kPageName));
    QDTripViewController::viewWillAppear(animated);
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightOrderViewController::updateLayout(UIInterfaceOrientation orientation) {
    // updateLayout can run before viewDidLoad has built the panel; in that case only the base
    // layout runs.
    if (!mainView_) return QDTripViewController::updateLayout(orientation);  // no view yet
    const CGSize size = view()->bounds().size;
    // The std::max calls keep the sizes non-negative when the view is narrower or shorter than 100
    // points.
    mainView_->setFrame(CGRectMake(kOrderPanelInset, kOrderPanelInset, std::max(0.0, size.width - 2 * kOrderPanelInset),
                                   std::max(0.0, size.height - 2 * kOrderPanelInset)));
    const CGSize panel = mainView_->bounds().size;
    headerLabel_->setFrame(CGRectMake(20, 20, std::max(0.0, panel.width - 40), 24));
    orderTableView_->setFrame(CGRectMake(0, kOrderTableTop, panel.width, std::max(0.0, panel.height - kOrderTableTop)));
    QDTripViewController::updateLayout(orientation);
}

// ---------------------------------------------------------------- pages

void QDFlightOrderViewController::getOrderInfo() {
    // This guard is the only limit on overlapping page requests; repeated scroll events hit it
    // while a page is loading.
    if (action_) return;
    // page_number is the next page to ask for. It starts at 1 and moves on only when a page
    // answers.
    action_ = QDFlightPageKit::flightAction(
        300007, Value::dictionary({{"page_number", Value(pageIndex_)},
                                   {"rows_per_number", Value(kRowsPerPage)},
                                   {"token", Value(VOX::wapSID())}}));
    auto center = NSNotificationCenter::defaultCenter();
    WeakRef<QDFlightOrderViewController> weak(this);
    // Both observers are filtered on this action object and kept in listObservers_, so they can be
    // removed as soon as either notification arrives.
    listObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        EasyAction::kFinishNotification, Value(action_), [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->getOrderFinish(note->object().objectAs<EasyAction>());
        }));
    listObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        EasyAction::kFailedNotification, Value(action_), [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->getOrderFailed(note->object().objectAs<EasyAction>());
        }));
    EasyCore::getInstace()->pushEasyActionAsync(action_);
}

void QDFlightOrderViewController::reloadOrders() {
    stopObservingListAction();
    // action_ ends up empty here, which lets the guard in getOrderInfo pass for the fresh
    // first-page request.
    if (action_) EasyCore::getInstace()->cancelEasyActionAsync(std::move(action_));
    action_.reset();
    removeFooter();
    pageIndex_ = 1;
    hasNextPage_ = true;
    // The current cards stay on screen; the flag makes the next answer replace them instead of
    // being appended.
    replaceOnAnswer_ = true;
    getOrderInfo();
}

void QDFlightOrderViewController::stopObservingListAction() {
    auto center = NSNotificationCenter::defaultCenter();
    for (const auto& observer : listObservers_) center->removeObserver(observer);
    listObservers_.clear();
}

void QDFlightOrderViewController::removeFooter() {
    if (orderTableView_ && orderTableView_->tableFooterView()) orderTableView_->setTableFooterView(nullptr);
}

void QDFlightOrderViewController::getOrderFinish(const std::shared_ptr<EasyAction>& action) {
    // An answer from a request that was dropped by a reload no longer matches action_, so it is
    // ignored.
    if (!action || action != action_) return;
    stopObservingListAction();
    // Calling view() loads the view, so the table and the view exist before reloadData runs and
    // the empty view is added.
    view();  // the reply may come before the screen was shown
    const Value results = action->metaTable()["results"];
    hasNextPage_ = results["next_page"].boolValue();
    // The page index advances only here, so a failed page is asked again with the same number.
    ++pageIndex_;
    if (replaceOnAnswer_) {
        replaceOnAnswer_ = false;
        orderInfoArray_ = Value::array();
        // Expansion indices are cleared along with the rows, because they would otherwise point at
        // other orders in the new list.
        expandIndexArray_.clear();
        if (emptyView_) emptyView_->removeFromSuperview();
        emptyView_.reset();
    }
    // A reply without an "orders" array adds no rows, but it still counts as an answered page.
    if (const Value orders = results["orders"]; orders.isArray())
        for (const Value& order : *orders.arrayPtr()) orderInfoArray_.addObject(order);
    orderTableView_->reloadData();
    removeFooter();
    action_.reset();
    // The empty view appears only when no order is listed at all. For example, a first page with
    // zero orders shows it, but an empty later page after five cards does not. It is added to the
    // whole view, so it covers the panel.
    if (orderInfoArray_.count() == 0 && !emptyView_) {
        emptyView_ = std::make_shared<QDEmptyView>(view()->bounds());
        emptyView_->setEmptyMessage(QDEmptyView::kDefaultMessage);
        emptyView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        view()->addSubview(emptyView_);
    }
}

void QDFlightOrderViewController::getOrderFailed(const std::shared_ptr<EasyAction>& action) {
    if (!action || action != action_) return;
    stopObservingListAction();
    view();
    // The footer is removed and hasNextPage_ is left unchanged, so the next scroll past the end
    // adds the footer again and repeats the same page. replaceOnAnswer_ also survives, so a
    // retried reload still replaces the rows.
    removeFooter();
    action_.reset();
    QDFlightOrderKit::showActionFailure(*this, action);
}

void QDFlightOrderViewController::scrollViewDidScroll(UIScrollView* scrollView) {
    if (!hasNextPage_ || scrollView != orderTableView_.get()) return;
    // Worked example: with contentSize height 1000 and bounds height 604, an offset of 437 gives a
    // reach of 1041, which is more than 1000 + 40, so a page loads. An offset of 436 gives exactly
    // 1040, so nothing loads. A footer already present also blocks the request.
    const double reach = scrollView->contentOffset().y + scrollView->bounds().size.height;
    if (reach <= scrollView->contentSize().height + kLoadMoreDistance || orderTableView_->tableFooterView()) return;
    const std::string loading = TableFrameworkStrings::localizedString("加载中...");
    auto footer = std::make_shared<ActivityLabel>(CGRectMake(0, 0, orderTableView_->bounds().size.width, kOrderFooterHeight),
                                                  ActivityLabelStyleWhiteBox, loading.empty() ? "加载中..." : loading);
    orderTableView_->setTableFooterView(footer);
    getOrderInfo();
}

// ---------------------------------------------------------------- rows

int64_t QDFlightOrderViewController::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    return int64_t(orderInfoArray_.count());
}

double QDFlightOrderViewController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    const bool expanded =
        std::find(expandIndexArray_.begin(), expandIndexArray_.end(), indexPath.row()) != expandIndexArray_.end();
    return expanded ? QDFlightOrderCell::kExpandedHeight : QDFlightOrderCell::kCollapsedHeight;
}

std::shared_ptr<UITableViewCell> QDFlightOrderViewController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    // Buttons are wired only on newly made cells. A reused cell already targets this screen, so
    // each button keeps a single target.
    auto cell = std::dynamic_pointer_cast<QDFlightOrderCell>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = std::make_shared<QDFlightOrderCell>(UITableViewCellStyleDefault, kCellIdentifier);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        cell->payBtn()->addTargetActionForControlEvents(this, "payOrder:", UIControlEventTouchUpInside);
        cell->cancelBtn()->addTargetActionForControlEvents(this, "cancelOrder:", UIControlEventTouchUpInside);
    }
    const int64_t row = indexPath.row();
    cell->setOrderInfo(orderInfoArray_[size_t(row)]);
    cell->setExpanded(std::find(expandIndexArray_.begin(), expandIndexArray_.end(), row) != expandIndexArray_.end());
    // The tags are set again on every reuse, because a reused cell still carries its previous
    // row's tags. For example, row 3 gives 10003 for pay and 20003 for cancel.
    cell->payBtn()->setTag(row + kPayTagBase);
    cell->cancelBtn()->setTag(row + kCancelTagBase);
    return cell;
}

void QDFlightOrderViewController::tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
    const int64_t row = indexPath.row();
    // Tapping toggles the row's index. Reloading that row then applies the new height from
    // tableViewHeightForRowAtIndexPath and the new arrow state from setExpanded.
    if (auto it = std::find(expandIndexArray_.begin(), expandIndexArray_.end(), row); it != expandIndexArray_.end())
        expandIndexArray_.erase(it);
    else
        expandIndexArray_.push_back(row);
    tableView->reloadRowsAtIndexPathsWithRowAnimation({indexPath}, UITableViewRowAnimationAutomatic);
}

// ---------------------------------------------------------------- pay and cancel

void QDFlightOrderViewController::payOrder(const std::shared_ptr<NSObject>& sender) {
    trackOrderClick("Button_FlightOrder_Pay");
    auto button = std::dynamic_pointer_cast<UIView>(sender);
    if (!button) return;
    // A tag below the base converts to a huge size_t, which the bounds check in runOrderAction
    // rejects.
    runOrderAction(300006, size_t(button->tag() - kPayTagBase), "提交订单中");
}

void QDFlightOrderViewController::cancelOrder(const std::shared_ptr<NSObject>& sender) {
    trackOrderClick("Button_FlightOrder_Cancel");
    auto button = std::dynamic_pointer_cast<UIView>(sender);
    if (!button) return;
    runOrderAction(300008, size_t(button->tag() - kCancelTagBase),
                   "取消订单中");
}

void QDFlightOrderViewController::runOrderAction(uint32_t actionID, size_t index, const char* hudText) {
    // An index past the current list ends the call before any request is made or the HUD is shown.
    if (index >= orderInfoArray_.count()) return;
    const Value order = orderInfoArray_[index];
    auto action = QDFlightPageKit::flightAction(
        actionID, Value::dictionary({{"order_id", Value(QDFlightOrderKit::textOf(order["id"]))},
                                     {"token", Value(VOX::wapSID())}}));
    // The screen stays until the request has answered.
    auto self = std::static_pointer_cast<QDFlightOrderViewController>(shared_from_this());
    EasyCore::getInstace()->pushEasyActionAsyncFinishFailed(
        action,
        [self, actionID, index](const std::shared_ptr<EasyAction>& done) {
            // The index is the one captured at tap time; only the cancel outcome uses it.
            if (actionID == 300006)
                self->onPayFinish(done);
            else
                self->onCancelFinish(done, index);
        },
        [self](const std::shared_ptr<EasyAction>& done) { self->onOrderActionFailed(done); });
    // The HUD is shown after the push; the pay, cancel and failure outcomes each hide it.
    QDProgressHUDHelper::sharedHUDHelper()->showLoadingInViewWithText(view(), hudText);
}

void QDFlightOrderViewController::onPayFinish(const std::shared_ptr<EasyAction>& action) {
    // An empty list of numbers makes payOrders return without doing anything, but the HUD still
    // hides.
    const auto ids = QDFlightOrderKit::paymentOrderIds(action->metaTable()["results"]["coinwell_ids"]);
    QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(0);
    QDFlightOrderKit::payOrders(std::static_pointer_cast<UIViewController>(shared_from_this()), ids);
}

void QDFlightOrderViewController::onCancelFinish(const std::shared_ptr<EasyAction>&, size_t index) {
    if (index < orderInfoArray_.count()) {
        // The status is changed on a copy, which then replaces the array element. Reloading the
        // row redraws the card with status 2, and the card shows no pay or cancel buttons for that
        // status.
        Value order = orderInfoArray_[index].copy();
        order.setObjectForKey(Value("2"), "status");
        (*orderInfoArray_.arrayPtr())[index] = order;
        orderTableView_->reloadRowsAtIndexPathsWithRowAnimation({NSIndexPath::indexPathForRowInSection(int64_t(index), 0)},
                                                                UITableViewRowAnimationAutomatic);
    }
    QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(0);
}

void QDFlightOrderViewController::onOrderActionFailed(const std::shared_ptr<EasyAction>& action) {
    // unreadableTold is left at false, so a reply with neither "error" nor "errorInfo" reaches the
    // screen's handler with whatever "errorInfo" reads.
    QDFlightOrderKit::showActionFailure(*this, action);
    QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(0);
}
