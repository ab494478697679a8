/*
 * Lists the buyer's trades of one status, chosen by tradeType as an index into kTradeListKinds,
 * and handles the buttons and rows inside each trade's cells. A QDTradeHistoryModel feeds a
 * QDTradeDataSource. The screen is also delegate of a notify-delivery model and of one trace model
 * per logistics row it asks about, and the load callbacks tell these apart by identity. Buttons
 * carry the trade's index in their tag, which tradeAtIndex resolves against the model's trade
 * array. Pay and confirm go to a class found by name at runtime, rating and logistics are pushed
 * on the step navigation, and a refresh notification reloads the list when its bit matches.
 */
#include "QDXTradeListViewController.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDEmptyView.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDUserRefreshButton.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Account/QDTraceStatusItem.h"
#include "Libraries/QDXScreens/Account/QDTradeScreenParts.h"
#include "Libraries/QDXScreens/Account/QDTradeDetailItem.h"
#include "Libraries/QDXScreens/Account/QDXOrderRateViewController.h"
#include "Libraries/QDXScreens/Account/QDXTraceInfoViewController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"

// Registers the initializer, the property and the action selectors by name, so buttons and
// notifications can reach them through those names.
QD_REGISTER_CLASS(QDXTradeListViewController, b) {
    b.initializer("init", &QDXTradeListViewController::init);
    b.property("tradeType", &QDXTradeListViewController::tradeType, &QDXTradeListViewController::setTradeType);
    b.selector("setTradeType:", &QDXTradeListViewController::setTradeType);
    b.selector("startPayment:", &QDXTradeListViewController::startPayment);
    b.selector("notifyDelivery:", &QDXTradeListViewController::notifyDelivery);
    b.selector("startConfirmGoods:", &QDXTradeListViewController::startConfirmGoods);
    b.selector("startRate:", &QDXTradeListViewController::startRate);
    b.selector("reload", &QDXTradeListViewController::reload);
    b.selector("refreshButtonClicked:", &QDXTradeListViewController::refreshButtonClicked);
    b.selector("tradeListDidReloadNotification:", &QDXTradeListViewController::tradeListDidReloadNotification);
}

namespace {

// status is given to the model, and header becomes the label's text. badge names the notification
// that is posted with the total count, and bit is the mask tested against the reload notification.
struct TradeListKind {
    const char* status;
    const char* header;
    const char* badge;
    int32_t bit;
};
// Indexed by tradeType: 0 pay, 1 send, 2 confirm, 3 finished. The bits are 1, 2, 4 and 8, so one
// notification can name several lists.
constexpr TradeListKind kTradeListKinds[] = {
    {QDTradeDataSource::kPayStatus, "等待买家付款", "waittobuy_notification_QDNotificationCountView", 1},
    {QDTradeDataSource::kSendStatus, "等待卖家发货", "waittosend_notification_QDNotificationCountView", 2},
    {QDTradeDataSource::kConfirmStatus, "等待买家收货", "waittoconfirm_notification_QDNotificationCountView", 4},
    {QDTradeDataSource::kFinishedStatus, "三个月成功订单", "inthreemonth_notification_QDNotificationCountView", 8},
};
// The main screen's selector that asks the trade counts of every kind again (and nothing else:
// the cart is not reloaded by a trade list's ↻).
constexpr const char* kMainTradeCountsSelector = "askTradeCounts";
constexpr double kTradeListHeaderLabelX = 20, kTradeListHeaderLabelWidth = 200;
constexpr UIEdgeInsets kTradeListSentImageInsets{12, 14, 12, 86};

// An out-of-range type, negative included, gives null, which the lookups turn into an empty string
// or bit 0.
const TradeListKind* tradeListKind(int32_t type) {
    return type >= 0 && type < int32_t(std::size(kTradeListKinds)) ? &kTradeListKinds[type] : nullptr;
}

// A trade with an empty payment number, or the literal 无, counts as having none, so pay and
// confirm do nothing for it.
bool tradeHasPaymentNumber(const QDTrade& trade) {
    return !QDDataItem::isEmpty(trade.coinwell_no) && *trade.coinwell_no != "无";
}

// Uses the shared_ptr aliasing constructor. The result shares ownership with the screen's own
// pointer but points at its ModelDelegate base.
std::shared_ptr<ModelDelegate> tradeListAsModelDelegate(QDXTradeListViewController& screen) {
    auto self = screen.self<QDXTradeListViewController>();
    return std::shared_ptr<ModelDelegate>(self, static_cast<ModelDelegate*>(self.get()));
}

// The remind button's title fades in (0.5 s, linear), its image too when asked.
void fadeInRemindButton(const std::shared_ptr<UIButton>& button, bool withImage) {
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        QDXTradeListViewController::kRemindFadeDuration, 0, UIViewAnimationOptionCurveLinear,
        [button, withImage] {
            button->titleLabel()->setAlpha(1);
            if (withImage && button->imageView()) button->imageView()->setAlpha(1);
        },
        nullptr);
}

}  // namespace

