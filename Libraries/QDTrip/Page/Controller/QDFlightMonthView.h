// One month of the departure calendar, 300 points wide: the title "yyyy-MM", the weekday
// bar (labels tagged 100 + index, Sunday first) and one day button per day (tagged with
// its day), seven columns 43 apart from x 0 and rows 45 apart from y 50. Days before
// validFrom or after validTo (compared as "yyyy-MM-dd" texts) cannot be pressed. A tap
// posts "QDFlightDayView_Selected" {"day": the day's text}. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class QDFlightDayButton;
class UILabel;

class QDFlightMonthView : public UIView {
    QD_CLASS(QDFlightMonthView, UIView)
public:
    static constexpr const char* kDaySelectedNotification = "QDFlightDayView_Selected";
    static constexpr double kWidth = 300;

    QDFlightMonthView() : QDFlightMonthView(CGRectZero) {}
    // Makes the title and the weekday bar.
    explicit QDFlightMonthView(const CGRect& frame);

    // A filled month view of the height its weeks need: 50 + 44 x rows + (rows - 1).
    static std::shared_ptr<QDFlightMonthView> generateMonthViewMonthValidFromValidTo(int year, int month,
                                                                                     const std::string& validFrom,
                                                                                     const std::string& validTo);
    // The number of week rows of a month of that many days whose first day falls on
    // that weekday (1 Sunday ... 7 Saturday).
    static int weekRows(int dayCount, int startWeekDay);

    void fillMonthViewMonthDayCountStartWeekDayValidFromValidTo(int year, int month, int dayCount, int startWeekDay,
                                                                const std::string& validFrom,
                                                                const std::string& validTo);
    // Marks the day (its button rests in the selected colour).
    void setSelectDay(int day);
    void onTapDayButton(const std::shared_ptr<NSObject>& sender);

    const std::shared_ptr<UILabel>& monthLabel() const { return monthLable_; }
    std::shared_ptr<QDFlightDayButton> dayButton(int day) const;

private:
    void initWeekdayView();

    std::shared_ptr<UILabel> monthLable_;
    std::shared_ptr<UIView> weekView_;
};
