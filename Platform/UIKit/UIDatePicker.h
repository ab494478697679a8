// A date picker: wheels for a date (year, month, day), a time (hour, minute), a
// date and time (day, hour, minute) or a count-down duration (hours, minutes), in
// the default time zone. When the user turns a wheel the date is made from the
// wheels, kept within the minimum and maximum dates (the wheels turn back), and
// value-changed is sent. Setting the date from code sends nothing.
#pragma once

#include <memory>
#include <optional>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIPickerView.h"

class NSCalendar;

enum UIDatePickerMode {
    UIDatePickerModeTime = 0,
    UIDatePickerModeDate = 1,
    UIDatePickerModeDateAndTime = 2,
    UIDatePickerModeCountDownTimer = 3,
};

class UIDatePicker : public UIControl, public UIPickerViewDataSource, public UIPickerViewDelegate {
    QD_CLASS(UIDatePicker, UIControl)
public:
    static constexpr int kFirstYear = 1900, kLastYear = 2100;

    UIDatePicker();
    explicit UIDatePicker(const CGRect& frame);

    UIDatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(UIDatePickerMode m);
    Date date() const { return date_; }
    void setDate(Date d) { setDateAnimated(d, false); }
    void setDateAnimated(Date d, bool animated);
    const std::optional<Date>& minimumDate() const { return minimumDate_; }
    void setMinimumDate(std::optional<Date> d);
    const std::optional<Date>& maximumDate() const { return maximumDate_; }
    void setMaximumDate(std::optional<Date> d);
    int minuteInterval() const { return minuteInterval_; }
    // 1 to 30, dividing 60; other values are ignored.
    void setMinuteInterval(int m);
    // Seconds, for the count-down mode.
    double countDownDuration() const { return countDown_; }
    void setCountDownDuration(double seconds);
    // The wheels.
    const std::shared_ptr<UIPickerView>& pickerView() const { return picker_; }

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override { return {size.width, UIPickerView::kDefaultHeight}; }

    int64_t numberOfComponentsInPickerView(UIPickerView* pickerView) override;
    int64_t pickerViewNumberOfRowsInComponent(UIPickerView* pickerView, int64_t component) override;
    std::optional<std::string> pickerViewTitleForRowForComponent(UIPickerView* pickerView, int64_t row,
                                                                 int64_t component) override;
    void pickerViewDidSelectRowInComponent(UIPickerView* pickerView, int64_t row, int64_t component) override;

private:
    Date clamp(Date d) const;
    void showDate(bool animated);
    Date dateFromWheels() const;
    Date dayZero() const;

    UIDatePickerMode mode_ = UIDatePickerModeDateAndTime;
    Date date_;
    std::optional<Date> minimumDate_, maximumDate_;
    int minuteInterval_ = 1;
    double countDown_ = 0;
    std::shared_ptr<UIPickerView> picker_;
};
