/*
 * Backs NSTimeZone with ICU time-zone data. A zone keeps only its name, and each offset query
 * builds an ICU zone from that name afresh. Named zones are checked against ICU when they are
 * created, and fixed offsets get a built "GMT±hhmm" name. The process-wide default is a shared
 * pointer guarded by a mutex, and it falls back to the host's zone while unset.
 */
#include "Platform/Foundation/NSTimeZone.h"

#include <unicode/timezone.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "Platform/Foundation/ICUText.h"

QD_REGISTER_CLASS(NSTimeZone, b) {
    b.readonlyProperty("name", &NSTimeZone::name);
}

namespace foundation_detail {
// The ICU zone of a time zone's name (GMT for a name ICU does not know).
std::unique_ptr<icu::TimeZone> makeICUTimeZone(const NSTimeZone& zone) {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(toUnicode(zone.name())));
    // ICU answers an unknown ID with its Unknown zone rather than null, so both cases are caught
    // and replaced by a copy of GMT, which keeps the returned pointer non-null for the callers
    // that dereference it.
    if (!tz || *tz == icu::TimeZone::getUnknown()) tz.reset(icu::TimeZone::getGMT()->clone());
    return tz;
}
}  // namespace foundation_detail

namespace {
std::mutex& defaultMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<NSTimeZone>& defaultZone() {
    static std::shared_ptr<NSTimeZone> zone;
    return zone;
}
}  // namespace

std::shared_ptr<NSTimeZone> NSTimeZone::timeZoneWithName(std::string_view name) {
    if (name.empty()) return nullptr;
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(foundation_detail::toUnicode(name)));
    if (!tz || *tz == icu::TimeZone::getUnknown()) return nullptr;
    return std::shared_ptr<NSTimeZone>(new NSTimeZone(std::string(name)));
}

std::shared_ptr<NSTimeZone> NSTimeZone::timeZoneForSecondsFromGMT(int seconds) {
    // Offsets beyond ±18 hours are refused, and seconds below a whole minute are dropped: -19800
    // gives "GMT-0530", and 30 gives "GMT+0000".
    if (seconds < -18 * 3600 || seconds > 18 * 3600) return nullptr;
    int minutes = std::abs(seconds) / 60;
    char name[16];
    std::snprintf(name, sizeof name, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return std::shared_ptr<NSTimeZone>(new NSTimeZone(name));
}

std::shared_ptr<NSTimeZone> NSTimeZone::systemTimeZone() {
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (tz && *tz != icu::TimeZone::getUnknown()) tz->getID(id);
    std::string name = foundation_detail::toUTF8(id);
    if (name.empty()) name = "GMT";
    return std::shared_ptr<NSTimeZone>(new NSTimeZone(std::move(name)));
}

std::shared_ptr<NSTimeZone> NSTimeZone::defaultTimeZone() {
    {
        std::lock_guard lock(defaultMutex());
        // Only the pointer copy happens under the lock. When no default is set, the host zone is
        // detected after the lock is released, so each such call makes a new object.
        if (defaultZone()) return defaultZone();
    }
    return systemTimeZone();
}

void NSTimeZone::setDefaultTimeZone(std::shared_ptr<NSTimeZone> zone) {
    std::lock_guard lock(defaultMutex());
    defaultZone() = std::move(zone);
}

int NSTimeZone::secondsFromGMTForDate(Date date) const {
    auto tz = foundation_detail::makeICUTimeZone(*this);
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Date is in seconds and ICU takes milliseconds; false means the time is UTC, not local wall
    // time. Raw and daylight offsets are summed, so 3600000 + 3600000 gives 7200, and a failure
    // gives 0.
    tz->getOffset(date.timeIntervalSince1970 * 1000.0, false, raw, dst, status);
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

bool NSTimeZone::isEqual(const std::shared_ptr<NSObject>& other) const {
    auto z = std::dynamic_pointer_cast<NSTimeZone>(other);
    // Equality is by name alone, so "GMT+0800" and "Asia/Shanghai" differ even when their offsets
    // match.
    return z && z->name_ == name_;
}
