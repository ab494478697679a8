/*
 * Static helpers in groups: device and client identifiers, hash digests and their text form, UTF-8
 * checks and URL escaping, date text and arithmetic, and pinyin lookup for names. Pinyin functions
 * split text into code points through UTF-16. They look each ideograph up in PinyinTable and build
 * search lines from every combination of readings. Date formatting makes a new NSDateFormatter for
 * each call.
 */
#include "XQMessengerKit/DataService/Utility/Utils.h"

#include <cmath>
#include <cstdio>

#include "Platform/Device/DeviceFacts.h"
#include "Platform/Device/Reachability.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSUUID.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"
#include "XQMessengerKit/DataService/Utility/PinyinTable.h"

namespace {

// Code points above U+FFFF become a surrogate pair before conversion. U+1F600 gives 0xD83D and
// 0xDE00. Values past U+10FFFF become U+FFFD.
std::string utf8Of(char32_t c) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
        char16_t pair[2] = {char16_t(0xD800 + ((c - 0x10000) >> 10)), char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
        return NSString::fromUTF16(std::u16string_view(pair, 2));
    }
    char16_t unit = c < 0x10000 ? char16_t(c) : char16_t(0xFFFD);
    return NSString::fromUTF16(std::u16string_view(&unit, 1));
}

// The characters of a text as code points (invalid bytes read as U+FFFD).
std::vector<char32_t> codePoints(std::string_view s) {
    std::u16string units = NSString::toUTF16(s);
    std::vector<char32_t> out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        // A high surrogate joins only a following low surrogate. An unpaired surrogate is kept as
        // its own code point.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

std::string firstCharacter(std::string_view s) {
    auto points = codePoints(s);
    return points.empty() ? std::string() : utf8Of(points.front());
}

// Only the table's range is checked here. Whether a code point inside it has a reading is decided
// in findPinyin.
bool isIdeographInTable(char32_t c) { return c >= PinyinTable::kFirst && c <= PinyinTable::kLast; }

std::shared_ptr<NSDateFormatter> formatterWithFormat(const std::string& format) {
    auto formatter = std::make_shared<NSDateFormatter>();
    formatter->setDateFormat(format);
    return formatter;
}

Date now() { return Date{Clock::currentTimeIntervalSince1970()}; }

}  // namespace

// ---------------------------------------------------------------- device and client ids

std::string Utils::getTTIDString() { return Configuration::stringForKeyPath(kTTIDKeyPath, kDefaultTTIDString); }

// Formats each byte of the en0 address as two upper-case hex digits with no separators, so six
// bytes give twelve characters.
std::optional<std::string> Utils::getMacAddressString() {
    auto address = DeviceFacts::hardwareAddress("en0");
    if (!address) {
        std::fprintf(stderr, "%s\n",
                     address.error()->code() == DeviceFacts::kNoSuchInterface ? "Error: if_nametoindex error/n"
                                                                              : "Error: sysctl, take 1/n");
        return std::nullopt;
    }
    std::string text;
    for (uint8_t b : *address) text += NSString::stringWithFormat("%02X", int(b));
    return text;
}

std::optional<std::string> Utils::calcUDIDString() {
    auto mac = getMacAddressString();
    if (!mac) return std::nullopt;
    auto digest = generateHashCodeWithDataDataLength(kHashMD5, *mac);
    // Strips the enclosing angle brackets from digestText's output, and the replace below drops
    // its spaces. For MD5 that leaves 32 lower-case hex digits.
    std::string inner = digest->substr(1, digest->size() - 2);
    return NSString::stringByReplacingOccurrencesOfString(inner, " ", "");
}

// Derives the flag bits from the reachability status of the zero address. flags may be null, and
// the result is the reachable bit alone.
bool Utils::isNetworkAvailableFlags(uint32_t* flags) {
    NetworkStatus status = Reachability::reachabilityWithAddress("0.0.0.0")->currentReachabilityStatus();
    uint32_t value = 0;
    if (status != NotReachable) value |= kSCNetworkReachabilityFlagsReachable;
    if (status == ReachableViaWWAN) value |= kSCNetworkReachabilityFlagsIsWWAN;
    if (flags) *flags = value;
    return (value & kSCNetworkReachabilityFlagsReachable) != 0;
}

bool Utils::isiPhone() { return NSString::hasPrefix(DeviceFacts::model(), "iPho"); }

// ---------------------------------------------------------------- digests

bool Utils::generateHashCodeWithData(int kind, Bytes* out, const Bytes& data) {
    // A null output or an unknown kind returns false and leaves *out unchanged.
    if (!out) return false;
    switch (kind) {
        case kHashMD5: *out = Digest::md5(data); return true;
        case kHashSHA1: *out = Digest::sha1(data); return true;
        default: return false;
    }
}