// Rows ask their own heights.
QDXTradeListViewController::QDXTradeListViewController() { setVariableHeightRows(true); }

// Unhooks the observer and detaches from every model the screen was delegate of.
QDXTradeListViewController::~QDXTradeListViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    leaveModels();
}

void QDXTradeListViewController::leaveModels() {
    if (notifyDeliveryModel_) notifyDeliveryModel_->removeDelegate(this);
    for (auto& record : traceModelArray_)
        if (record.model) record.model->removeDelegate(this);
}

// ---- kinds

std::string QDXTradeListViewController::statusForTradeType(int32_t type) {
    auto kind = tradeListKind(type);
    return kind ? kind->status : "";
}
std::string QDXTradeListViewController::headerTextForTradeType(int32_t type) {
    auto kind = tradeListKind(type);
    return kind ? kind->header : "";
}
std::string QDXTradeListViewController::badgeNotificationForTradeType(int32_t type) {
    auto kind = tradeListKind(type);
    return kind ? kind->badge : "";
}
int32_t QDXTradeListViewController::refreshBitForTradeType(int32_t type) {
    auto kind = tradeListKind(type);
    return kind ? kind->bit : 0;
}

void QDXTradeListViewController::setTradeType(int32_t type) {
    // Creates the model if needed and passes it the status; the header label is updated only once
    // the view is loaded.
    tradeType_ = type;
    tradeModel()->setStatus(statusForTradeType(type));
    if (headerLabel_) headerLabel_->setText(headerTextForTradeType(type));
}

// ---- parts made on first use

const std::shared_ptr<QDTradeHistoryModel>& QDXTradeListViewController::tradeModel() {
    if (!tradeModel_) tradeModel_ = std::make_shared<QDTradeHistoryModel>();
    return tradeModel_;
}

const std::shared_ptr<QDNotifyDeliveryModel>& QDXTradeListViewController::notifyDeliveryModel() {
    if (!notifyDeliveryModel_) {
        notifyDeliveryModel_ = std::make_shared<QDNotifyDeliveryModel>();
        notifyDeliveryModel_->addDelegate(tradeListAsModelDelegate(*this));
    }
    return notifyDeliveryModel_;
}

const std::shared_ptr<QDTradeDataSource>& QDXTradeListViewController::tradeDataSource() {
    if (!tradeDataSource_) {
        tradeDataSource_ = QDTradeDataSource::initWithModel(tradeModel());
        tradeDataSource_->setDelegate(WeakDelegate<QDTradeDataSourceDelegate>(self<QDXTradeListViewController>()));
    }
    return tradeDataSource_;
}

const std::shared_ptr<QDEmptyView>& QDXTradeListViewController::tradeEmptyView() {
    // Sized from the view when it exists; showEmpty sets its frame again anyway.
    if (!tradeEmptyView_)
        tradeEmptyView_ = QDTradeScreenParts::emptyView(isViewLoaded() ? view()->bounds() : CGRectZero, kEmptyMessage);
    return tradeEmptyView_;
}

// ---- view

