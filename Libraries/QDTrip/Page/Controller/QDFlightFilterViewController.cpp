/*
 * Runs the flight filter pane: a title over a table with three sections (departure periods,
 * airlines, itinerary), built from the filter dictionary that arrives as "enter". A tap flips one
 * row's "select" in dataSource_ and redraws that row's cell. It then records the click and posts
 * kUpdateNotification with the whole filter rebuilt from every row. The table reads only
 * dataSource_. updateFilterNotification and the click tracking rely on the section order that
 * refreshFilterDataSource builds. The table's content height is worked out by hand from the
 * section and row counts rather than left to the table.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightFilterViewController.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDTrip/Common/API/QDTripAirLineHelper.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightFilterCell.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDFlightFilterViewController)

namespace {

constexpr int kFilterPaneGround = 41;
constexpr double kFilterHeaderHeight = 40;
constexpr double kFilterRowHeight = 50;
constexpr const char* kFilterTrackPage = "Page_FlightList";
constexpr const char* kFilterTrackControls[] = {"Button_FlightTime", "Button_Airlines", "Button_Stroke"};

struct FilterPeriod {
    const char* name;
    int64_t value;
};
// Each period value is its own bit, and "flight_period" is the OR of the chosen ones. For example,
// 5 (1|4) ticks 上午 and 下午, 0 ticks none, and 15 ticks all four.
constexpr FilterPeriod kFilterPeriods[] = {
    {"上午(00:00 - 12:00)", 1}, {"中午(12:00 - 14:00)", 2}, {"下午(14:00 - 18:00)", 4}, {"晚上(18:00 - 24:00)", 8}};

Value filterSection(const char* name, Value rows) { return Value::dictionary({{"name", name}, {"rows", rows}}); }

}  // namespace

void QDFlightFilterViewController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    view()->setBackgroundColor(QDFlightListStyle::grey(kFilterPaneGround));
    titleLabel_ = QDFlightListStyle::label(CGRectZero, QDFont::fzltFontOfSize(24), QDFlightListStyle::grey(136));
    titleLabel_->setText("筛选");
    titleLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    view()->addSubview(titleLabel_);
    tableView_ = QDFlightPageKit::chooserTable(this, this);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(tableView_);
}

void QDFlightFilterViewController::viewWillAppear(bool animated) {
    QDTripViewController::viewWillAppear(animated);
    // The entering filter is applied once and then deleted. A later appearance keeps the ticks
    // changed in the pane instead of rebuilding them from the first filter.
    const Value enter = getMetadataWithKey("enter");
    if (!enter.isNil()) {
        refreshFilterDataSource(enter);
        delMetadataWithKey("enter");
    }
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightFilterViewController::updateLayout(UIInterfaceOrientation orientation) {
    const CGSize size = view()->bounds().size;
    titleLabel_->setFrame(CGRectMake(10, 10, size.width - 40, 40));
    // The table sits under the 50-point title band and stops 10 points above the bottom. Its
    // height is clamped at zero for views shorter than 60.
    tableView_->setFrame(CGRectMake(0, 50, size.width, std::max(0.0, size.height - 60)));
    setTableContentSize();
    QDTripViewController::updateLayout(orientation);
}

void QDFlightFilterViewController::refreshFilterDataSource(const Value& filter) {
    const int64_t period = filter["flight_period"].integerValue();
    Value periods = Value::array();
    for (const auto& p : kFilterPeriods)
        periods.addObject(Value::dictionary({{"name", p.name}, {"value", p.value}, {"select", (period & p.value) != 0}}));
    Value airlines = Value::array();
    const Value airlineCodes = filter["airline_codes"];
    // Airline rows appear only when "airline_codes" is a dictionary, one row per code in the
    // dictionary's iteration order. A code whose name the helper cannot find is shown as the code
    // itself.
    if (const auto& codes = airlineCodes.dictionaryPtr()) {
        auto table = QDTripAirLineHelper::getInstance();
        for (const auto& [code, shown] : *codes)
            airlines.addObject(Value::dictionary(
                {{"code", code}, {"name", table->getAirLineNameByCode(code).value_or(code)}, {"select", shown.boolValue()}}));
    }
    Value itinerary = Value::array(
        {Value::dictionary({{"name", "有行程单"}, {"select", filter["itinerary"].boolValue()}})});
    dataSource_ = Value::array({filterSection("起飞时段", periods), filterSection("航空公司", airlines),
                                filterSection("行程单", itinerary)});
    // Reading view() ensures the view, and with it the tableView_ made in viewDidLoad, exists
    // before the reload. This matters when the filter is refreshed before the pane has been shown.
    view();
    tableView_->reloadData();
    setTableContentSize();
}

void QDFlightFilterViewController::setTableContentSize() {
    // The height is 80 points plus, for each section, 40 for its header and 50 per row. For
    // example, 4 periods, 3 airlines and 1 itinerary row give 80 + 3×40 + 8×50 = 600.
    double height = 80;
    for (size_t s = 0; s < dataSource_.count(); ++s)
        height += kFilterHeaderHeight + kFilterRowHeight * double(dataSource_[s]["rows"].count());
    tableView_->setContentSize(CGSizeMake(tableView_->bounds().size.width, height));
}

void QDFlightFilterViewController::updateFilterNotification() {
    int64_t period = 0;
    // Sections are read by fixed position: 0 periods, 1 airlines, 2 itinerary. The periods are
    // ORed back into one number, the reverse of refreshFilterDataSource.
    const Value periods = dataSource_[0]["rows"];
    for (size_t i = 0; i < periods.count(); ++i)
        if (periods[i]["select"].boolValue()) period |= periods[i]["value"].integerValue();
    Value codes = Value::dictionary();
    const Value airlines = dataSource_[1]["rows"];
    for (size_t i = 0; i < airlines.count(); ++i)
        codes.setObjectForKey(airlines[i]["select"].boolValue(), airlines[i]["code"].stringValue());
    const Value filter = Value::dictionary(
        {{"flight_period", period}, {"airline_codes", codes}, {"itinerary", dataSource_[2]["rows"][0]["select"].boolValue()}});
    // The notification's object is this pane. Its user info is a dictionary with the same keys
    // that refreshFilterDataSource reads.
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(kUpdateNotification, Value(shared_from_this()), filter);
}

// ---------------------------------------------------------------- the table

int64_t QDFlightFilterViewController::numberOfSectionsInTableView(UITableView*) { return int64_t(dataSource_.count()); }

int64_t QDFlightFilterViewController::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    return int64_t(dataSource_[int(section)]["rows"].count());
}

std::shared_ptr<UITableViewCell> QDFlightFilterViewController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QDFlightFilterCell>(
        tableView->dequeueReusableCellWithIdentifier(QDFlightFilterCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<QDFlightFilterCell>();
    const Value row = dataSource_[int(indexPath.section())]["rows"][int(indexPath.row())];
    cell->textLabel()->setText(row["name"].asString().value_or(""));
    cell->selectQDFlightFilterCell(row["select"].boolValue());
    return cell;
}

double QDFlightFilterViewController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath&) {
    return kFilterRowHeight;
}

double QDFlightFilterViewController::tableViewHeightForHeaderInSection(UITableView*, int64_t) {
    return kFilterHeaderHeight;
}

std::shared_ptr<UIView> QDFlightFilterViewController::tableViewViewForHeaderInSection(UITableView* tableView,
                                                                                    int64_t section) {
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, tableView->bounds().size.width, kFilterHeaderHeight));
    header->setBackgroundColor(QDFlightListStyle::grey(kFilterPaneGround));
    auto title = QDFlightListStyle::label(CGRectMake(10, 13, 120, 14), QDFont::fzltFontOfSize(14),
                                          QDFlightListStyle::grey(104));
    title->setText(NSString::stringWithFormat("%@:", dataSource_[int(section)]["name"]));
    header->addSubview(title);
    return header;
}

void QDFlightFilterViewController::tableViewDidSelectRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) {
    const int64_t section = indexPath.section();
    Value row = dataSource_[int(section)]["rows"][int(indexPath.row())];
    // A row that does not exist comes back as something other than a dictionary, and then the tap
    // is ignored.
    if (!row.isDictionary()) return;
    const bool selected = !row["select"].boolValue();
    row.setObjectForKey(selected, "select");
    // Only the cell that is on screen is updated, with no reload. A cell that is off screen picks
    // up the new state from dataSource_ when it is next made.
    if (auto cell = std::dynamic_pointer_cast<QDFlightFilterCell>(tableView->cellForRowAtIndexPath(indexPath)))
        cell->selectQDFlightFilterCell(selected);
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
    // The section number picks the tracked control name, and the bounds check keeps the index
    // within the three names.
    if (section >= 0 && section < 3) QDUserTrack::trackPageControlClicked(Value(kFilterTrackPage), kFilterTrackControls[section]);
    updateFilterNotification();
}
