/*
 * Converts dates to and from the ISO 8601 UTC text of property lists. Both directions go through a
 * day count since 1970-01-01 on the proleptic Gregorian calendar. The day-count helpers use
 * 400-year eras of 146097 days, with years starting in March so that the leap day falls last.
 */
#include "StorageCodecs.h"

#include <cmath>
#include <cstdio>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Example 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080.
    // 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    // Floor division, so negative years map to the right era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

// Inverse of daysFromCivil. For z=0: doe 135080, yoe 369, doy 306, mp 10, so d=1 and m=1. The year
// becomes 1969+1=1970.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Reads exactly n ASCII digits at pos. A short string or non-digit gives false.
bool digits(std::string_view s, size_t pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

std::string storage_codecs::iso8601(Date date) {
    double t = date.timeIntervalSince1970;
    // NaN or an infinite time prints as 1970-01-01T00:00:00Z.
    if (!std::isfinite(t)) t = 0;
    int64_t secs = int64_t(std::floor(t));
    // Floor division for negative times. Example: secs=-1 gives days=-1 and rem=86399, which
    // prints 1969-12-31T23:59:59Z.
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t rem = secs - days * 86400;
    int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m, d, int(rem / 3600),
                  int(rem / 60 % 60), int(rem % 60));
    return buf;
}

std::optional<Date> storage_codecs::parseIso8601(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    // A date-only text leaves time at midnight.
    int y, mo, d, h = 0, mi = 0, sec = 0;
    if (!digits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-' || !digits(s, 8, 2, d))
        return std::nullopt;
    size_t pos = 10;
    // The time part must be exactly "THH:MM:SS". Fractional seconds or offsets other than a
    // trailing Z make pos differ from the size, so the text is refused.
    if (pos < s.size() && s[pos] == 'T') {
        if (!digits(s, 11, 2, h) || s.size() < 20 || s[13] != ':' || !digits(s, 14, 2, mi) || s[16] != ':' ||
            !digits(s, 17, 2, sec))
            return std::nullopt;
        pos = 19;
    }
    if (pos < s.size() && s[pos] == 'Z') ++pos;
    if (pos != s.size()) return std::nullopt;
    // Seconds up to 60 are accepted, so a leap second reads as the next minute's first second.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60) return std::nullopt;
    int64_t days = daysFromCivil(y, unsigned(mo), unsigned(d));
    return Date{double(days * 86400 + h * 3600 + mi * 60 + sec)};
}