void QDXTradeListViewController::loadView() {
    QDTableViewController::loadView();
    auto root = view();
    const CGRect bounds = root->bounds();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, bounds.size.width, kHeaderHeight));
    header->setBackgroundColor(UIColor::clearColor());
    header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // The header label is 20 in, 200 wide, and the full header height.
    headerLabel_ = std::make_shared<UILabel>(CGRectMake(kTradeListHeaderLabelX, 0, kTradeListHeaderLabelWidth, kHeaderHeight));
    headerLabel_->setTextAlignment(UITextAlignmentLeft);
    headerLabel_->setFont(QDXStyleSheet::globalFont("size24Font"));
    headerLabel_->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    headerLabel_->setBackgroundColor(UIColor::clearColor());
    headerLabel_->setText(headerTextForTradeType(tradeType_));
    header->addSubview(headerLabel_);
    root->addSubview(header);

    refreshButton_ = QDTradeScreenParts::refreshButton(bounds, this, "refreshButtonClicked:");
    root->addSubview(refreshButton_);

    auto table = tableView();
    // The table sits under the header, kTableWidth wide, down to the view's bottom.
    table->setFrame(CGRectMake(table->frame().origin.x, kHeaderHeight, kTableWidth, bounds.size.height - kHeaderHeight));
    table->setBackgroundColor(UIColor::clearColor());
    table->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    // The last rows scroll up past the refresh button, which floats over the table's foot.
    table->setContentInset(UIEdgeInsetsMake(0, 0, QDTradeScreenParts::kRefreshButtonBottom, 0));
}

void QDXTradeListViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    view()->setBackgroundColor(QDTradeScreenParts::backgroundPattern());
    // The block captures a weak pointer, so the center holding the observer does not keep the
    // screen alive, and a notice arriving after release is ignored.
    NSNotificationCenter::defaultCenter()->addObserver(
        self(), kRefreshTradeListNotification, Value(),
        [weak = weakSelf<QDXTradeListViewController>()](const std::shared_ptr<NSNotification>& notification) {
            if (auto list = weak.lock()) list->tradeListDidReloadNotification(notification);
        });
}

void QDXTradeListViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    // Dropping the models and data source here means the next viewWillAppear rebuilds them through
    // setTradeType and tradeDataSource(). The pending trace records are dropped too.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    leaveModels();
    refreshButton_.reset();
    headerLabel_.reset();
    tradeModel_.reset();
    notifyDeliveryModel_.reset();
    tradeDataSource_.reset();
    traceModelArray_.clear();
    tradeEmptyView_.reset();
    notifyDeliveryButton_.reset();
}

void QDXTradeListViewController::viewWillAppear(bool animated) {
    // Re-applies the type so that a model dropped on unload is recreated with its status.
    setTradeType(tradeType_);
    // After an unload, the lazily made source is a new object that differs from the current one,
    // so it is assigned again.
    if (dataSource() != tradeDataSource()) setDataSource(tradeDataSource());
    auto table = tableView();
    const CGRect bounds = view()->bounds();
    // Sets the table's frame to the view's current height before the base class appears.
    table->setFrame(CGRectMake(table->frame().origin.x, kHeaderHeight, kTableWidth, bounds.size.height - kHeaderHeight));
    QDTableViewController::viewWillAppear(animated);
}

Value QDXTradeListViewController::dataForUserTrack() const {
    const std::string status = tradeModel_ ? tradeModel_->status() : std::string();
    // An unset or empty status is tracked as Unknown.
    return Value::dictionary({{"trade_status", Value(status.empty() ? std::string("Unknown") : status)}});
}

// ---- states

void QDXTradeListViewController::showLoading(bool show) {
    QDTableViewController::showLoading(show);
    // The refresh button shows activity while the list loads.
    QDTradeScreenParts::showRefreshActivity(refreshButton_.get(), show);
}

void QDXTradeListViewController::showEmpty(bool show) {
    QDTableViewController::showEmpty(show);
    if (show) {
        auto empty = tradeEmptyView();
        empty->setFrame(view()->bounds());
        view()->addSubview(empty);
    } else if (tradeEmptyView_) {
        tradeEmptyView_->removeFromSuperview();
    }
    // Brings the button back in front of the empty view just added.
    if (refreshButton_) view()->bringSubviewToFront(refreshButton_);
}

void QDXTradeListViewController::showError(bool show) {
    QDTableViewController::showError(show);
    if (refreshButton_) view()->bringSubviewToFront(refreshButton_);
}