std::optional<std::string> Utils::generateHashCodeWithDataDataLength(int kind, const void* bytes, size_t length) {
    if (kind != kHashMD5 && kind != kHashSHA1) return std::nullopt;
    static const uint8_t kEmpty = 0;
    // A null pointer is read as empty whatever length says. kEmpty gives the span a non-null
    // pointer.
    std::span<const uint8_t> data(bytes ? static_cast<const uint8_t*>(bytes) : &kEmpty, bytes ? length : 0);
    Bytes digest = kind == kHashMD5 ? Digest::md5(data) : Digest::sha1(data);
    return digestText(digest.data(), digest.size());
}

// Inserts a space before every fourth byte. A 16-byte MD5 gives "<" plus four groups of eight hex
// digits and ">", which is 37 characters.
std::string Utils::digestText(const uint8_t* bytes, size_t length) {
    static const char kHex[] = "0123456789abcdef";
    std::string text = "<";
    for (size_t i = 0; i < length; ++i) {
        if (i > 0 && i % 4 == 0) text += ' ';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
    }
    text += '>';
    return text;
}

// ---------------------------------------------------------------- texts

std::string Utils::specialUTF8String(const Value& object) {
    // Any non-string value, nil included, gives an empty string.
    const std::string* s = object.stringPtr();
    return s ? *s : std::string();
}

std::optional<std::string> Utils::stableStringWithUTF8String(const char* cString) {
    if (!cString) return std::nullopt;
    std::string_view s(cString);
    if (!NSString::isValidUTF8(s)) return std::nullopt;
    return std::string(s);
}

// Zero length returns an empty string before the null check, so (nullptr, 0) succeeds.
std::optional<std::string> Utils::stableStringWithUTF8StringWithLength(const void* bytes, size_t length) {
    if (length == 0) return std::string();
    if (!bytes) return std::nullopt;
    std::string_view s(static_cast<const char*>(bytes), length);
    if (!NSString::isValidUTF8(s)) return std::nullopt;
    return std::string(s);
}

std::string Utils::encodeURL(std::string_view s) {
    return NSString::stringByAddingPercentEscapesUsingEncoding(s, NSUTF8StringEncoding);
}

std::string Utils::urlEncodeStringEncoding(std::string_view s, NSStringEncoding encoding) {
    static const std::pair<const char*, const char*> kReplacements[] = {
        {";", "%3B"}, {"/", "%2F"}, {"?", "%3F"}, {":", "%3A"}, {"@", "%40"}, {"&", "%26"},
        {"=", "%3D"}, {"+", "%2B"}, {"$", "%24"}, {",", "%2C"}, {"!", "%21"}, {"'", "%27"},
        {"(", "%28"}, {")", "%29"}, {"*", "%2A"},
    };
    std::string escaped = NSString::stringByAddingPercentEscapesUsingEncoding(s, encoding);
    // Applied after percent escaping. No replacement produces any character in the table, so their
    // order does not change the result.
    for (const auto& [from, to] : kReplacements) {
        escaped = NSString::stringByReplacingOccurrencesOfString(escaped, from, to);
    }
    return escaped;
}

// ---------------------------------------------------------------- dates

std::string Utils::getTimeIntervalDescOffset(Date date, Date reference) {
    NSCalendar calendar;
    NSDateComponents d = calendar.components(date);
    NSDateComponents r = calendar.components(reference);
    // A different calendar day shows month and day only.
    if (d.year != r.year || d.month != r.month || d.day != r.day) {
        return NSString::stringWithFormat("%d月%d日", d.month, d.day);
    }
    double x = reference.timeIntervalSince1970 - date.timeIntervalSince1970;
    double s = std::fabs(std::trunc(x));
    // x is reference minus date in seconds, truncated. A past date under 180 s or a future one
    // under 3600 s gets relative text: under 60 s the fixed text, else s/60 minutes. x = 150 gives
    // 2 minutes, and x = -600 gives 10. x = 600 falls through to hour:minute.
    if (s <= 3599 && (x <= 0 || s < 180)) {
        if (s < 60) return "1分钟内";
        return NSString::stringWithFormat("%d分钟前", int(s) / 60);
    }
    return NSString::stringWithFormat("%.2d:%.2d", d.hour, d.minute);
}

std::string Utils::getStringWithDateSeperatorIncludeYear(Date date, const std::optional<std::string>& separator,
                                                         bool includeYear) {
    std::string sep = separator.value_or("-");
    // The default separator gives "yyyy-MM-dd", or "MM-dd" without the year.
    std::string pattern = NSString::stringWithFormat(includeYear ? "yyyy%@MM%@dd" : "MM%@dd", sep, sep);
    return formatterWithFormat(pattern)->stringFromDate(date);
}

std::optional<Date> Utils::getDateWithStringFormate(std::string_view text, const std::string& format) {
    return formatterWithFormat(format)->dateFromString(text);
}

