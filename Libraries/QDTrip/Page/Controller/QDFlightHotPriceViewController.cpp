/*
 * Drives the hot-price pane. initWithFrame loads the view, sends the first request and starts
 * following search-condition changes. getHotPriceInfoArrayByCity is the one entry for each new
 * request and cancels whatever is in flight or waiting. One request at a time lives in action_,
 * and each callback first checks that it is still that action, so answers to cancelled requests
 * are dropped. Empty answers loop through repeatTimer_ and emptyAnswers_ until the limit; a full
 * answer replaces every tile, and layoutTiles places them in the scroll view, whose subviews are
 * where hotPriceButtons finds the tiles.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightHotPriceViewController.h"

#include <algorithm>

#include "Libraries/QDTrip/Common/API/QDTripCityHelper.h"
#include "Libraries/QDTrip/Common/API/Slots/QDFlightTicketOnSaleSlot.h"
#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightHotPriceButton.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"

QD_REGISTER_CLASS(QDFlightHotPriceViewController, b) {
    using T = QDFlightHotPriceViewController;
    b.selector("reload", &T::reload);
    b.selector("onTapHotPriceButton:", &T::onTapHotPriceButton);
}

namespace {

constexpr int kHotPaneGround = 252;
constexpr double kHotTileSize = 122;
constexpr double kHotTileStep = 121;
constexpr const char* kHotDefaultCity = "北京";

CGRect hotGridFrame(CGSize size) {
    // Sits below the title with 13 points on the left, 14 on the right (27 in all), 60 at the top
    // and 10 at the bottom; a 400 x 300 view gives (13, 60, 373, 230). Sizes clamp at 0.
    return CGRectMake(13, 60, std::max(0.0, size.width - 27), std::max(0.0, size.height - 70));
}

// A missing or non-array "results" counts as empty, just like [].
bool hotAnswerIsEmpty(const Value& results) { return !results.isArray() || results.count() == 0; }

}  // namespace

QDFlightHotPriceViewController::~QDFlightHotPriceViewController() {
    if (conditionObserver_) NSNotificationCenter::defaultCenter()->removeObserver(conditionObserver_);
    // Both are stopped here so no repeat fires and no request stays open once the pane is gone.
    cancelRepeat();
    cancelAction();
}

void QDFlightHotPriceViewController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    view()->setBackgroundColor(QDFlightListStyle::grey(kHotPaneGround));
    titleLabel_ = QDFlightListStyle::label(CGRectMake(20, 20, 200, 24), QDFont::fzltFontOfSize(24),
                                           QDFlightListStyle::grey(136));
    titleLabel_->setText("特价机票");
    view()->addSubview(titleLabel_);
    scrollView_ = std::make_shared<UIScrollView>(hotGridFrame(view()->bounds().size));
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(UIColor::clearColor());
    view()->addSubview(scrollView_);
}

void QDFlightHotPriceViewController::initWithFrame(const CGRect& frame) {
    QDTripViewController::initWithFrame(frame);
    // Loads the view first so the scroll view exists before the request starts and the loading
    // view shows.
    view();
    // With no city yet, the default "北京" is asked for.
    getHotPriceInfoArrayByCity(std::nullopt);
    WeakRef<QDFlightHotPriceViewController> weak(this);
    conditionObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        kConditionChangedNotification, Value(), [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->onQDTripFlightSearchConditionChanged(note->userInfo());
        });
}

void QDFlightHotPriceViewController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightHotPriceViewController::updateLayout(UIInterfaceOrientation orientation) {
    layoutTiles();
    QDTripViewController::updateLayout(orientation);
}

std::vector<std::shared_ptr<QDFlightHotPriceButton>> QDFlightHotPriceViewController::hotPriceButtons() const {
    std::vector<std::shared_ptr<QDFlightHotPriceButton>> tiles;
    if (!scrollView_) return tiles;
    for (const auto& view : scrollView_->subviews())
        if (auto tile = std::dynamic_pointer_cast<QDFlightHotPriceButton>(view)) tiles.push_back(tile);
    return tiles;
}

// ---------------------------------------------------------------- requests

void QDFlightHotPriceViewController::getHotPriceInfoArrayByCity(const std::optional<std::string>& city) {
    // Loads the view for the same reason as initWithFrame. It then stops the waiting repeat and
    // the open request, and resets the empty count so the limit applies afresh to this city. Last,
    // it hides the error view and shows loading.
    view();
    cancelRepeat();
    cancelAction();
    emptyAnswers_ = 0;
    showNetworkErrorReload(false, "reload");
    showLoadingView(true);
    // A name with no known code still sends a request, with an empty code.
    const auto codes = QDTripCityHelper::getInstance()->getCityCodeByName({city.value_or(kHotDefaultCity)});
    pushAction(codes.empty() ? std::string() : codes.front());
}

void QDFlightHotPriceViewController::pushAction(const std::string& cityCode) {
    action_ = QDFlightPageKit::flightAction(QDFlightTicketOnSaleSlot::kActionID,
                                            Value::dictionary({{"depart_city_code", cityCode}}));
    QDFlightPageKit::pushObserved(this, action_, &QDFlightHotPriceViewController::onGetHotTicketFinish,
                                  &QDFlightHotPriceViewController::onGetHotTicketFailed);
}

void QDFlightHotPriceViewController::cancelAction() {
    if (!action_) return;
    // action_ is emptied before the cancel is sent, so any callback for the cancelled action fails
    // the action != action_ check.
    auto cancelled = std::move(action_);
    action_.reset();
    EasyCore::getInstace()->cancelEasyActionAsync(cancelled);
}

void QDFlightHotPriceViewController::cancelRepeat() {
    if (!repeatTimer_) return;
    repeatTimer_->invalidate();
    repeatTimer_.reset();
}

void QDFlightHotPriceViewController::showLoadingView(bool show) {
    if (!show) {
        if (loadingView_) loadingView_->removeFromSuperview();
        return;
    }
    if (!loadingView_) {
        const std::string text = TableFrameworkStrings::localizedString("Loading...");
        // Without localized text there is no loading view at all, and hiding it does nothing.
        if (text.empty()) return;
        loadingView_ = std::make_shared<ActivityLabel>(CGRectZero, ActivityLabelStyleWhiteBox, text);
        loadingView_->setBackgroundColor(view()->backgroundColor());
    }
    // The loading view covers exactly the grid area.
    loadingView_->setFrame(scrollView_->frame());
    view()->addSubview(loadingView_);
}

void QDFlightHotPriceViewController::onGetHotTicketFinish(const std::shared_ptr<EasyAction>& action) {
    // Answers to any request but the current one are dropped.
    if (action != action_) return;
    showLoadingView(false);
    const Value results = action->metaTable()["results"];
    if (hotAnswerIsEmpty(results)) {
        // Asked again a little later with the same city code only; the tiles stay.
        const std::string code = action->metaTable()["depart_city_code"].asString().value_or("");
        action_.reset();
        // With kRepeatLimit 3, the first empty answer makes the count 1 and repeats, and so do the
        // second and third. The fourth empty answer in a row, after three repeats, makes it 4 > 3
        // and ends in the error view.
        if (++emptyAnswers_ > kRepeatLimit) {
            // Nothing to offer after the repeats: the module's error view, whose button asks again.
            for (const auto& tile : hotPriceButtons()) tile->removeFromSuperview();
            layoutTiles();
            showNetworkErrorReload(true, "reload");
            return;
        }
        showLoadingView(true);
        WeakRef<QDFlightHotPriceViewController> weak(this);
        // The timer does not repeat. It holds the pane weakly and clears repeatTimer_ just before
        // sending, so once pushAction returns, action_ alone keeps isLoading true.
        repeatTimer_ = NSTimer::scheduledTimerWithTimeInterval(kRepeatDelay, false, [weak, code](const std::shared_ptr<NSTimer>&) {
            auto self = weak.lock();
            if (!self) return;
            self->repeatTimer_.reset();
            self->pushAction(code);
        });
        return;
    }
    emptyAnswers_ = 0;
    // Old tiles go first, so the grid shows only this answer's offers, in the order the answer
    // gives them.
    for (const auto& tile : hotPriceButtons()) tile->removeFromSuperview();
    for (const Value& offer : *results.arrayPtr()) {
        auto tile = std::make_shared<QDFlightHotPriceButton>(
            CGRectMake(0, 0, kHotTileSize, kHotTileSize), QDFlightListStyle::grey(kHotPaneGround),
            UIColor::colorWithRedGreenBlueAlpha(1, 102 / 255.0, 0, 1));
        tile->setHotFlightInfo(offer);
        tile->addTargetActionForControlEvents(this, "onTapHotPriceButton:", UIControlEventTouchUpInside);
        scrollView_->addSubview(tile);
    }
    layoutTiles();
    // Cleared only after the tiles are in, so isLoading stays true until the grid is filled.
    action_.reset();
}

void QDFlightHotPriceViewController::onGetHotTicketFailed(const std::shared_ptr<EasyAction>& action) {
    if (action != action_) return;
    // On failure the grid is emptied and laid out again, which leaves a content height of 1.
    for (const auto& tile : hotPriceButtons()) tile->removeFromSuperview();
    layoutTiles();
    action_.reset();
    showLoadingView(false);
    // A server's error has its alert; any other failure (no answer, an unreadable one) the error view.
    const Value errorInfo = action->metaTable()["errorInfo"];
    if (errorInfo.isDictionary()) processEasyActionErrorInfo(errorInfo);
    else showNetworkErrorReload(true, "reload");
}

void QDFlightHotPriceViewController::reload() {
    showNetworkErrorReload(false, "reload");
    // departCity_ stays nullopt until a condition change brings a city, so until then reload asks
    // for "北京".
    getHotPriceInfoArrayByCity(departCity_);
}

void QDFlightHotPriceViewController::onQDTripFlightSearchConditionChanged(const Value& userInfo) {
    const Value city = userInfo["depart_city"];
    // A notification without a string "depart_city", such as a tile's own {"depart_dates"}, leaves
    // the pane as it is. A string one restarts the request, even for the same city.
    if (!city.isString()) return;
    departCity_ = city.stringValue();
    getHotPriceInfoArrayByCity(departCity_);
}

// ---------------------------------------------------------------- the grid

void QDFlightHotPriceViewController::layoutTiles() {
    if (!scrollView_) return;
    scrollView_->setFrame(hotGridFrame(view()->bounds().size));
    const double width = scrollView_->frame().size.width;
    double x = 0, y = 0, bottom = 1;
    for (const auto& tile : hotPriceButtons()) {
        // A tile wraps before it would cross the right edge, unless it is first in its row, so a
        // grid narrower than 122 still gets one tile per row. At width 500, tiles sit at x 0, 121,
        // 242 and 363; the fifth would start at 484 and end at 606, so it wraps to y 121.
        if (x > 0 && x + kHotTileSize > width) {
            x = 0;
            y += kHotTileStep;
        }
        tile->setFrame(CGRectMake(x, y, kHotTileSize, kHotTileSize));
        bottom = y + kHotTileSize;
        x += kHotTileStep;
    }
    // The content height is the last tile's bottom, so five tiles at width 500 give 121 + 122 =
    // 243; with no tiles it stays 1.
    scrollView_->setContentSize(CGSizeMake(width, bottom));
    // A visible loading view follows the grid's new frame.
    if (loadingView_ && loadingView_->superview()) loadingView_->setFrame(scrollView_->frame());
}

void QDFlightHotPriceViewController::onTapHotPriceButton(const std::shared_ptr<NSObject>& sender) {
    auto tile = std::dynamic_pointer_cast<QDFlightHotPriceButton>(sender);
    if (!tile) return;
    const Value offer = tile->getHotFlightInfo();
    auto center = NSNotificationCenter::defaultCenter();
    // The date is posted first, from the tile; the pane's own observer ignores it because it has
    // no "depart_city". The offer then goes out with the pane as object, which is the sender the
    // home screen observes.
    center->postNotificationNameObjectUserInfo(kConditionChangedNotification, Value(sender),
                                               Value::dictionary({{"depart_dates", offer["depart_date"]}}));
    center->postNotificationNameObjectUserInfo(kSelectNotification, Value(self<NSObject>()), offer);
}
