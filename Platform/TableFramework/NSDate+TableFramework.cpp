/*
 * Turns a date into a short row label by checking whether it falls on the current calendar day,
 * then formatting it with a fixed Chinese locale.
 */
#include "Platform/TableFramework/NSDate+TableFramework.h"

#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSLocale.h"

namespace NSDateTableFramework {

std::string formatShortTime(Date date) {
    auto calendar = NSCalendar::currentCalendar();
    const NSDateComponents day = calendar->components(date);
    const NSDateComponents today = calendar->components(NSDateNow());
    // All three fields must match, so the same month and day in another year still gets the date
    // pattern.
    const bool sameDay = day.year == today.year && day.month == today.month && day.day == today.day;
    NSDateFormatter formatter;
    formatter.setLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
    // M and d print without leading zeros, and yy prints the last two digits of the year.
    formatter.setDateFormat(sameDay ? "HH:mm" : "yy-M-d");
    return formatter.stringFromDate(date);
}

}  // namespace NSDateTableFramework
