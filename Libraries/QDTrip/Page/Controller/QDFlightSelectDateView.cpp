/*
 * Builds the departure-date panel: a heading, then a scroll list of month views stacked top to
 * bottom, each tagged year x 100 + month so that monthView can find it again. The day range runs
 * from today to the same date next year, kept as zero-padded "yyyy-MM-dd" texts. setSelectDate
 * turns such a text back into a month view and a day, marks the day and scrolls to that month. A
 * pressed day comes back through the default notification center to onQDFlightDayViewSelected,
 * which passes it to the weak delegate. The observer is added in the constructor and removed in
 * the destructor.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectDateView.h"

#include <algorithm>

#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightMonthView.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"

QD_IMPLEMENT_CLASS(QDFlightSelectDateView)

namespace {

constexpr double kDatePanelMonthGap = 10;

// The list sits under the heading (y 10 to 50) with 10 points on the left, right and bottom; a 320
// x 480 panel gives (10, 50, 300, 420), and the sizes never go below zero.
CGRect datePanelListFrame(CGSize size) {
    return CGRectMake(10, 50, std::max(0.0, size.width - 20), std::max(0.0, size.height - 60));
}

// "yyyy-MM-dd" as year, month and day; nullopt for any other text.
std::optional<NSDateComponents> datePanelDay(const std::string& text) {
    // Only the length and the two dashes are checked; "2024-03-05" gives year 2024, month 3, day
    // 5.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    NSDateComponents day;
    day.year = int(text::leadingInteger(text.substr(0, 4)));
    day.month = int(text::leadingInteger(text.substr(5, 2)));
    day.day = int(text::leadingInteger(text.substr(8, 2)));
    return day;
}

}  // namespace

QDFlightSelectDateView::QDFlightSelectDateView(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(QDFlightListStyle::grey(44));
    dateLabel_ = QDFlightListStyle::label(CGRectMake(10, 10, std::max(0.0, frame.size.width - 20), 40),
                                          QDFont::fzltFontOfSize(18), QDFlightListStyle::grey(118));
    dateLabel_->setText("选择出发日期");
    addSubview(dateLabel_);
    // The scroll view must exist before initCalenderData, which fills it with month views.
    scrollView_ = std::make_shared<UIScrollView>(datePanelListFrame(frame.size));
    addSubview(scrollView_);
    initCalenderData();
    // The block holds only a weak reference, so a notification that arrives after the panel is
    // gone does nothing.
    WeakRef<QDFlightSelectDateView> weak(this);
    dayObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        QDFlightMonthView::kDaySelectedNotification, Value(), [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto self = weak.lock()) self->onQDFlightDayViewSelected(note->userInfo());
        });
}

QDFlightSelectDateView::~QDFlightSelectDateView() {
    if (dayObserver_) NSNotificationCenter::defaultCenter()->removeObserver(dayObserver_);
}

void QDFlightSelectDateView::setFrame(const CGRect& frame) {
    UIView::setFrame(frame);
    if (scrollView_) scrollView_->setFrame(datePanelListFrame(frame.size));
}

void QDFlightSelectDateView::initCalenderData() {
    const NSDateComponents today = NSCalendar::currentCalendar()->components(NSDateNow());
    // The %02d padding makes text order match date order, so the month views can compare days with
    // these bounds as text.
    validFrom_ = NSString::stringWithFormat("%d-%02d-%02d", today.year, today.month, today.day);
    // The same month and day next year, compared as text (29 February gives a day that
    // does not exist, after 28 February and before 1 March).
    validTo_ = NSString::stringWithFormat("%d-%02d-%02d", today.year + 1, today.month, today.day);
    double y = 0;
    int year = today.year, month = today.month;
    // Starting in November 2024, the months run to November 2025 (tags 202411 to 202511), and the
    // year rolls over after December.
    for (int i = 0; i < kMonthCount; ++i) {
        auto monthView = QDFlightMonthView::generateMonthViewMonthValidFromValidTo(year, month, validFrom_, validTo_);
        const double height = monthView->frame().size.height;
        monthView->setFrame(CGRectMake(0, y, QDFlightMonthView::kWidth, height));
        monthView->setTag(year * 100 + month);
        scrollView_->addSubview(monthView);
        y += height + kDatePanelMonthGap;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    // The gap after the last month is taken off the content height.
    scrollView_->setContentSize(CGSizeMake(scrollView_->frame().size.width, std::max(0.0, y - kDatePanelMonthGap)));
}

// Subviews that are not month views are skipped.
std::shared_ptr<QDFlightMonthView> QDFlightSelectDateView::monthView(int year, int month) const {
    for (const auto& view : scrollView_->subviews())
        if (auto monthView = std::dynamic_pointer_cast<QDFlightMonthView>(view);
            monthView && monthView->tag() == year * 100 + month)
            return monthView;
    return nullptr;
}

void QDFlightSelectDateView::setSelectDate(const std::string& day) {
    const auto parsed = datePanelDay(day);
    auto month = parsed ? monthView(parsed->year, parsed->month) : nullptr;
    double top = 0;
    if (month) {
        month->setSelectDay(parsed->day);
        // A list shorter than its frame gives a negative end, which the clamp turns into 0. For
        // example, content 3000 high, frame 400 high and a month at y 2800 give end 2600, so the
        // list scrolls to 2600.
        const double end = scrollView_->contentSize().height - scrollView_->frame().size.height;
        top = std::max(0.0, std::min(month->frame().origin.y, end));
    }
    scrollView_->setContentOffsetAnimated(CGPointMake(0, top), true);
}

void QDFlightSelectDateView::onQDFlightDayViewSelected(const Value& userInfo) {
    const Value day = userInfo["day"];
    // Days that are not strings are ignored, and so is every day once the delegate is gone.
    if (auto target = delegate_.get(); target && day.isString()) target->onSelectDate(day.stringValue());
}
