/*
 * Implements a date picker as a UIControl that owns one UIPickerView and answers as its data
 * source and delegate. The wheel layout depends on the mode. Date mode has year, month and day
 * wheels counted from kFirstYear. Time and count-down modes have hour and minute wheels stepped by
 * minuteInterval_. Date-and-time mode has one row per day counted from dayZero. showDate turns
 * date_ or countDown_ into selected rows. When the user turns a wheel, dateFromWheels rebuilds a
 * date from the rows, clamp keeps it within the limits, and showDate resets the wheels to the
 * clamped value before value-changed is sent. Setters that change the layout reload all components
 * before reselecting.
 */
#include "Platform/UIKit/UIDatePicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"

QD_IMPLEMENT_CLASS(UIDatePicker)

namespace {

// Seconds in a day. Day rows come from dividing a seconds difference by this and rounding, so a
// 23- or 25-hour day still lands on a whole row.
constexpr double kDay = 86400;

std::string format(const char* pattern, int value) {
    char buf[32];
    // Output is cut at 31 bytes plus the terminator, ample for one int and a short suffix.
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

}  // namespace

// Defaults to 320 points wide and the picker's default height.
UIDatePicker::UIDatePicker() : UIDatePicker(CGRectMake(0, 0, 320, UIPickerView::kDefaultHeight)) {}

UIDatePicker::UIDatePicker(const CGRect& frame) : UIControl(frame) {
    date_ = NSDateNow();
    picker_ = std::make_shared<UIPickerView>(bounds());
    picker_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(this);
    // Makes this control answer every row, title and selection query from the wheels.
    picker_->setDelegate(this);
    addSubview(picker_);
}

void UIDatePicker::setDatePickerMode(UIDatePickerMode m) {
    if (m == mode_) return;
    mode_ = m;
    // Wheel count and rows differ by mode, so components are reloaded before the date is shown in
    // the new layout.
    picker_->reloadAllComponents();
    showDate(false);
}

Date UIDatePicker::clamp(Date d) const {
    // Comparison is on seconds since 1970, and an unset limit does not constrain. If the minimum
    // is later than the maximum, the maximum wins because it is applied last.
    if (minimumDate_ && d.timeIntervalSince1970 < minimumDate_->timeIntervalSince1970) d = *minimumDate_;
    if (maximumDate_ && d.timeIntervalSince1970 > maximumDate_->timeIntervalSince1970) d = *maximumDate_;
    return d;
}

void UIDatePicker::setDateAnimated(Date d, bool animated) {
    // NaN or infinite dates are ignored, leaving date_ and the wheels unchanged.
    if (!std::isfinite(d.timeIntervalSince1970)) return;
    date_ = clamp(d);
    showDate(animated);
}

void UIDatePicker::setMinimumDate(std::optional<Date> d) {
    minimumDate_ = d;
    // Re-setting the current date clamps it to the new limit and redraws the wheels. No
    // value-changed is sent.
    setDateAnimated(date_, false);
}

void UIDatePicker::setMaximumDate(std::optional<Date> d) {
    maximumDate_ = d;
    setDateAnimated(date_, false);
}

void UIDatePicker::setMinuteInterval(int m) {
    // Only 1, 2, 3, 4, 5, 6, 10, 12, 15, 20 and 30 pass, e.g. 7 fails because 60 % 7 = 4.
    if (m < 1 || m > 30 || 60 % m != 0) return;
    minuteInterval_ = m;
    picker_->reloadAllComponents();
    showDate(false);
}

void UIDatePicker::setCountDownDuration(double seconds) {
    if (!std::isfinite(seconds)) return;
    // Kept between 0 and 23 h 59 min (86340 seconds), the largest value the hour and minute wheels
    // can show.
    countDown_ = std::clamp(seconds, 0.0, 23 * 3600.0 + 59 * 60);
    showDate(false);
}

Date UIDatePicker::dayZero() const {
    NSCalendar calendar;
    NSDateComponents c;
    c.year = kFirstYear;
    // Built from the year kFirstYear alone. If the calendar cannot build it, Date{} is used.
    return calendar.dateFromComponents(c).value_or(Date{});
}

void UIDatePicker::layoutSubviews() { picker_->setFrame(bounds()); }

// ---------------------------------------------------------------- wheels

int64_t UIDatePicker::numberOfComponentsInPickerView(UIPickerView*) {
    // Time and count-down modes show hour and minute only. The other modes use three wheels.
    return mode_ == UIDatePickerModeTime || mode_ == UIDatePickerModeCountDownTimer ? 2 : 3;
}

int64_t UIDatePicker::pickerViewNumberOfRowsInComponent(UIPickerView*, int64_t c) {
    // Minute rows per hour, e.g. an interval of 15 gives 4 rows showing 00, 15, 30 and 45.
    int64_t minutes = 60 / minuteInterval_;
    switch (mode_) {
        // Date mode has 201 year rows and 31 day rows for every month. Days beyond a month's end
        // are trimmed in dateFromWheels.
        case UIDatePickerModeDate: return c == 0 ? kLastYear - kFirstYear + 1 : c == 1 ? 12 : 31;
        case UIDatePickerModeTime:
        case UIDatePickerModeCountDownTimer: return c == 0 ? 24 : minutes;
        case UIDatePickerModeDateAndTime: {
            if (c > 0) return c == 1 ? 24 : minutes;
            NSCalendar calendar;
            NSDateComponents end;
            end.year = kLastYear + 1;
            double last = calendar.dateFromComponents(end).value_or(Date{}).timeIntervalSince1970;
            // Day rows run from dayZero up to the start of kLastYear + 1, so the last row is the
            // final day of kLastYear.
            return int64_t(std::llround((last - dayZero().timeIntervalSince1970) / kDay));
        }
    }
    return 0;
}

std::optional<std::string> UIDatePicker::pickerViewTitleForRowForComponent(UIPickerView*, int64_t row, int64_t c) {
    switch (mode_) {
        case UIDatePickerModeDate:
            if (c == 0) return format("%d年", kFirstYear + int(row));
            // Months and days are 1-based in titles but 0-based as rows.
            return format(c == 1 ? "%d月" : "%d日", int(row) + 1);
        case UIDatePickerModeTime:
        case UIDatePickerModeCountDownTimer:
            // Minute titles are the row times the interval, zero-padded, e.g. row 3 at interval 5
            // shows 15.
            return c == 0 ? format("%d", int(row)) : format("%02d", int(row) * minuteInterval_);
        case UIDatePickerModeDateAndTime: {
            if (c > 0) return c == 1 ? format("%d", int(row)) : format("%02d", int(row) * minuteInterval_);
            NSCalendar calendar;
            NSDateComponents delta;
            delta.day = int(row);
            // Each day row is labelled by adding row days to dayZero and reading month, day and
            // weekday back from the calendar.
            auto parts = calendar.components(calendar.dateByAddingComponents(delta, dayZero()));
            static const char* weekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
            // A weekday of 1 selects the table's first entry. The modulo keeps the index within
            // the seven entries.
            return format("%d月", parts.month) + format("%d日 ", parts.day) + weekdays[(parts.weekday - 1) % 7];
        }
    }
    return std::nullopt;
}

void UIDatePicker::showDate(bool animated) {
    if (mode_ == UIDatePickerModeCountDownTimer) {
        // Shown from whole minutes, e.g. 5430 s is 90 min: hour row 1, and at interval 15 minute
        // row 30/15 = 2. Leftover seconds and minutes between steps are not shown.
        int total = int(countDown_ / 60);
        picker_->selectRowInComponentAnimated(total / 60, 0, animated);
        picker_->selectRowInComponentAnimated((total % 60) / minuteInterval_, 1, animated);
        return;
    }
    NSCalendar calendar;
    auto parts = calendar.components(date_);
    switch (mode_) {
        case UIDatePickerModeDate:
            picker_->selectRowInComponentAnimated(parts.year - kFirstYear, 0, animated);
            picker_->selectRowInComponentAnimated(parts.month - 1, 1, animated);
            picker_->selectRowInComponentAnimated(parts.day - 1, 2, animated);
            break;
        case UIDatePickerModeTime:
            picker_->selectRowInComponentAnimated(parts.hour, 0, animated);
            // Minutes between steps round down, e.g. 10:07 at interval 5 selects the 05 row.
            picker_->selectRowInComponentAnimated(parts.minute / minuteInterval_, 1, animated);
            break;
        case UIDatePickerModeDateAndTime: {
            double day = calendar.startOfDayForDate(date_).timeIntervalSince1970;
            // Using the start of the day and rounding keeps the row exact across clock changes.
            picker_->selectRowInComponentAnimated(int64_t(std::llround((day - dayZero().timeIntervalSince1970) / kDay)), 0,
                                                  animated);
            picker_->selectRowInComponentAnimated(parts.hour, 1, animated);
            picker_->selectRowInComponentAnimated(parts.minute / minuteInterval_, 2, animated);
            break;
        }
        default: break;
    }
}

Date UIDatePicker::dateFromWheels() const {
    NSCalendar calendar;
    auto parts = calendar.components(date_);
    // Negative rows are read as 0.
    auto row = [this](int64_t c) { return int(std::max<int64_t>(0, picker_->selectedRowInComponent(c))); };
    NSDateComponents c = parts;
    // Starts from the current date's fields, so fields the mode does not show are kept, such as
    // the time in date mode. weekday is cleared before the date is rebuilt.
    c.weekday = NSDateComponents::undefined;
    switch (mode_) {
        case UIDatePickerModeDate: {
            c.year = kFirstYear + row(0);
            c.month = row(1) + 1;
            NSDateComponents first = c;
            first.day = 1;
            int days = calendar.numberOfDaysInMonthForDate(calendar.dateFromComponents(first).value_or(date_));
            // The day is capped at the chosen month's length, e.g. 31 in February 2023 becomes 28.
            // showDate later turns the day wheel back to match.
            c.day = std::min(row(2) + 1, days);
            break;
        }
        case UIDatePickerModeTime:
            c.hour = row(0);
            c.minute = row(1) * minuteInterval_;
            break;
        case UIDatePickerModeDateAndTime: {
            NSDateComponents delta;
            // The same dayZero offset used for the titles turns the row back into a day.
            delta.day = row(0);
            auto day = calendar.components(calendar.dateByAddingComponents(delta, dayZero()));
            c.year = day.year, c.month = day.month, c.day = day.day;
            c.hour = row(1);
            c.minute = row(2) * minuteInterval_;
            break;
        }
        default: break;
    }
    // If the calendar cannot build the date, the current date is kept.
    return calendar.dateFromComponents(c).value_or(date_);
}

void UIDatePicker::pickerViewDidSelectRowInComponent(UIPickerView*, int64_t, int64_t) {
    // Keeps the picker alive through the value-changed actions.
    auto keep = weak_from_this().lock();
    if (mode_ == UIDatePickerModeCountDownTimer) {
        // Rows are read directly, e.g. hour row 1 and minute row 2 at interval 15 give 3600 + 30 ×
        // 60 = 5400 seconds.
        countDown_ = double(picker_->selectedRowInComponent(0)) * 3600 +
                     double(picker_->selectedRowInComponent(1) * minuteInterval_) * 60;
    } else {
        Date wanted = dateFromWheels();
        // A wheel turned past a limit lands on that limit.
        date_ = clamp(wanted);
        // Wheels that went beyond the limits, or to a day the month does not have, turn back.
        showDate(true);
    }
    // Sent after date_ and the wheels are updated, so actions read the final value. It is also
    // sent when clamping left the date unchanged.
    sendActionsForControlEvents(UIControlEventValueChanged);
}
