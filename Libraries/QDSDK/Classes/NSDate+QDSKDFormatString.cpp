/*
 * Formats and parses dates through three process-wide formatters: one for writing, one for plain
 * reading and one for reading with a locale. Each formatter is built on first use and guarded by
 * its own mutex. Every call takes the lock, then prepare() sets the pattern (empty meaning
 * "HH:mm:ss") and the default time zone, changing each only when it differs from what the
 * formatter holds. Only then does the call format or parse.
 */
#include "NSDate+QDSKDFormatString.h"

#include <mutex>

#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSTimeZone.h"

namespace QDSKDFormatString {

namespace {

constexpr std::string_view kDefaultPattern = "HH:mm:ss";

// One shared formatter. A formatter belongs to one thread at a time, so each use holds
// its lock; the pattern and the current time zone are applied only when they changed.
struct SharedFormatter {
    std::mutex mutex;
    std::shared_ptr<NSDateFormatter> formatter = std::make_shared<NSDateFormatter>();

    void prepare(std::string_view pattern) {
        std::string p(pattern.empty() ? kDefaultPattern : pattern);
        if (formatter->dateFormat() != p) formatter->setDateFormat(p);
        auto zone = NSTimeZone::defaultTimeZone();
        // The zone is compared by name on every call, so a change of the device time zone takes
        // effect on the next use.
        if (!formatter->timeZone() || formatter->timeZone()->name() != zone->name()) formatter->setTimeZone(zone);
    }
};

SharedFormatter& writer() {
    // A function-local static is built on its first call, and that initialisation is thread-safe
    // in C++11 and later.
    static SharedFormatter f;
    return f;
}
SharedFormatter& reader() {
    static SharedFormatter f;
    return f;
}
SharedFormatter& localeReader() {
    static SharedFormatter f;
    return f;
}

}  // namespace

std::string stringWithFormat(Date date, std::string_view pattern) {
    SharedFormatter& f = writer();
    std::lock_guard lock(f.mutex);
    f.prepare(pattern);
    return f.formatter->stringFromDate(date);
}

std::optional<Date> dateFromStringWithFormat(std::string_view text, std::string_view pattern) {
    SharedFormatter& f = reader();
    std::lock_guard lock(f.mutex);
    f.prepare(pattern);
    return f.formatter->dateFromString(text);
}

std::optional<Date> dateFromStringWithFormatLocale(std::string_view text, std::string_view pattern,
                                                   const std::shared_ptr<NSLocale>& locale) {
    SharedFormatter& f = localeReader();
    std::lock_guard lock(f.mutex);
    // A null locale keeps whatever locale an earlier call set, because this formatter is shared
    // across calls.
    if (locale) f.formatter->setLocale(locale);
    f.prepare(pattern);
    return f.formatter->dateFromString(text);
}

}  // namespace QDSKDFormatString
