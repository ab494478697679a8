// The departure-date panel beside the flight search form: the heading "选择出发日期" over a
// scroll list of 13 month views (tagged year x 100 + month) from the current month to the
// same month of the next year, 10 points apart. Days from today to the same day of the
// next year (as "yyyy-MM-dd" texts, read from the run loop's clock in the local time
// zone) can be pressed. A pressed day reaches the delegate through the notification
// "QDFlightDayView_Selected". Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDFlightMonthView;
class UILabel;
class UIScrollView;

class QDFlightSelectDateViewDelegate {
public:
    virtual ~QDFlightSelectDateViewDelegate() = default;
    virtual void onSelectDate(const std::string& day) = 0;
};

class QDFlightSelectDateView : public UIView {
    QD_CLASS(QDFlightSelectDateView, UIView)
public:
    static constexpr int kMonthCount = 13;

    QDFlightSelectDateView() : QDFlightSelectDateView(CGRectZero) {}
    explicit QDFlightSelectDateView(const CGRect& frame);
    ~QDFlightSelectDateView() override;

    void setFrame(const CGRect& frame) override;
    // Marks the "yyyy-MM-dd" day and scrolls its month to the top of the list, no
    // further than the end; a day outside the list marks nothing and scrolls to the top.
    void setSelectDate(const std::string& day);
    void onQDFlightDayViewSelected(const Value& userInfo);

    const WeakDelegate<QDFlightSelectDateViewDelegate>& delegate() const { return delegate_; }
    void setDelegate(WeakDelegate<QDFlightSelectDateViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UILabel>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    std::shared_ptr<QDFlightMonthView> monthView(int year, int month) const;
    const std::string& validFrom() const { return validFrom_; }
    const std::string& validTo() const { return validTo_; }

private:
    void initCalenderData();

    std::shared_ptr<UILabel> dateLabel_;
    std::shared_ptr<UIScrollView> scrollView_;
    WeakDelegate<QDFlightSelectDateViewDelegate> delegate_;
    std::string validFrom_, validTo_;
    std::shared_ptr<NSObject> dayObserver_;
};
