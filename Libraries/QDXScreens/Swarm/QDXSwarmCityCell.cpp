/*
 * Fills one row of the city chooser from a row of city names. The row height is 40 points per line
 * of buttons, using the same line count as the cities view. setObject makes the cities view once
 * and lays out the names. It then sets the letter label from the first name's pinyin letter, sized
 * to the row height less the inset.
 */
#include "QDXSwarmCityCell.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUtility/QDPinyinUtility.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "QDXSwarmCitiesView.h"
#include "QDXSwarmListRow.h"

QD_IMPLEMENT_CLASS(QDXSwarmCityCell)

namespace {

constexpr double kCityLetterFontSize = 18;
constexpr double kCityLetterBackgroundWhite = 236.0 / 255;
constexpr double kCityLetterTextWhite = 102.0 / 255;
constexpr double kCityLetterBorderWhite = 221.0 / 255;

}  // namespace

double QDXSwarmCityCell::rowHeightForCities(const std::vector<std::string>& cities) {
    // An empty list gives 0. Without this check the line count, which is at least one, would give
    // 40.
    if (cities.empty()) return 0;
    // For example, ten narrow names in 648 points take two lines, which gives 80 points.
    return double(QDXSwarmCitiesView::lineCountForCitiesInWidth(cities, kCitiesFrame.size.width)) *
           QDXSwarmCitiesView::kLineHeight;
}

double QDXSwarmCityCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto row = std::dynamic_pointer_cast<QDXSwarmListRow>(object);
    // Objects that are not rows get zero height.
    return row ? rowHeightForCities(row->texts()) : 0;
}

void QDXSwarmCityCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    auto row = std::dynamic_pointer_cast<QDXSwarmListRow>(object);
    if (!row) return;
    cities_ = row->texts();
    // The cities view is made once and reused for every row this cell shows.
    if (!citiesView_) {
        citiesView_ = std::make_shared<QDXSwarmCitiesView>(kCitiesFrame);
        contentView()->addSubview(citiesView_);
    }
    citiesView_->setCitiesViewsLayoutWithCities(cities_);
    // An empty row leaves the letter label as it was.
    if (!cities_.empty()) setFirstLetterWithCity(cities_.front());
}

void QDXSwarmCityCell::setFirstLetterWithCity(const std::string& city) {
    if (!letterLabel_) {
        CGRect frame = kLetterFrame;
        // The first height comes from the cities view and is corrected below on every call.
        frame.size.height = citiesView_ ? citiesView_->frame().size.height : 0;
        letterLabel_ = std::make_shared<UILabel>(frame);
        letterLabel_->setBackgroundColor(UIColor::colorWithWhiteAlpha(kCityLetterBackgroundWhite, 1));
        letterLabel_->setTextAlignment(UITextAlignmentCenter);
        letterLabel_->setFont(QDFont::fzltFontOfSize(kCityLetterFontSize));
        letterLabel_->setTextColor(UIColor::colorWithWhiteAlpha(kCityLetterTextWhite, 1));
        letterLabel_->layer()->setBorderWidth(1);
        letterLabel_->layer()->setBorderColor(UIColor::colorWithWhiteAlpha(kCityLetterBorderWhite, 1)->CGColor());
        contentView()->addSubview(letterLabel_);
    }
    CGRect frame = letterLabel_->frame();
    // The height is the row height less the 8-point inset, for example 80 − 8 = 72.
    frame.size.height = rowHeightForCities(cities_) - kLetterInset;
    letterLabel_->setFrame(frame);
    // A name without a pinyin letter shows an empty label.
    letterLabel_->setText(QDPinyinUtility::pinYinFirstLetterOfString(city).value_or(""));
}
