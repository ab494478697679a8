/*
 * Shows the flights found for a route and day as a table whose section headers are flights,
 * opening one flight at a time into its cabin rows, below a horizontally scrolling price calendar
 * and two sort buttons. updateSearchCondition drives every search: it resolves the city codes,
 * drops the auto-refresh task and running requests, clears the table, starts the flight search
 * and, when the cities differ or no calendar has loaded, the calendar request. A reply counts only
 * while its action is still the one held in flightAction_, agentAction_ or priceAction_, so
 * cancelling or replacing an action silences its late callbacks. Results pass the departure cut,
 * the filter in filterDic_ and the chosen sort into displayFlightInfoArray_, which the table
 * reads; currentOpenIndex_ and cabinInfoArray_ decide which section has rows and whether they are
 * a loading row or cabins.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightListViewController.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/Common/API/NSArray+NSDictionatySort.h"
#include "Libraries/QDTrip/Common/API/QDTripCityHelper.h"
#include "Libraries/QDTrip/EasyCore/AutoRefreshFlightInfoTask.h"
#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/Page/Controller/QDCabinInfoCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderButton.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Libraries/QDTrip/Page/Controller/QDPriceButton.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"

// Binds the selector strings used by target-action and by the network-error view ("reload") to the
// member functions, so the names passed to addTargetActionForControlEvents below resolve.
QD_REGISTER_CLASS(QDFlightListViewController, b) {
    using T = QDFlightListViewController;
    b.selector("updateSearchCondition:", &T::updateSearchCondition);
    b.selector("updateFilter:", &T::updateFilter);
    b.selector("reload", &T::reload);
    b.selector("sortPrice:", &T::sortPrice);
    b.selector("sortTime:", &T::sortTime);
    b.selector("onTapFlightInfoSection:", &T::onTapFlightInfoSection);
    b.selector("onTapBuyButton:", &T::onTapBuyButton);
    b.selector("onTapPriceButton:", &T::onTapPriceButton);
    b.selector("changeArrowImage", &T::changeArrowImage);
}

namespace {

// Grey levels passed to QDFlightListStyle::grey: the page, table and header ground, and the
// lighter ground of the loading row.
constexpr int kListGround = 252;
constexpr int kListLoadingRowGround = 244;
// The header height is also the frame height of each QDFlightCell made in
// tableViewViewForHeaderInSection.
constexpr double kListHeaderHeight = 112;
// Every row takes the cabin height once cabinInfoArray_ is an array and the loading height before
// that; only one section ever has rows, so one height per state is enough.
constexpr double kListCabinRowHeight = 84;
constexpr double kListLoadingRowHeight = 40;
// Added to a section, cabin or calendar day index to make a view's tag or info index; subtracting
// it again in the tap handlers recovers the index, so both sides must use this same base.
constexpr int64_t kListTagBase = 10000;
constexpr int64_t kListLoadingIndicatorTag = 150003;
// A calendar day's button starts at kListDayLeft + kListDayStep × its index and is 95 wide,
// leaving a 20-point gap between neighbours; day 3 starts at 10 + 345 = 355.
constexpr double kListDayStep = 115;
constexpr double kListDayLeft = 10;
// The days of the price calendar asked for, and the most the strip shows: a longer answer
// (a broken server's) would only cost a button a day.
constexpr size_t kListCalendarDays = 180;
// The strip builds its day buttons as they come near the screen: this wide a strip at least
// either side of what it shows (a button a day cost the main thread 4 ms in the test build).
constexpr double kListDayStripMinWidth = 1024;
constexpr const char* kListLoadingRowIdentifier = "loadingCell";
constexpr const char* kListLoadingRowText = "正在获取代理商信息，请稍候...";
// The identifiers handed to QDFlightPageKit::flightAction for the flight search, the agent (cabin)
// request and the price calendar request.
constexpr uint32_t kListSearchAction = 300001;
constexpr uint32_t kListAgentAction = 300002;
constexpr uint32_t kListPriceAction = 300017;

// The departure periods: before 12:00, to 14:00, to 18:00, and the evening.
int64_t listDepartPeriod(const std::string& hour) {
    if (hour < "12:00") return 1;
    if (hour < "14:00") return 2;
    if (hour < "18:00") return 4;
    return 8;
}

// "yyyy-MM-dd" as "yyyy年MM月dd日"; any other text as it stands.
std::string listTitleDate(const std::string& day) {
    // Only a 10-character text with dashes at offsets 4 and 7 is rewritten; the pieces are cut by
    // position, with no check that they are digits.
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return day;
    return day.substr(0, 4) + "年" + day.substr(5, 2) + "月" + day.substr(8, 2) + "日";
}

// The day as the strip tags its button: the integer yyyyMMdd.
int64_t listDayTag(const Value& day) {
    // Removes the dashes and reads the leading integer, so two days match when their digits match,
    // whatever the day value's other text; a missing value reads from the empty string.
    return text::leadingInteger(NSString::stringByReplacingOccurrencesOfString(day.asString().value_or(""), "-", ""));
}

// Copies every key of a dictionary into another, overwriting keys it already has; a non-dictionary
// source adds nothing.
void listAddEntries(Value& into, const Value& from) {
    if (const auto& entries = from.dictionaryPtr())
        for (const auto& [key, value] : *entries) into.setObjectForKey(value, key);
}

// Every airline of the flights, in their order, shown.
Value listAirlinesShown(const Value& flights) {
    // Gives a dictionary of airline code to true, the shape filterFlightInfoArray looks codes up
    // in; a flight without a string code adds nothing, and duplicates collapse to one key.
    Value codes = Value::dictionary();
    for (size_t i = 0; i < flights.count(); ++i)
        if (auto code = flights[i]["airline_code"].asString()) codes.setObjectForKey(true, *code);
    return codes;
}

// The two city codes of a search's parameters.
Value listCitiesOf(const Value& parameters) {
    // This pair is what priceCities_ holds and is compared against to decide whether a pending
    // calendar request still fits the search.
    return Value::array({parameters["depart_city_code"], parameters["arrive_city_code"]});
}

// The flights still to leave: one whose departure ("depart_time", "yyyy-MM-dd HH:mm" in the
// device's time) has come is not offered for booking; one without a readable time stays.
Value listFlightsToLeave(const Value& flights) {
    // The formatter both checks that a departure text is readable and renders the current minute
    // in the same fixed-width form, so the two texts compare in time order as plain strings.
    auto minutes = std::make_shared<NSDateFormatter>();
    minutes->setDateFormat("yyyy-MM-dd HH:mm");
    const std::string now = minutes->stringFromDate(NSDateNow());
    Value left = Value::array();
    for (size_t i = 0; i < flights.count(); ++i) {
        // Keeps the first 16 characters, dropping any seconds so the text matches the formatter's
        // pattern; a missing time becomes an empty text that fails to parse and so is kept.
        const std::string departs = flights[i]["depart_time"].asString().value_or("").substr(0, 16);
        if (minutes->dateFromString(departs) && departs <= now) continue;
        left.addObject(flights[i]);
    }
    return left;
}

// A meta table with an "error" key is what this page treats as a transport failure, as opposed to
// a refusal or an unreadable reply.
bool listHasError(const std::shared_ptr<EasyAction>& action) {
    const Value table = action->metaTable();
    return table.dictionaryPtr() && table.dictionaryPtr()->contains("error");
}

}  // namespace

// Stops the timed re-search and cancels all three requests, so none is left running or posting to
// this controller.
QDFlightListViewController::~QDFlightListViewController() {
    unregisterAutoRefreshTask();
    cancelAction(agentAction_);
    cancelAction(flightAction_);
    cancelAction(priceAction_);
}

// ---------------------------------------------------------------- views

void QDFlightListViewController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    using namespace QDFlightListStyle;
    view()->setBackgroundColor(grey(kListGround));
    // The frames are zero here and set in updateLayout.
    titleInfoLabel_ = label(CGRectZero, QDFont::fzltFontOfSize(24), UIColor::blackColor());
    view()->addSubview(titleInfoLabel_);

    toolView_ = std::make_shared<UIView>(CGRectZero);
    auto makeSortButton = [&](const CGRect& frame, const char* title, const char* normal, const char* selected,
                              const char* action) {
        auto button = std::make_shared<QDFlightOrderButton>(frame);
        button->setNormalImage(UIImage::imageNamed(normal));
        button->setSelectImage(UIImage::imageNamed(selected));
        button->setTitleForState(title, UIControlStateNormal);
        button->setTitleColorForState(grey(136), UIControlStateNormal);
        button->addTargetActionForControlEvents(this, action, UIControlEventTouchUpInside);
        toolView_->addSubview(button);
        return button;
    };
    // The two sort buttons sit side by side in the 139-wide tool view, with a one-point split
    // image between them; price starts as the active sort (order 1), time as inactive (order 0).
    priceButton_ = makeSortButton(CGRectMake(0, 0, 69, 30), "价格", "left_sort_normal.png", "left_sort_select.png",
                                  "sortPrice:");
    auto split = std::make_shared<UIImageView>(UIImage::imageNamed("sort_split.png"));
    split->setFrame(CGRectMake(69, 0, 1, 30));
    toolView_->addSubview(split);
    timeButton_ = makeSortButton(CGRectMake(70, 0, 69, 30), "时间", "right_sort_normal.png", "right_sort_select.png",
                                 "sortTime:");
    priceButton_->setOrder(1);
    timeButton_->setOrder(0);
    toolView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    view()->addSubview(toolView_);

    priceScrollView_ = std::make_shared<UIScrollView>(CGRectZero);
    priceScrollView_->setShowsHorizontalScrollIndicator(false);
    priceScrollView_->setBackgroundColor(UIColor::clearColor());
    priceScrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // The strip reports its scrolling to scrollViewDidScroll, which builds day buttons as they
    // come near.
    priceScrollView_->setDelegate(this);
    view()->addSubview(priceScrollView_);

    listTalbeView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStylePlain);
    listTalbeView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    listTalbeView_->setBackgroundColor(grey(kListGround));
    // This controller is the table's data source and delegate; every row count, height, header and
    // cell comes from the methods at the end of this file.
    listTalbeView_->setDataSource(this);
    listTalbeView_->setDelegate(this);
    listTalbeView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(listTalbeView_);
}

void QDFlightListViewController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    updateLayout(getUIInterfaceOrientation());
}

// Fixed frames: the tool view ends 21 points from the right edge, the strip spans the width less
// 20 each side, and the table starts at 120 and leaves 10 at the bottom; widths and heights are
// clamped to zero on a small view.
void QDFlightListViewController::updateLayout(UIInterfaceOrientation orientation) {
    const CGSize size = view()->bounds().size;
    titleInfoLabel_->setFrame(CGRectMake(20, 15, 512, 30));
    toolView_->setFrame(CGRectMake(size.width - 160, 15, 139, 30));
    priceScrollView_->setFrame(CGRectMake(20, 60, std::max(0.0, size.width - 40), 55));
    listTalbeView_->setFrame(CGRectMake(0, 120, size.width, std::max(0.0, size.height - 130)));
    // The loading view, once made, is kept covering the table.
    if (loadingView_) loadingView_->setFrame(listTalbeView_->bounds());
    QDTripViewController::updateLayout(orientation);
}

void QDFlightListViewController::setTitle() {
    // Reads the names and the "depart_dates" text of the current condition, with the date run
    // through listTitleDate.
    titleInfoLabel_->setText(NSString::stringWithFormat(
        "%@-%@ %@", searchCondition_["depart_city_name"], searchCondition_["arrive_city_name"],
        listTitleDate(searchCondition_["depart_dates"].asString().value_or(""))));
}

// The loading view is made once and kept; hiding only removes it from the table, and showing again
// re-adds it sized to the table's current bounds.
void QDFlightListViewController::showLoadingView(bool show) {
    if (!show) {
        if (loadingView_) loadingView_->removeFromSuperview();
        return;
    }
    if (!loadingView_) {
        loadingView_ = std::make_shared<ActivityLabel>(CGRectZero, ActivityLabelStyleWhiteBox,
                                                       TableFrameworkStrings::localizedString("Loading..."));
        loadingView_->setBackgroundColor(view()->backgroundColor());
        loadingView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    loadingView_->setFrame(listTalbeView_->bounds());
    listTalbeView_->addSubview(loadingView_);
}

// ---------------------------------------------------------------- searching

void QDFlightListViewController::updateSearchCondition(const Value& condition) {
    // Touches view() first so the views built in viewDidLoad are in place before the table and
    // title label are used below, even when a condition arrives before the page is shown.
    view();
    // The calendar stays while the cities stay: a condition from the page carries no codes.
    const bool fetchPrices = priceInfoArray_.isNil() || searchCondition_.isNil() ||
                             condition["depart_city_code"] != searchCondition_["depart_city_code"] ||
                             condition["arrive_city_code"] != searchCondition_["arrive_city_code"];
    searchCondition_ = condition.isDictionary() ? condition.copy() : Value::dictionary();
    // The codes are always derived from the two names; a name the helper does not resolve leaves
    // an empty code.
    const auto codes = QDTripCityHelper::getInstance()->getCityCodeByName(
        {searchCondition_["depart_city_name"].asString().value_or(""),
         searchCondition_["arrive_city_name"].asString().value_or("")});
    searchCondition_.setObjectForKey(codes.size() > 0 ? codes[0] : "", "depart_city_code");
    searchCondition_.setObjectForKey(codes.size() > 1 ? codes[1] : "", "arrive_city_code");
    // The request carries the condition without the display names.
    Value parameters = searchCondition_.copy();
    parameters.removeObjectForKey("depart_city_name");
    parameters.removeObjectForKey("arrive_city_name");

    // Stops the timed re-search and cancels running requests before clearing state, so a late
    // reply or refresh for the previous search finds its action no longer current and is dropped.
    unregisterAutoRefreshTask();
    cancelAction(agentAction_);
    cancelAction(flightAction_);
    // The table is emptied at once, before any reply, so it never shows flights or cabins of a
    // previous search under the new title.
    currentOpenIndex_ = -1;
    cabinInfoArray_ = Value();
    originFlightInfoArray_ = Value::array();
    displayFlightInfoArray_ = Value::array();
    listTalbeView_->reloadData();

    getFlightInfo(parameters);
    if (fetchPrices) {
        // New cities start a fresh filter: with filterDic_ nil, the first result builds one with
        // every airline and period.
        filterDic_ = Value();
        // A calendar of the same cities still on its way serves this search too: the
        // calendar is asked for once.
        if (!priceAction_ || priceCities_ != listCitiesOf(parameters)) {
            cancelAction(priceAction_);
            getPriceInfo(parameters);
        }
    }
    setTitle();
}

void QDFlightListViewController::getFlightInfo(const Value& parameters) {
    showLoadingView(true);
    // The action is stored before it is pushed, so its callbacks can test that they belong to the
    // current search.
    flightAction_ = QDFlightPageKit::flightAction(kListSearchAction, parameters);
    QDFlightPageKit::pushObserved(this, flightAction_, &QDFlightListViewController::onGetFlightInfoFinish,
                                  &QDFlightListViewController::onGetFlightInfoFailed);
}

void QDFlightListViewController::onGetFlightInfoFinish(const std::shared_ptr<EasyAction>& action) {
    // Replies of a search that was cancelled or replaced are ignored here.
    if (action != flightAction_) return;
    showLoadingView(false);
    const Value results = action->metaTable()["results"];
    // Only flights still to leave are kept, and a reply without a results array gives an empty
    // list.
    originFlightInfoArray_ = listFlightsToLeave(results.isArray() ? results : Value::array());
    // An existing filter keeps its periods and itinerary choice but has its airline set replaced
    // by every airline of this result; with no filter, a full default one is made. Either way the
    // filter is posted.
    if (filterDic_.isDictionary())
        updateFilterDicWith(originFlightInfoArray_);
    else
        initFilterDicWith(originFlightInfoArray_);
    displayFlightInfoArray_ = filterFlightInfoArray();
    sortFlights();
    listTalbeView_->reloadData();
    // Cleared before the refresh task is registered, so a refresh firing later finds no search in
    // flight.
    flightAction_.reset();
    // Does nothing if a task already exists; updateSearchCondition dropped any earlier one, so
    // each search result starts a fresh timer.
    registerAutoRefreshWithInterval(kRefreshAfterResult);
}

void QDFlightListViewController::onGetFlightInfoFailed(const std::shared_ptr<EasyAction>& action) {
    if (action != flightAction_) return;
    showLoadingView(false);
    flightAction_.reset();
    // Three cases: a transport failure (meta table has "error"), a refusal carrying an "errorInfo"
    // dictionary, and a reply that carries neither.
    const bool transport = listHasError(action);
    // A reply that could not be read carries nothing to tell: the network-error view
    // says the search failed and searches again from its button.
    if (!transport && !action->metaTable()["errorInfo"].isDictionary()) showNetworkErrorReload(true, "reload");
    else QDFlightPageKit::showListFailure(*this, action);
    // A transport failure waits for the user's reload.
    if (!transport) registerAutoRefreshWithInterval(kRefreshAfterError);
}

// Hides the network-error view and runs the current search again; the copy gives
// updateSearchCondition its own condition to replace searchCondition_ with.
void QDFlightListViewController::reload() {
    showNetworkErrorReload(false, "reload");
    updateSearchCondition(searchCondition_.copy());
}

// Takes the action out of the member before cancelling, so the member is already empty if the
// cancellation reports back and the reply handlers' identity checks fail; an empty member is left
// as it is.
void QDFlightListViewController::cancelAction(std::shared_ptr<EasyAction>& action) {
    if (!action) return;
    auto cancelled = std::move(action);
    action.reset();
    EasyCore::getInstace()->cancelEasyActionAsync(cancelled);
}

// ---------------------------------------------------------------- the filter

void QDFlightListViewController::initFilterDicWith(const Value& flights) {
    // The default filter: every airline shown, the itinerary flag off and all four departure
    // periods (1 | 2 | 4 | 8 = 15).
    filterDic_ = Value::dictionary(
        {{"airline_codes", listAirlinesShown(flights)}, {"itinerary", false}, {"flight_period", int64_t(15)}});
    postFilter();
}

void QDFlightListViewController::updateFilterDicWith(const Value& flights) {
    filterDic_.setObjectForKey(listAirlinesShown(flights), "airline_codes");
    postFilter();
}

void QDFlightListViewController::postFilter() {
    // Sends the filter with this controller as object, so a filter screen can show the same
    // choices.
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(kFilterNotification,
                                                                              Value(shared_from_this()), filterDic_);
}

// Keeps a flight only if its airline code maps to true in "airline_codes" and its departure period
// bit is in "flight_period"; a flight without an airline code, or a filter without these keys,
// drops it.
Value QDFlightListViewController::filterFlightInfoArray() const {
    Value shown = Value::array();
    const Value codes = filterDic_["airline_codes"];
    const int64_t periods = filterDic_["flight_period"].integerValue();
    for (size_t i = 0; i < originFlightInfoArray_.count(); ++i) {
        const Value flight = originFlightInfoArray_[i];
        const auto code = flight["airline_code"].asString();
        if (!code || !codes[*code].boolValue()) continue;
        if (checkDepartHourWith(flight, periods)) shown.addObject(flight);
    }
    return shown;
}

bool QDFlightListViewController::checkDepartHourWith(const Value& flight, int64_t periods) const {
    return (listDepartPeriod(flight["depart_hour"].asString().value_or("")) & periods) != 0;
}

// The received filter replaces filterDic_ entirely, and any open flight closes with its cabin
// request cancelled.
void QDFlightListViewController::updateFilter(const Value& filter) {
    if (!filter.isDictionary()) return;
    const bool oldItinerary = filterDic_["itinerary"].boolValue();
    const bool newItinerary = filter["itinerary"].boolValue();
    filterDic_ = Value::dictionary();
    listAddEntries(filterDic_, filter);
    currentOpenIndex_ = -1;
    cabinInfoArray_ = Value();
    cancelAction(agentAction_);
    // An unchanged itinerary flag needs no new search: the held results are filtered and sorted
    // again.
    if (oldItinerary == newItinerary) {
        displayFlightInfoArray_ = filterFlightInfoArray();
        sortFlights();
        listTalbeView_->reloadData();
        return;
    }
    // The itinerary receipt is a parameter of the search.
    displayFlightInfoArray_ = Value::array();
    listTalbeView_->reloadData();
    Value condition = searchCondition_.copy();
    // updateSearchCondition keeps this new filterDic_ when the cities are unchanged, so the reply
    // is filtered with it.
    condition.setObjectForKey(newItinerary ? "1" : "0", "itinerary");
    updateSearchCondition(condition);
}

// ---------------------------------------------------------------- sorting

void QDFlightListViewController::sortPrice(const std::shared_ptr<NSObject>&) {
    QDUserTrack::trackPageControlClicked(Value(kTrackPage), "Button_PriceRanking");
    sortIndex_ = 0;
    // A tap on the price button switches its order between 1 and 2 (status 1 leads to 2, any other
    // to 1) and makes time inactive.
    priceButton_->setOrder(priceButton_->buttonStatus() == 1 ? 2 : 1);
    timeButton_->setOrder(0);
    sortFlights();
    listTalbeView_->reloadData();
}

void QDFlightListViewController::sortTime(const std::shared_ptr<NSObject>&) {
    QDUserTrack::trackPageControlClicked(Value(kTrackPage), "Buttton_TimeRanking");
    sortIndex_ = 1;
    // The same toggle for the time button, making price inactive.
    timeButton_->setOrder(timeButton_->buttonStatus() == 1 ? 2 : 1);
    priceButton_->setOrder(0);
    sortFlights();
    listTalbeView_->reloadData();
}

void QDFlightListViewController::sortFlights() {
    // sortIndex_ 0 sorts by price, any other value by departure time.
    const auto& active = sortIndex_ == 0 ? priceButton_ : timeButton_;
    // Prices by amount: the server may send them as texts, which would sort "1280" before "480".
    const bool descending = active->buttonStatus() != 1;
    displayFlightInfoArray_ = sortIndex_ == 0
                                  ? NSDictionatySort::sortDictionaryArrayByAmount(displayFlightInfoArray_, "price", descending)
                                  : NSDictionatySort::sortDictionaryArrayBy(displayFlightInfoArray_, "depart_time", descending);
    // Sorting moves flights between sections, so any open flight is closed and its cabin request
    // cancelled rather than left on the wrong section.
    closeOpenFlight();
}

void QDFlightListViewController::closeOpenFlight() {
    currentOpenIndex_ = -1;
    cabinInfoArray_ = Value();
    cancelAction(agentAction_);
}

// ---------------------------------------------------------------- opening a flight

void QDFlightListViewController::onTapFlightInfoSection(const std::shared_ptr<NSObject>& sender) {
    // Only a QDFlightCell header can open a flight; its tag is its section index plus
    // kListTagBase.
    auto row = std::dynamic_pointer_cast<QDFlightCell>(sender);
    if (!row) return;
    QDUserTrack::trackPageControlClicked(Value(kTrackPage), "Button_FlightList_Agency");
    // A pending cabin request is cancelled before the bounds check, so even a tap that goes no
    // further stops it.
    cancelAction(agentAction_);
    const int64_t index = row->tag() - kListTagBase;
    if (index < 0 || size_t(index) >= displayFlightInfoArray_.count()) return;
    // A tap on the open flight closes it; a tap on another closes the open one and opens this.
    const bool closing = index == currentOpenIndex_;
    UIView::animateWithDurationAnimations(0.3, [row, closing] {
        // A 3.14 rotation turns the arrow about half a turn while opening; closing turns it back.
        row->arrorImage()->setTransform(CGAffineTransformMakeRotation(closing ? 0 : 3.14));
        row->arrowDown()->setHidden(closing);
    });
    flightInfoDic_ = displayFlightInfoArray_[size_t(index)];

    listTalbeView_->beginUpdates();
    if (currentOpenIndex_ >= 0) {
        const int64_t open = currentOpenIndex_;
        // The rows to delete match what tableViewNumberOfRowsInSection reported: one per cabin, or
        // the single loading row before the cabins came.
        const int64_t rows = cabinInfoArray_.isArray() ? int64_t(cabinInfoArray_.count()) : 1;
        std::vector<NSIndexPath> paths;
        for (int64_t r = 0; r < rows; ++r) paths.emplace_back(open, r);
        // State is cleared before the delete so the data source reports zero rows for that section
        // when endUpdates checks the counts.
        cabinInfoArray_ = Value();
        currentOpenIndex_ = -1;
        listTalbeView_->deleteRowsAtIndexPathsWithRowAnimation(paths, UITableViewRowAnimationTop);
        // Reloading the closed section redraws its header without the open arrow.
        listTalbeView_->reloadSectionsWithRowAnimation({open}, UITableViewRowAnimationAutomatic);
    }
    if (closing) {
        listTalbeView_->endUpdates();
        return;
    }
    // With cabinInfoArray_ nil, the opened section reports one row, the loading row inserted here.
    currentOpenIndex_ = index;
    listTalbeView_->insertRowsAtIndexPathsWithRowAnimation({NSIndexPath(index, 0)}, UITableViewRowAnimationTop);
    listTalbeView_->endUpdates();
    // Started after the rows are committed, so the reply replaces a loading row already in the
    // table.
    getFlightAgentInfo();
    listTalbeView_->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(index, 0), UITableViewScrollPositionTop,
                                                                   true);
}

void QDFlightListViewController::getFlightAgentInfo() {
    // The cabin request names the flight by "flight_name" within the current route and day.
    Value parameters = Value::dictionary({{"depart_city_code", searchCondition_["depart_city_code"]},
                                          {"arrive_city_code", searchCondition_["arrive_city_code"]},
                                          {"depart_dates", searchCondition_["depart_dates"]},
                                          {"flight_name", flightInfoDic_["flight_name"]}});
    agentAction_ = QDFlightPageKit::flightAction(kListAgentAction, parameters);
    QDFlightPageKit::pushObserved(this, agentAction_, &QDFlightListViewController::onGetFlightAgentFinish,
                                  &QDFlightListViewController::onGetFlightAgentFailed);
}

void QDFlightListViewController::onGetFlightAgentFinish(const std::shared_ptr<EasyAction>& action) {
    if (action != agentAction_) return;
    agentAction_.reset();
    // A flight closed while the request ran leaves nothing to fill.
    if (currentOpenIndex_ < 0) return;
    const int64_t open = currentOpenIndex_;
    const Value cabins = action->metaTable()["results"]["cabins"];
    // A reply without a cabins array gives an empty list: the loading row goes and the section
    // ends with no rows.
    cabinInfoArray_ = cabins.isArray() ? cabins : Value::array();
    std::vector<NSIndexPath> inserted;
    for (int64_t r = 0; r < int64_t(cabinInfoArray_.count()); ++r) inserted.emplace_back(open, r);
    listTalbeView_->beginUpdates();
    // One delete and the inserts in one batch match the change from one loading row to one row per
    // cabin.
    listTalbeView_->deleteRowsAtIndexPathsWithRowAnimation({NSIndexPath(open, 0)}, UITableViewRowAnimationFade);
    listTalbeView_->insertRowsAtIndexPathsWithRowAnimation(inserted, UITableViewRowAnimationTop);
    listTalbeView_->endUpdates();
    if (!inserted.empty())
        listTalbeView_->scrollToRowAtIndexPathAtScrollPositionAnimated(NSIndexPath(open, 0),
                                                                       UITableViewScrollPositionTop, true);
}

void QDFlightListViewController::onGetFlightAgentFailed(const std::shared_ptr<EasyAction>& action) {
    if (action != agentAction_) return;
    agentAction_.reset();
    if (!listHasError(action)) {
        // A refusal says the server's message, a reply that could not be read the table's.
        processEasyActionErrorInfo(QDFlightPageKit::failureErrorInfo(action));
    } else {
        auto alert = std::make_shared<UIAlertView>("温馨提示", "亲，请检查网络连接状态",
                                                   WeakDelegate<UIAlertViewDelegate>(), "确定", std::vector<std::string>{});
        alert->show();
    }
    // The loading row goes in every case (no spinner waits for an answer that came): the
    // flight closes and opens again, asking again, at the user's tap.
    if (currentOpenIndex_ < 0) return;
    // The flight is marked closed before the batch so the section reports zero rows, matching the
    // single loading row deleted.
    const int64_t open = currentOpenIndex_;
    currentOpenIndex_ = -1;
    listTalbeView_->beginUpdates();
    listTalbeView_->deleteRowsAtIndexPathsWithRowAnimation({NSIndexPath(open, 0)}, UITableViewRowAnimationFade);
    listTalbeView_->reloadSectionsWithRowAnimation({open}, UITableViewRowAnimationAutomatic);
    listTalbeView_->endUpdates();
}

// ---------------------------------------------------------------- buying

void QDFlightListViewController::onTapBuyButton(const std::shared_ptr<NSObject>& sender) {
    // The buy button's tag is the cabin index plus kListTagBase, set in
    // tableViewCellForRowAtIndexPath.
    if (auto button = std::dynamic_pointer_cast<UIView>(sender)) buyCabinAtIndex(button->tag() - kListTagBase);
}

void QDFlightListViewController::tableViewDidSelectRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) {
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
    // Only rows of the open section buy; a tap on the loading row reaches buyCabinAtIndex while
    // cabinInfoArray_ is still nil and is ignored there.
    if (indexPath.section() == currentOpenIndex_) buyCabinAtIndex(indexPath.row());
}

void QDFlightListViewController::buyCabinAtIndex(int64_t index) {
    // Ignores any index outside the cabins and any call before the cabins arrived.
    if (!cabinInfoArray_.isArray() || index < 0 || size_t(index) >= cabinInfoArray_.count()) return;
    // A new dictionary: the fill-order screen writes into it, the list's records stay as they are.
    Value info = Value::dictionary();
    // Merged in order, so a key in both the cabin and the flight takes the cabin's value, and the
    // search condition's keys win over both.
    listAddEntries(info, flightInfoDic_);
    listAddEntries(info, cabinInfoArray_[size_t(index)]);
    listAddEntries(info, searchCondition_);
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(kFillOrderNotification,
                                                                              Value(shared_from_this()), info);
}

// ---------------------------------------------------------------- the price calendar

void QDFlightListViewController::getPriceInfo(const Value& parameters) {
    // The calendar starts from today and asks for kListCalendarDays days; only the city codes come
    // from the search, not its date.
    Value request = Value::dictionary({{"depart_city_code", parameters["depart_city_code"]},
                                       {"arrive_city_code", parameters["arrive_city_code"]},
                                       {"begin_date", CommonUtility::dateToString(NSDateNow())},
                                       {"day_number", std::to_string(kListCalendarDays)}});
    priceAction_ = QDFlightPageKit::flightAction(kListPriceAction, request);
    // Recorded with the request so updateSearchCondition can tell whether this pending request
    // still fits.
    priceCities_ = listCitiesOf(parameters);
    QDFlightPageKit::pushObserved(this, priceAction_, &QDFlightListViewController::onGetPriceInfoFinish,
                                  &QDFlightListViewController::onGetPriceInfoFailed);
}

void QDFlightListViewController::onGetPriceInfoFinish(const std::shared_ptr<EasyAction>& action) {
    if (action != priceAction_) return;
    priceAction_.reset();
    const Value results = action->metaTable()["results"];
    priceInfoArray_ = Value::array();
    // Keeps at most kListCalendarDays days; a reply without a results array leaves an empty
    // calendar, and an empty strip.
    for (size_t k = 0; results.isArray() && k < std::min(results.count(), kListCalendarDays); ++k)
        priceInfoArray_.addObject(results[k]);
    refreshPriceButton();
}

void QDFlightListViewController::onGetPriceInfoFailed(const std::shared_ptr<EasyAction>& action) {
    if (action != priceAction_) return;
    priceAction_.reset();
    // A transport failure shows nothing (the search says it); a refusal or a calendar that
    // could not be read says so. The strip keeps what it had, and while no calendar has
    // loaded every search asks for it again.
    if (!listHasError(action)) processEasyActionErrorInfo(QDFlightPageKit::failureErrorInfo(action));
}

void QDFlightListViewController::refreshPriceButton() {
    // Iterates over a copy of the subviews because removing a view changes the strip's list; only
    // day buttons are removed.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(priceScrollView_->subviews()))
        if (std::dynamic_pointer_cast<QDPriceButton>(subview)) subview->removeFromSuperview();
    const size_t days = priceInfoArray_.count();
    // One slot per day, empty until buildPriceButtonsAround makes that day's button.
    priceButtons_.assign(days, nullptr);
    int64_t selectedDay = -1;
    const int64_t selectedTag = listDayTag(searchCondition_["depart_dates"]);
    // The first day whose digits match the searched date is the selected one; no match leaves
    // every button unselected.
    for (size_t k = 0; k < days && selectedDay < 0; ++k)
        if (listDayTag(priceInfoArray_[k]["depart_date"]) == selectedTag) selectedDay = int64_t(k);
    // The content width holds every day at its step, so the strip can scroll to days whose buttons
    // are not yet built.
    priceScrollView_->setContentSize(CGSizeMake(kListDayStep * double(days), 50));
    // The days around what the strip shows, then those around the selected day.
    buildPriceButtonsAround(priceScrollView_->contentOffset().x);
    if (selectedDay >= 0) {
        // This range always covers the selected day's index, so its slot is filled when read on
        // the next line; day 40 builds days 31 to 57 with a 1024 width.
        buildPriceButtonsAround(kListDayLeft + kListDayStep * double(selectedDay));
        auto selected = priceButtons_[size_t(selectedDay)];
        selected->setSelected(true);
        scrollPriceStripTo(selected);
    }
}

void QDFlightListViewController::buildPriceButtonsAround(double left) {
    // A strip's width (a screen's at least) of days either side, so that a swipe finds them.
    const double width = std::max(priceScrollView_->bounds().size.width, kListDayStripMinWidth);
    // Covers one width before and two after the given offset. With a 1024 width at offset 0: from
    // 0, to (2048 − 10) / 115 + 1 ≈ 18.7, so days 0 to 17 are built.
    const double from = std::max(0.0, (left - width - kListDayLeft) / kListDayStep);
    const double to = std::max(0.0, (left + 2 * width - kListDayLeft) / kListDayStep + 1);
    // Clamped to the number of days; slots already filled are skipped, so repeated calls only add
    // the missing buttons.
    for (size_t k = size_t(from), last = std::min(priceButtons_.size(), size_t(to)); k < last; ++k) {
        if (priceButtons_[k]) continue;
        auto button = std::make_shared<QDPriceButton>(CGRectMake(kListDayLeft + kListDayStep * double(k), 0, 95, 45));
        // The info index lets onTapPriceButton find the day in priceInfoArray_.
        button->setInfoIndex(kListTagBase + int64_t(k));
        button->fillPriceInfo(priceInfoArray_[k]);
        button->addTargetActionForControlEvents(this, "onTapPriceButton:", UIControlEventTouchUpInside);
        priceScrollView_->addSubview(button);
        priceButtons_[k] = std::move(button);
    }
}

void QDFlightListViewController::scrollViewDidScroll(UIScrollView* scrollView) {
    // The table also reports its scrolling here, so only the strip's offset builds day buttons.
    if (priceScrollView_ && scrollView == priceScrollView_.get()) buildPriceButtonsAround(scrollView->contentOffset().x);
}

void QDFlightListViewController::scrollPriceStripTo(const std::shared_ptr<QDPriceButton>& button) {
    // Scrolls the button to the strip's left edge, clamped to the range the content allows. With
    // 180 days the content is 20700 wide; in a 984-wide strip the offset stops at 19716, and day 0
    // gives 0.
    const double furthest = priceScrollView_->contentSize().width - priceScrollView_->bounds().size.width;
    const double x = std::max(0.0, std::min(button->frame().origin.x - kListDayLeft, furthest));
    priceScrollView_->setContentOffsetAnimated(CGPointMake(x, 0), true);
}

std::shared_ptr<QDPriceButton> QDFlightListViewController::selectedPriceButton() const {
    // Searches only buttons already built; a selected day is always built because
    // refreshPriceButton builds it before selecting it.
    for (const auto& subview : priceScrollView_->subviews())
        if (auto button = std::dynamic_pointer_cast<QDPriceButton>(subview); button && button->isSelected())
            return button;
    return nullptr;
}

void QDFlightListViewController::onTapPriceButton(const std::shared_ptr<NSObject>& sender) {
    auto button = std::dynamic_pointer_cast<QDPriceButton>(sender);
    if (!button) return;
    QDUserTrack::trackPageControlClicked(Value(kTrackPage), "Button_Flight_SearchTime");
    // The tap is tracked even on the selected day, which then does nothing else.
    if (button->isSelected()) return;
    // The info index gives the day's position in the calendar.
    const Value day = priceInfoArray_[int(button->infoIndex() - kListTagBase)];
    if (!day.isDictionary()) return;
    // The open flight is closed and the table reloaded before the new search, so no cabins of the
    // old day stay shown.
    closeOpenFlight();
    listTalbeView_->reloadData();
    if (auto old = selectedPriceButton()) old->setSelected(false);
    button->setSelected(true);
    scrollPriceStripTo(button);
    const Value date = day["depart_date"];
    Value condition = searchCondition_.copy();
    // Only the date changes: the cities stay, so updateSearchCondition keeps the calendar and the
    // filter.
    condition.setObjectForKey(date, "depart_dates");
    updateSearchCondition(condition);
    // Tells other screens of the new date, with the tapped button as object.
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kConditionChangedNotification, Value(sender), Value::dictionary({{"depart_dates", date}}));
}

// ---------------------------------------------------------------- automatic re-search

void QDFlightListViewController::registerAutoRefreshWithInterval(double interval) {
    // A task already registered stays; callers that want a new interval drop it first, as
    // updateSearchCondition does.
    if (refreshTask_) return;
    refreshTask_ = std::make_shared<AutoRefreshFlightInfoTask>(interval, 0, 1);
    // The block holds the controller weakly, so a pending notification neither keeps it alive nor
    // reaches it after it is gone.
    WeakRef<QDFlightListViewController> weak(this);
    // Also held weakly, to compare with refreshTask_ once the block runs on the main thread.
    std::weak_ptr<AutoRefreshFlightInfoTask> task = refreshTask_;
    // Posted on the timing thread; the search runs on the main thread, without waiting for it.
    refreshObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        AutoRefreshFlightInfoTask::kNotification, Value(std::static_pointer_cast<NSObject>(refreshTask_)),
        [weak, task](const std::shared_ptr<NSNotification>&) {
            NSThread::mainThread()->post([weak, task] {
                auto self = weak.lock();
                // A search started since then has dropped this task and searches already.
                if (!self || !self->refreshTask_ || self->refreshTask_ != task.lock()) return;
                self->updateSearchCondition(self->searchCondition_.copy());
            });
        });
    EasyCore::getInstace()->registerTask(refreshTask_);
}

void QDFlightListViewController::unregisterAutoRefreshTask() {
    // The observer is removed before the task is dropped, so a notification from this task no
    // longer reaches the block.
    if (refreshObserver_) NSNotificationCenter::defaultCenter()->removeObserver(refreshObserver_);
    refreshObserver_.reset();
    if (!refreshTask_) return;
    EasyCore::getInstace()->unregisterTask(refreshTask_);
    refreshTask_.reset();
}

// ---------------------------------------------------------------- the table

int64_t QDFlightListViewController::numberOfSectionsInTableView(UITableView*) {
    // One section per shown flight; the header is the flight, the rows its cabins.
    return int64_t(displayFlightInfoArray_.count());
}

int64_t QDFlightListViewController::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    // Only the open flight has rows: the cabins once they arrived, a single loading row before
    // that.
    if (section != currentOpenIndex_) return 0;
    return cabinInfoArray_.isArray() ? int64_t(cabinInfoArray_.count()) : 1;
}

double QDFlightListViewController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath&) {
    return cabinInfoArray_.isArray() ? kListCabinRowHeight : kListLoadingRowHeight;
}

double QDFlightListViewController::tableViewHeightForHeaderInSection(UITableView*, int64_t) {
    return kListHeaderHeight;
}

std::shared_ptr<UIView> QDFlightListViewController::tableViewViewForHeaderInSection(UITableView* tableView,
                                                                                  int64_t section) {
    // A new header is made for each call; its tag carries the section for onTapFlightInfoSection.
    auto header = std::make_shared<QDFlightCell>(CGRectMake(0, 0, tableView->bounds().size.width, kListHeaderHeight));
    header->setBackgroundColor(QDFlightListStyle::grey(kListGround));
    header->setFlightInfo(displayFlightInfoArray_[int(section)]);
    header->setTag(kListTagBase + section);
    header->addTargetActionForControlEvents(this, "onTapFlightInfoSection:", UIControlEventTouchUpInside);
    // The open flight's header drops its arrow image and shows the down arrow instead.
    if (section == currentOpenIndex_) {
        header->arrorImage()->removeFromSuperview();
        header->arrowDown()->setHidden(false);
    }
    return header;
}

std::shared_ptr<UITableViewCell> QDFlightListViewController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    // Before the cabins arrive the open section's one row is the loading row.
    if (!cabinInfoArray_.isArray()) {
        auto cell = tableView->dequeueReusableCellWithIdentifier(kListLoadingRowIdentifier);
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kListLoadingRowIdentifier);
            cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
            auto ground = QDFlightListStyle::grey(kListLoadingRowGround);
            cell->setBackgroundColor(ground);
            cell->contentView()->setBackgroundColor(ground);
            auto text = QDFlightListStyle::label(CGRectMake(50, 0, 200, 40), UIFont::systemFontOfSize(12),
                                                 UIColor::blackColor());
            text->setText(kListLoadingRowText);
            cell->contentView()->addSubview(text);
            auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
            spinner->setTag(kListLoadingIndicatorTag);
            spinner->setCenter(CGPointMake(spinner->bounds().size.width / 2 + 10, 20));
            cell->contentView()->addSubview(spinner);
        }
        // The spinner is found by its tag and started each time the row is shown, also when the
        // cell is reused.
        if (auto spinner = std::dynamic_pointer_cast<UIActivityIndicatorView>(
                cell->contentView()->viewWithTag(kListLoadingIndicatorTag)))
            spinner->startAnimating();
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<QDCabinInfoCell>(
        tableView->dequeueReusableCellWithIdentifier(QDCabinInfoCell::staticClass()->name));
    if (!cell) {
        cell = std::make_shared<QDCabinInfoCell>(UITableViewCellStyleDefault, QDCabinInfoCell::staticClass()->name);
        // The buy target is added only when a cell is made, so a reused cell is not given the
        // action twice.
        cell->buyBtn()->addTargetActionForControlEvents(this, "onTapBuyButton:", UIControlEventTouchUpInside);
    }
    cell->setCabinInfo(cabinInfoArray_[int(indexPath.row())]);
    // The tag is reset on every use, so a reused cell's button always names the cabin it now
    // shows.
    cell->buyBtn()->setTag(kListTagBase + indexPath.row());
    return cell;
}