// ---- model callbacks

void QDXTradeListViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDTableViewController::modelDidFinishLoad(model);
    // For the trade model: posts the total count under the kind's badge name, not animated, and on
    // page 1 scrolls back to the top.
    if (model && model == tradeModel_) {
        NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
            badgeNotificationForTradeType(tradeType_), Value(),
            QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(tradeModel_->totalResults(), 0, false));
        if (tradeModel_->pageNo() == 1 && isViewLoaded()) tableView()->setContentOffsetAnimated(CGPointZero, false);
    } else if (model && model == notifyDeliveryModel_) {
        // For the notify-delivery model: a success finishes the remind animation.
        remindDidEnd(nullptr);
    } else {
        // Any other model is passed on as a possible trace; traceDidEnd drops anything that is not
        // a QDTraceModel.
        traceDidEnd(model, nullptr);
    }
}

void QDXTradeListViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                           const std::shared_ptr<NSError>& error) {
    QDTableViewController::modelDidFailLoadWithError(model, error);
    // A failure of the trade model is left to the base class.
    if (model && model == tradeModel_) return;
    if (model && model == notifyDeliveryModel_) remindDidEnd(error);
    else traceDidEnd(model, error ? error : std::make_shared<NSError>("QDSDKRequestError", 0));
}

// ---- logistics

void QDXTradeListViewController::loadTraceInfoCellIndex(int32_t tradeIndex, int32_t cellIndex) {
    // An unknown index sends no request.
    auto trade = tradeAtIndex(tradeIndex);
    if (!trade) return;
    auto trace = std::make_shared<QDTraceModel>();
    const std::string tid = trade->tid ? trade->tid->stringValue() : std::string();
    trace->setTradeId(tid);
    trace->setSellerNick(QDDataItem::textOrEmpty(trade->seller_nick));
    trace->addDelegate(tradeListAsModelDelegate(*this));
    // The record keeps the trade's index, the row index and the tid next to the model, so
    // traceDidEnd can find the row and check that it still shows this trade.
    traceModelArray_.push_back({trace, tradeIndex, cellIndex, tid});
    // The request starts at once; the answer comes back through the model delegate callbacks.
    trace->loadMore(URLRequestCachePolicyDefault, false);
}

void QDXTradeListViewController::traceDidEnd(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) {
    auto trace = std::dynamic_pointer_cast<QDTraceModel>(model);
    // Returns silently for non-trace models, or when the list or the view does not exist yet.
    if (!trace || !tradeDataSource_ || !isViewLoaded()) return;
    auto& rows = tradeDataSource_->items();
    for (const auto& record : traceModelArray_) {
        if (record.model != trace) continue;
        // Rows are addressed in section 0 by the stored row index.
        const NSIndexPath path(0, record.itemIndex);
        // The rows may have been rebuilt since the request went out: only the logistics
        // row of the same trade takes the answer.
        auto owner = tradeDataSource_->tradeOfItem(path);
        auto item = record.itemIndex >= 0 && size_t(record.itemIndex) < rows.size()
                        ? std::dynamic_pointer_cast<QDTraceStatusItem>(rows[size_t(record.itemIndex)])
                        : nullptr;
        if (!item || tradeDataSource_->typeOfItem(path) != QDTradeDataSource::kLogisticsRow || !owner ||
            (owner->tid ? owner->tid->stringValue() : std::string()) != record.tid)
            continue;
        // On failure the text is the server's sub_msg when there is one, otherwise
        // kTraceLoadFailedText.
        if (error) {
            auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
            auto subMsg = response ? response->sub_msg() : std::nullopt;
            item->setText(subMsg && !subMsg->empty() ? *subMsg : kTraceLoadFailedText);
        } else {
            // On success the row shows the last step's description. It is marked as having a
            // waybill only when out_sid is set and steps exist; otherwise the text is replaced
            // with kNoTraceText. haveOutSid is what lets a tap open the trace screen.
            auto last = trace->lastStepInfo();
            item->setText(last ? QDDataItem::textOrEmpty(last->status_desc) : std::string());
            auto result = trace->traceResult();
            if (result && !QDDataItem::isEmpty(result->out_sid) && !trace->stepInfo().empty())
                item->setHaveOutSid(true);
            else
                item->setText(kNoTraceText);
        }
        // Reloads only this row, without animation.
        tableView()->reloadRowsAtIndexPathsWithRowAnimation({path}, UITableViewRowAnimationNone);
    }
}

