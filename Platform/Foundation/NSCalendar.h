// The Gregorian calendar in a time zone: components of a date, dates from
// components, calendar arithmetic (adding months or years keeps the day where it
// can and clamps it otherwise: 31 January + 1 month is 28 or 29 February).
#pragma once

#include <climits>
#include <memory>
#include <optional>

#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Runtime/NSObject.h"

struct NSDateComponents {
    static constexpr int undefined = INT_MAX;
    int year = undefined;
    int month = undefined;    // 1-12
    int day = undefined;      // 1-31
    int hour = undefined;
    int minute = undefined;
    int second = undefined;
    int weekday = undefined;  // 1 Sunday ... 7 Saturday (answered, not used to make dates)
    bool operator==(const NSDateComponents&) const = default;
};

class NSCalendar : public NSObject {
    QD_CLASS(NSCalendar, NSObject)
public:
    // The Gregorian calendar in the default time zone at the time of the call.
    NSCalendar();
    static std::shared_ptr<NSCalendar> currentCalendar() { return std::make_shared<NSCalendar>(); }

    const std::shared_ptr<NSTimeZone>& timeZone() const { return timeZone_; }
    void setTimeZone(std::shared_ptr<NSTimeZone> zone);

    // Every field of the date in this calendar's time zone.
    NSDateComponents components(Date date) const;
    // Fields left undefined take the start of their range (month 1, day 1, 00:00:00);
    // out-of-range fields roll over (month 13 is January of the next year).
    // nullopt without a year.
    std::optional<Date> dateFromComponents(const NSDateComponents& components) const;
    // The date moved by each defined field (negative values move back).
    Date dateByAddingComponents(const NSDateComponents& delta, Date date) const;
    // 28 to 31.
    int numberOfDaysInMonthForDate(Date date) const;
    // Local midnight that starts the date's day.
    Date startOfDayForDate(Date date) const;

private:
    std::shared_ptr<NSTimeZone> timeZone_;
};