std::string Utils::getStringWithDataFormat(Date date, const std::string& format) {
    return formatterWithFormat(format)->stringFromDate(date);
}

Date Utils::theDateRelativeTodayWithInterval(int days) { return theDateRelativeGivenDayWithIntervalDate(days, now()); }

Date Utils::theDateRelativeGivenDayWithIntervalDate(int days, Date date) {
    // Adds days × 86,400 seconds, so -1 means exactly 86,400 seconds earlier, not the same time on
    // the previous calendar day.
    return Date{date.timeIntervalSince1970 + double(days) * 86400};
}

std::optional<std::string> Utils::getWeekdayWithDate(Date date) {
    static const char* const kNames[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    // The calendar's weekday (1 = Sunday) rather than the locale's local weekday
    // number, which counts from Monday in zh_CN and would name the wrong day.
    int weekday = NSCalendar().components(date).weekday;
    // Out-of-range values give nullopt instead of indexing past the seven names.
    if (weekday < 1 || weekday > 7) return std::nullopt;
    return std::string(kNames[weekday - 1]);
}

std::string Utils::createUUID() { return NSUUID().UUIDString(); }

uint32_t Utils::getSecondsSince1970() {
    double t = Clock::currentTimeIntervalSince1970();
    // Zero, negative and NaN times give 0, and the fraction is dropped. Values beyond 32 bits keep
    // only their low 32 bits.
    return t <= 0 ? 0 : static_cast<uint32_t>(static_cast<uint64_t>(t));
}

// ---------------------------------------------------------------- pinyin

std::vector<std::string> Utils::findPinyin(char16_t character) { return findPinyin(char32_t(character)); }

std::vector<std::string> Utils::findPinyin(char32_t character) {
    if (isIdeographInTable(character)) {
        unsigned code = PinyinTable::codeOf(character);
        // Codes below kSyllableCount name one reading directly. Codes in the polyphone range name
        // a record of up to three readings.
        if (code < PinyinTable::kSyllableCount) return {PinyinTable::kSyllables[code]};
        if (code >= PinyinTable::kPolyphoneBase && code - PinyinTable::kPolyphoneBase < PinyinTable::kPolyphoneCount) {
            const auto& record = PinyinTable::kPolyphones[code - PinyinTable::kPolyphoneBase];
            std::vector<std::string> readings;
            for (int i = 0; i < record.count && i < 3; ++i) readings.emplace_back(PinyinTable::kSyllables[record.syllables[i]]);
            return readings;
        }
    }
    // Characters outside the table, or with a code in neither range, stand for themselves in
    // UTF-8.
    return {utf8Of(character)};
}

std::optional<std::string> Utils::getPinyinCapChar(std::string_view name) {
    auto points = codePoints(name);
    if (points.empty()) return std::nullopt;
    std::string letter = firstCharacter(findPinyin(points.front()).front());
    // A first reading that starts with a-z gives its upper-case letter. An ideograph whose code
    // falls in neither range gives "^". Anything else, such as "3" or "A", is returned as its own
    // first character.
    if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z') return std::string(1, char(letter[0] - 'a' + 'A'));
    if (isIdeographInTable(points.front())) return std::string("^");
    return letter;
}

std::string Utils::getPinyinLookforString(std::string_view name) {
    std::vector<std::pair<std::string, std::string>> combinations{{"", ""}};
    for (char32_t c : codePoints(name)) {
        std::vector<std::string> readings = findPinyin(c);
        // Once the product would exceed kMaxSearchCombinations, only the first reading of this
        // character is used.
        if (combinations.size() * readings.size() > kMaxSearchCombinations) readings.resize(1);
        std::vector<std::pair<std::string, std::string>> next;
        next.reserve(combinations.size() * readings.size());
        for (const auto& reading : readings) {
            std::string initial = firstCharacter(reading);
            // Each line pairs the full spelling with the string of initials. Two characters with 2
            // and 3 readings give 6 lines.
            for (const auto& [spelling, initials] : combinations) next.emplace_back(spelling + reading, initials + initial);
        }
        combinations = std::move(next);
    }
    std::string lines;
    for (const auto& [spelling, initials] : combinations) lines += spelling + "\t" + initials + "\n";
    // An empty name still gives one line, "\t\n", from the starting pair.
    return lines;
}

std::string Utils::genNewSearchFieldMIF(const std::optional<std::string>& existing, std::string_view name) {
    // A null or empty field is rebuilt from the name. A field that already has a newline is
    // returned as is. Otherwise the old text is kept on its own first line above the generated
    // lines.
    if (!existing || existing->empty()) return getPinyinLookforString(name);
    if (existing->find('\n') != std::string::npos) return *existing;
    return *existing + "\n" + getPinyinLookforString(name);
}
