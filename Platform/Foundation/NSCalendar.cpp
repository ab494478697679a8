/*
 * Each method builds a new ICU Gregorian calendar for the stored time zone through makeCalendar,
 * sets it to the date, reads or changes fields, and turns its milliseconds back into seconds.
 * Because no ICU calendar outlives a call, a new time zone applies from the next call. components,
 * dateByAddingComponents and startOfDayForDate return an empty result or the date itself when the
 * date is not finite.
 */
#include "Platform/Foundation/NSCalendar.h"

#include <unicode/gregocal.h>

#include <cmath>

#include "Platform/Foundation/ICUText.h"

QD_IMPLEMENT_CLASS(NSCalendar)

namespace {

// The calendar adopts the ICU zone, hence the release(). Date holds seconds and ICU holds
// milliseconds, so the time is scaled by 1000. A non-finite date leaves the calendar at the time
// ICU gave it when it was constructed.
std::unique_ptr<icu::Calendar> makeCalendar(const NSTimeZone& zone, Date date) {
    UErrorCode status = U_ZERO_ERROR;
    auto cal = std::make_unique<icu::GregorianCalendar>(foundation_detail::makeICUTimeZone(zone).release(), status);
    if (U_FAILURE(status)) return nullptr;
    // Proleptic Gregorian, as the system's calendar is.
    cal->setGregorianChange(-INFINITY, status);
    if (std::isfinite(date.timeIntervalSince1970)) cal->setTime(date.timeIntervalSince1970 * 1000.0, status);
    return cal;
}

// Converts ICU time back to seconds, returning the caller's fallback when reading the time fails.
Date dateOf(icu::Calendar& cal, Date fallback) {
    UErrorCode status = U_ZERO_ERROR;
    UDate d = cal.getTime(status);
    return U_SUCCESS(status) ? Date{d / 1000.0} : fallback;
}

}  // namespace

NSCalendar::NSCalendar() : timeZone_(NSTimeZone::defaultTimeZone()) {}

void NSCalendar::setTimeZone(std::shared_ptr<NSTimeZone> zone) {
    if (zone) timeZone_ = std::move(zone);
}

NSDateComponents NSCalendar::components(Date date) const {
    NSDateComponents c;
    auto cal = makeCalendar(*timeZone_, date);
    if (!cal || !std::isfinite(date.timeIntervalSince1970)) return c;
    UErrorCode status = U_ZERO_ERROR;
    int era = cal->get(UCAL_ERA, status);
    int year = cal->get(UCAL_YEAR, status);
    // ICU counts years within an era, and era 0 is BC. So 1 BC becomes year 0 and 2 BC becomes
    // year -1, the same numbering dateFromComponents sets through UCAL_EXTENDED_YEAR.
    c.year = era == 0 ? 1 - year : year;
    // ICU months run 0-11, while components use 1-12.
    c.month = cal->get(UCAL_MONTH, status) + 1;
    c.day = cal->get(UCAL_DATE, status);
    c.hour = cal->get(UCAL_HOUR_OF_DAY, status);
    c.minute = cal->get(UCAL_MINUTE, status);
    c.second = cal->get(UCAL_SECOND, status);
    c.weekday = cal->get(UCAL_DAY_OF_WEEK, status);
    // If any read fails, every field is emptied rather than returning a partial set.
    if (U_FAILURE(status)) return NSDateComponents{};
    return c;
}

std::optional<Date> NSCalendar::dateFromComponents(const NSDateComponents& c) const {
    if (c.year == NSDateComponents::undefined) return std::nullopt;
    auto cal = makeCalendar(*timeZone_, Date{0});
    if (!cal) return std::nullopt;
    auto value = [](int v, int fallback) { return v == NSDateComponents::undefined ? fallback : v; };
    // Clearing drops the time makeCalendar set, so unset fields start at their minimum. Leniency
    // lets month 13 or day 32 roll into the next year or month instead of failing.
    cal->clear();
    cal->setLenient(true);
    cal->set(UCAL_EXTENDED_YEAR, c.year);
    cal->set(UCAL_MONTH, value(c.month, 1) - 1);
    cal->set(UCAL_DATE, value(c.day, 1));
    cal->set(UCAL_HOUR_OF_DAY, value(c.hour, 0));
    cal->set(UCAL_MINUTE, value(c.minute, 0));
    cal->set(UCAL_SECOND, value(c.second, 0));
    UErrorCode status = U_ZERO_ERROR;
    UDate d = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date{d / 1000.0};
}

Date NSCalendar::dateByAddingComponents(const NSDateComponents& delta, Date date) const {
    auto cal = makeCalendar(*timeZone_, date);
    if (!cal || !std::isfinite(date.timeIntervalSince1970)) return date;
    UErrorCode status = U_ZERO_ERROR;
    // ICU's add clamps the day to the new month's length, and the fields are added one at a time
    // from years down. So 31 January 2023 plus one year and one month passes through 31 January
    // 2024 and ends on 29 February 2024. Zero and undefined amounts are skipped.
    auto add = [&](UCalendarDateFields field, int amount) {
        if (amount != NSDateComponents::undefined && amount != 0) cal->add(field, amount, status);
    };
    add(UCAL_YEAR, delta.year);
    add(UCAL_MONTH, delta.month);
    add(UCAL_DATE, delta.day);
    add(UCAL_HOUR_OF_DAY, delta.hour);
    add(UCAL_MINUTE, delta.minute);
    add(UCAL_SECOND, delta.second);
    if (U_FAILURE(status)) return date;
    return dateOf(*cal, date);
}

int NSCalendar::numberOfDaysInMonthForDate(Date date) const {
    auto cal = makeCalendar(*timeZone_, date);
    if (!cal) return 0;
    UErrorCode status = U_ZERO_ERROR;
    int days = cal->getActualMaximum(UCAL_DATE, status);
    return U_SUCCESS(status) ? days : 0;
}

Date NSCalendar::startOfDayForDate(Date date) const {
    if (!std::isfinite(date.timeIntervalSince1970)) return date;
    auto cal = makeCalendar(*timeZone_, date);
    if (!cal) return date;
    UErrorCode status = U_ZERO_ERROR;
    cal->set(UCAL_HOUR_OF_DAY, 0);
    cal->set(UCAL_MINUTE, 0);
    cal->set(UCAL_SECOND, 0);
    cal->set(UCAL_MILLISECOND, 0);
    UDate d = cal->getTime(status);
    return U_SUCCESS(status) ? Date{d / 1000.0} : date;
}
