/*
 * Builds one calendar month as a view. The constructor lays out the title and the weekday bar. The
 * static factory then asks the current calendar for the month's length and the weekday of its
 * first day, sizes the view to its week rows and fills in one day button per day. Each button
 * carries its date text, and its day as its tag, which is how dayButton and setSelectDay find it
 * again. Taps come back through the registered selector and leave the view only as a notification
 * carrying the tapped day's text.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightMonthView.h"

#include "Libraries/QDTrip/Page/Controller/QDFlightDayButton.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

// Registers the selector by name. The fill method's target-action names the same string, so the
// two must match or taps reach nothing.
QD_REGISTER_CLASS(QDFlightMonthView, b) {
    b.selector("onTapDayButton:", &QDFlightMonthView::onTapDayButton);
}

namespace {

constexpr double kMonthTitleHeight = 30;
constexpr double kMonthBarHeight = 20;
constexpr double kMonthDaysTop = 50;
constexpr double kMonthDayWidth = 42;
constexpr double kMonthDayHeight = 44;
constexpr double kMonthColumnStep = 43;
constexpr double kMonthRowStep = 45;
constexpr int kMonthWeekdayTagBase = 100;
// Indexed by column with Sunday at 0, so the calendar's 1-based weekday minus one gives the
// column.
const char* const kMonthWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};

std::shared_ptr<UIColor> monthDayBlue() {
    return UIColor::colorWithRedGreenBlueAlpha(61 / 255.0, 155 / 255.0, 208 / 255.0, 1);
}

}  // namespace

QDFlightMonthView::QDFlightMonthView(const CGRect& frame) : UIView(frame) {
    monthLable_ = QDFlightListStyle::label(CGRectMake(0, 0, frame.size.width, kMonthTitleHeight),
                                           QDFont::fzltFontOfSize(24), UIColor::whiteColor());
    monthLable_->setTextAlignment(UITextAlignmentCenter);
    addSubview(monthLable_);
    initWeekdayView();
}

void QDFlightMonthView::initWeekdayView() {
    weekView_ = std::make_shared<UIView>(CGRectMake(0, kMonthTitleHeight, frame().size.width, kMonthBarHeight));
    weekView_->setBackgroundColor(QDFlightListStyle::grey(74));
    for (int i = 0; i < 7; ++i) {
        // Columns 0 and 6 are the weekend; their names are white and the others light grey.
        const bool weekend = i == 0 || i == 6;
        auto label = QDFlightListStyle::label(CGRectMake(3 + kMonthColumnStep * i, 0, kMonthDayWidth, kMonthBarHeight),
                                              QDFont::fzltFontOfSize(10),
                                              weekend ? UIColor::whiteColor() : QDFlightListStyle::grey(221));
        label->setTextAlignment(UITextAlignmentCenter);
        label->setShadowColor(QDFlightListStyle::grey(30));
        label->setShadowOffset(CGSizeMake(0, 1));
        label->setText(kMonthWeekdays[i]);
        label->setTag(kMonthWeekdayTagBase + i);
        weekView_->addSubview(label);
    }
    addSubview(weekView_);
}

// Ceiling of (leading blank cells + days) / 7. A 31-day month starting on Friday (6) gives (5 + 31
// + 6) / 7 = 6 rows; a 28-day month starting on Sunday gives 34 / 7 = 4.
int QDFlightMonthView::weekRows(int dayCount, int startWeekDay) { return (startWeekDay - 1 + dayCount + 6) / 7; }

std::shared_ptr<QDFlightMonthView> QDFlightMonthView::generateMonthViewMonthValidFromValidTo(
    int year, int month, const std::string& validFrom, const std::string& validTo) {
    auto calendar = NSCalendar::currentCalendar();
    NSDateComponents first;
    first.year = year;
    first.month = month;
    first.day = 1;
    const auto date = calendar->dateFromComponents(first);
    // If the calendar cannot make the month's first day, the month is drawn as 30 days starting on
    // Sunday.
    const int dayCount = date ? calendar->numberOfDaysInMonthForDate(*date) : 30;
    const int weekday = date ? calendar->components(*date).weekday : 1;
    const int rows = weekRows(dayCount, weekday);
    auto monthView = std::make_shared<QDFlightMonthView>(
        CGRectMake(0, 0, kWidth, kMonthDaysTop + kMonthDayHeight * rows + (rows - 1)));
    monthView->fillMonthViewMonthDayCountStartWeekDayValidFromValidTo(year, month, dayCount, weekday, validFrom,
                                                                      validTo);
    return monthView;
}

void QDFlightMonthView::fillMonthViewMonthDayCountStartWeekDayValidFromValidTo(int year, int month, int dayCount,
                                                                               int startWeekDay,
                                                                               const std::string& validFrom,
                                                                               const std::string& validTo) {
    monthLable_->setText(NSString::stringWithFormat("%d-%02d", year, month));
    const double width = frame().size.width;
    // The first day starts in its weekday's column. A month starting on Friday (6) puts day 1 at x
    // 215 and day 2 at 258, and day 3 wraps to x 0, y 95.
    double x = (startWeekDay - 1) * kMonthColumnStep, y = kMonthDaysTop;
    for (int day = 1; day <= dayCount; ++day) {
        const std::string text = NSString::stringWithFormat("%d-%02d-%02d", year, month, day);
        // Plain string comparison orders these dates correctly because both sides are zero-padded
        // yyyy-MM-dd. A day equal to either bound stays enabled.
        const bool enabled = !(text < validFrom || text > validTo);
        auto button = std::make_shared<QDFlightDayButton>(CGRectMake(x, y, kMonthDayWidth, kMonthDayHeight),
                                                          enabled ? UIColor::whiteColor() : UIColor::grayColor(),
                                                          monthDayBlue());
        button->setDateText(text);
        button->setEnabled(enabled);
        button->setTitleForState(std::to_string(day), UIControlStateNormal);
        button->setTitleColorForState(UIColor::blackColor(), UIControlStateNormal);
        button->setTitleColorForState(UIColor::blackColor(), UIControlStateDisabled);
        button->titleLabel()->setFont(QDFont::fzltFontOfSize(16));
        // The tag is the day of the month, which dayButton searches for. Weekday labels are tagged
        // 100 and up and live in the bar, not among the day buttons.
        button->setTag(day);
        button->addTargetActionForControlEvents(this, "onTapDayButton:", UIControlEventTouchUpInside);
        addSubview(button);
        x += kMonthColumnStep;
        // With a 300-point width the seventh column sits at 258, and the next step, 301, wraps to
        // a new row.
        if (x >= width) {
            x = 0;
            y += kMonthRowStep;
        }
    }
}

std::shared_ptr<QDFlightDayButton> QDFlightMonthView::dayButton(int day) const {
    // Linear scan of the direct subviews. A day the month does not have yields null, which
    // setSelectDay then ignores.
    for (const auto& view : subviews())
        if (auto button = std::dynamic_pointer_cast<QDFlightDayButton>(view); button && button->tag() == day)
            return button;
    return nullptr;
}

void QDFlightMonthView::setSelectDay(int day) {
    if (auto button = dayButton(day)) button->setSelected(true);
}

void QDFlightMonthView::onTapDayButton(const std::shared_ptr<NSObject>& sender) {
    auto button = std::dynamic_pointer_cast<QDFlightDayButton>(sender);
    // Senders other than a day button are ignored.
    if (!button) return;
    // No sender object is attached, so observers get only the day's full date text in the
    // userInfo.
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        kDaySelectedNotification, Value(), Value::dictionary({{"day", button->dateText()}}));
}