// ---- actions

std::shared_ptr<QDTrade> QDXTradeListViewController::tradeAtIndex(int64_t index) {
    // Button tags index this array; anything outside it gives null.
    const auto& trades = tradeModel()->tradeArray();
    return index >= 0 && size_t(index) < trades.size() ? trades[size_t(index)] : nullptr;
}

void QDXTradeListViewController::startCoinwellForButton(const std::shared_ptr<UIButton>& button, int32_t action) {
    auto trade = button ? tradeAtIndex(button->tag()) : nullptr;
    if (!trade || !tradeHasPaymentNumber(*trade)) return;
    // The payment class is looked up by name at runtime; when it is absent, the tap does nothing.
    Class coinwell = NSClassFromString(kCoinwellClass);
    if (!coinwell) return;
    // The arguments are the trade, this screen, the action code, and true.
    const Value args[] = {Value(std::static_pointer_cast<NSObject>(trade)), Value(shared_from_this()),
                          Value(int64_t(action)), Value(true)};
    performClassSelector(coinwell, kCoinwellSelector, args);
}

void QDXTradeListViewController::startPayment(const std::shared_ptr<UIButton>& button) {
    QDXPage::ctrlClickedOnPage("Button-Pay", Value(shared_from_this()));
    startCoinwellForButton(button, kPayAction);
}

void QDXTradeListViewController::startConfirmGoods(const std::shared_ptr<UIButton>& button) {
    QDXPage::ctrlClickedOnPage("Button-ConfirmPay", Value(shared_from_this()));
    startCoinwellForButton(button, kConfirmReceiptAction);
}

void QDXTradeListViewController::notifyDelivery(const std::shared_ptr<UIButton>& button) {
    QDXPage::ctrlClickedOnPage("Button-NotifyDelivery", Value(shared_from_this()));
    auto trade = button ? tradeAtIndex(button->tag()) : nullptr;
    if (!trade) return;
    auto& model = notifyDeliveryModel();
    model->setTradeTid(trade->tid ? trade->tid->stringValue() : std::string());
    model->loadMore(URLRequestCachePolicyDefault, false);
    // Only the most recently tapped button is kept; remindDidEnd updates that one.
    notifyDeliveryButton_ = button;
    // Hides the title, clears both images and sets the sending title, then fades it in over
    // kRemindFadeDuration.
    button->titleLabel()->setAlpha(0);
    button->setImageForState(nullptr, UIControlStateNormal);
    button->setImageForState(nullptr, UIControlStateHighlighted);
    button->setTitleForState(kSendingTitle, UIControlStateNormal);
    fadeInRemindButton(button, false);
}

void QDXTradeListViewController::remindDidEnd(const std::shared_ptr<NSError>& error) {
    auto button = notifyDeliveryButton_;
    if (!button) return;
    std::string title;
    if (error) {
        auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
        // A QDErrorResponse whose code equals kTooManyCode gets the too-many title; any other
        // error gets the failure title.
        const bool tooMany = response && response->code() && *response->code() == QDNotifyDeliveryModel::kTooManyCode;
        title = tooMany ? kTooManyTitle : kRemindFailedTitle;
    }
    const bool sent = !error;
    // After kRemindResultDelay the title fades out. Only then is the result title set, plus the
    // image on success, and faded back in.
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        kRemindFadeDuration, kRemindResultDelay, UIViewAnimationOptionCurveLinear,
        [button] { button->titleLabel()->setAlpha(0); },
        [button, sent, title](bool) {
            if (sent) {
                button->setTitleForState(kSentTitle, UIControlStateNormal);
                button->setImageForState(UIImage::imageNamed(kSentImageName), UIControlStateNormal);
                button->setImageEdgeInsets(kTradeListSentImageInsets);
                // Lays the button out now so its image view exists before that view's alpha is set
                // to 0 for the fade.
                button->layoutIfNeeded();
                if (button->imageView()) button->imageView()->setAlpha(0);
            } else {
                button->setTitleForState(title, UIControlStateNormal);
            }
            fadeInRemindButton(button, sent);
        });
}

