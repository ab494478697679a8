/*
 * Loads the grouped city dictionary from QDTripCityHelper once, at construction, derives the
 * ordered section keys from it, and serves the table from those two fields. Every data source call
 * maps a section number through sectionArray_ to a key and reads that key's array in cityDic_;
 * cityAt does this for one row and returns an empty Value for any out-of-range path. A tapped row
 * reaches the delegate only when its entry is a dictionary. setFrame keeps the title bar and the
 * table sized to the panel.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectCityView.h"

#include <algorithm>

#include "Libraries/QDTrip/Common/API/QDTripCityHelper.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"

QD_REGISTER_CLASS(QDFlightSelectCityView, b) {
    // Registers onTapCancelButton under its selector name.
    b.selector("onTapCancelButton:", &QDFlightSelectCityView::onTapCancelButton);
}

namespace {

constexpr double kCityBarHeight = 44;
constexpr double kCityHeaderHeight = 25;
constexpr double kCityRowHeight = 44;
constexpr const char* kCityHotTitle = "热门城市";
constexpr const char* kCityHotIndex = "热";

}  // namespace

QDFlightSelectCityView::QDFlightSelectCityView(const CGRect& frame) : UIView(frame) {
    using QDFlightListStyle::grey;
    setBackgroundColor(grey(44));
    vozBarView_ = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, kCityBarHeight));
    vozBarView_->setBackgroundColor(UIColor::clearColor());
    // The title leaves 80 points on the right; a frame under 80 wide gives it zero width.
    titleLabel_ = QDFlightListStyle::label(CGRectMake(10, 0, std::max(0.0, frame.size.width - 80), kCityBarHeight),
                                           QDFont::fzltFontOfSize(18), grey(132));
    vozBarView_->addSubview(titleLabel_);
    addSubview(vozBarView_);

    tableView_ = QDFlightPageKit::chooserTable(this, this);
    // The table fills the space below the 44-point bar; a frame shorter than the bar gives it zero
    // height.
    tableView_->setFrame(CGRectMake(0, kCityBarHeight, frame.size.width, std::max(0.0, frame.size.height - kCityBarHeight)));
    tableView_->setSectionIndexColor(UIColor::whiteColor());
    addSubview(tableView_);

    cityDic_ = QDTripCityHelper::getInstance()->getCityDataDic();
    sectionArray_ = sectionKeys(cityDic_);
    tableView_->reloadData();
}

std::vector<std::string> QDFlightSelectCityView::sectionKeys(const Value& cityDic) {
    std::vector<std::string> keys;
    // A city table that is not a dictionary yields no letter keys, yet the hot key is still added
    // below, so there is always at least one section.
    if (const auto& entries = cityDic.dictionaryPtr())
        for (const auto& entry : *entries)
            if (entry.first != QDTripCityHelper::kHotCityKey) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    keys.insert(keys.begin(), QDTripCityHelper::kHotCityKey);
    return keys;
}

void QDFlightSelectCityView::setFrame(const CGRect& frame) {
    UIView::setFrame(frame);
    // vozBarView_ is made before tableView_ in the constructor, so a non-null tableView_ means
    // both subviews exist.
    if (!tableView_) return;
    vozBarView_->setFrame(CGRectMake(0, 0, frame.size.width, kCityBarHeight));
    tableView_->setFrame(CGRectMake(0, kCityBarHeight, frame.size.width, std::max(0.0, frame.size.height - kCityBarHeight)));
}

void QDFlightSelectCityView::setSelectCityTitleName(const std::string& title) { titleLabel_->setText(title); }

void QDFlightSelectCityView::onTapCancelButton(const std::shared_ptr<NSObject>&) {
    if (auto target = delegate_.get()) target->onCancelSelectCity();
}

Value QDFlightSelectCityView::cityAt(const NSIndexPath& indexPath) const {
    if (indexPath.section() < 0 || size_t(indexPath.section()) >= sectionArray_.size()) return Value();
    // A key with no entry gives a value that fails the array check below.
    const Value cities = cityDic_[sectionArray_[size_t(indexPath.section())]];
    if (!cities.isArray() || indexPath.row() < 0 || size_t(indexPath.row()) >= cities.count()) return Value();
    return cities[size_t(indexPath.row())];
}

int64_t QDFlightSelectCityView::numberOfSectionsInTableView(UITableView*) { return int64_t(sectionArray_.size()); }

int64_t QDFlightSelectCityView::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    if (section < 0 || size_t(section) >= sectionArray_.size()) return 0;
    const Value cities = cityDic_[sectionArray_[size_t(section)]];
    return cities.isArray() ? int64_t(cities.count()) : 0;
}

std::shared_ptr<UITableViewCell> QDFlightSelectCityView::tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                                        const NSIndexPath& indexPath) {
    // Reused cells keep the styling set at creation; only the text is set on each call.
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        using QDFlightListStyle::grey;
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kCellIdentifier);
        cell->setBackgroundColor(UIColor::clearColor());
        auto selected = std::make_shared<UIView>(CGRectZero);
        selected->setBackgroundColor(grey(40));
        cell->setSelectedBackgroundView(selected);
        cell->textLabel()->setTextColor(grey(107));
        cell->textLabel()->setFont(QDFont::fzltFontOfSize(16));
        cell->textLabel()->setBackgroundColor(UIColor::clearColor());
    }
    // An empty Value from cityAt or a missing "city_name" shows an empty row.
    cell->textLabel()->setText(cityAt(indexPath)["city_name"].asString().value_or(""));
    return cell;
}

std::vector<std::string> QDFlightSelectCityView::sectionIndexTitlesForTableView(UITableView*) {
    std::vector<std::string> titles = sectionArray_;
    // Only the index shows the short hot label; other keys appear as stored, whereas the headers
    // uppercase them, so "a" is indexed "a" under header "A".
    if (!titles.empty()) titles.front() = kCityHotIndex;
    return titles;
}

double QDFlightSelectCityView::tableViewHeightForHeaderInSection(UITableView*, int64_t) { return kCityHeaderHeight; }

std::shared_ptr<UIView> QDFlightSelectCityView::tableViewViewForHeaderInSection(UITableView*, int64_t section) {
    using QDFlightListStyle::grey;
    // A new header label is built for every call, as wide as the panel.
    auto header = QDFlightListStyle::label(CGRectMake(0, 0, frame().size.width, kCityHeaderHeight),
                                           QDFont::fzltFontOfSize(18), grey(84));
    header->setBackgroundColor(grey(35));
    // An out-of-range section gets an empty key, and so an empty header.
    const std::string key = section >= 0 && size_t(section) < sectionArray_.size() ? sectionArray_[size_t(section)] : "";
    header->setText(key == QDTripCityHelper::kHotCityKey ? std::string(kCityHotTitle)
                                                          : NSString::uppercaseString(key));
    return header;
}

double QDFlightSelectCityView::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath&) {
    return kCityRowHeight;
}

void QDFlightSelectCityView::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    const Value city = cityAt(indexPath);
    // Rows whose entry is not a dictionary, or taps with no delegate, do nothing.
    if (auto target = delegate_.get(); target && city.isDictionary()) target->onSelectCity(city);
}