void QDXTradeListViewController::startRate(const std::shared_ptr<UIButton>& button) {
    QDXPage::ctrlClickedOnPage("Button-Comments", Value(shared_from_this()));
    auto trade = button ? tradeAtIndex(button->tag()) : nullptr;
    // With no order to rate, nothing is pushed.
    if (!trade || trade->ordersNeedBuyerRate().empty()) return;
    // The rating screen is pushed only inside a step navigation controller.
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->pushViewControllerAnimated(QDXOrderRateViewController::initWithTrade(trade), true);
}

void QDXTradeListViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                            const NSIndexPath& indexPath) {
    tableView()->deselectRowAtIndexPathAnimated(indexPath, true);
    auto& rows = *tradeDataSource();
    switch (rows.typeOfItem(indexPath)) {
    case QDTradeDataSource::kDetailRow:
        if (auto detail = std::dynamic_pointer_cast<QDTradeDetailItem>(object)) {
            QDXPage::ctrlClickedOnPage("Button-OrderDetail", Value(shared_from_this()));
            // Toggles the detail flag and reloads only this row, animated.
            detail->setNeedDetail(!detail->needDetail());
            tableView()->reloadRowsAtIndexPathsWithRowAnimation({indexPath}, UITableViewRowAnimationAutomatic);
        }
        break;
    case QDTradeDataSource::kLogisticsRow: {
        QDXPage::ctrlClickedOnPage("Button-Logistics", Value(shared_from_this()));
        auto status = std::dynamic_pointer_cast<QDTraceStatusItem>(object);
        auto trade = rows.tradeOfItem(indexPath);
        auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
        // Opens the trace only when traceDidEnd has marked the row as having a waybill and there
        // is a trade and a step navigation controller.
        if (!status || !status->haveOutSid() || !trade || !steps) break;
        auto trace = std::make_shared<QDXTraceInfoViewController>();
        trace->setTid(trade->tid ? trade->tid->stringValue() : std::string());
        trace->setSellerNick(QDDataItem::textOrEmpty(trade->seller_nick));
        auto info = QDStepNavigationContentInfo::defaultContentInfo();
        // The trace panel gets the same width in both orientations.
        info->setWidthForLandscape(kTracePanelWidth);
        info->setWidthForPortrait(kTracePanelWidth);
        steps->pushViewControllerWithContentInfoAnimated(trace, info, true);
        break;
    }
    case QDTradeDataSource::kOrderRow: {
        // The item page class is found by name. It receives the whole trade model and the order's
        // index, and returns the page to push.
        Class home = NSClassFromString(kItemDetailHomeClass);
        auto navigation = UIViewControllerQDNavigationController::qdNavigationController(*this);
        if (!home || !navigation) break;
        const Value args[] = {Value(std::static_pointer_cast<NSObject>(tradeModel())),
                              Value(int64_t(rows.indexOfOrderAtIndexPath(indexPath)))};
        if (auto page = performClassSelector(home, kItemDetailHomeSelector, args).objectAs<UIViewController>())
            navigation->pushViewControllerWithTransitionStyle(page, QDTransitionStyleSlideLeft);
        break;
    }
    default:
        break;
    }
}

void QDXTradeListViewController::refreshButtonClicked(const std::shared_ptr<NSObject>&) {
    reload();
    // Also asks the main screen to count every kind's trades again.
    if (auto main = QDXVozContainerHelper::mainViewController())
        main->performSelector(kMainTradeCountsSelector, {});
}

void QDXTradeListViewController::tradeListDidReloadNotification(const std::shared_ptr<NSNotification>& notification) {
    const Value& object = notification ? notification->object() : Value();
    // A numeric object is a bit mask; for example, 6 (2 | 4) reloads the send and confirm lists
    // but not the pay list. An object that is not a number reloads every list.
    if (object.isNumber() && !(object.integerValue() & refreshBitForTradeType(tradeType_))) return;
    reload();
}
