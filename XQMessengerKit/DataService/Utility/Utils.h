// Class-level helpers of the messaging module: the client id, device ids,
// reachability, digests as text, date and relative-time texts, URL escaping,
// UUIDs, UTF-8 conversions for the messaging records, pinyin readings and the
// contact search field.
//
// Digest text: a digest is passed around in the platform's textual form of a
// byte buffer — lower-case hex, four bytes (eight digits) to a group, groups
// separated by one blank, the whole in angle brackets:
// "<d41d8cd9 8f00b204 e9800998 ecf8427e>". Callers store and send it exactly
// as it is; only calcUDIDString() strips it to bare hex.
//
// Every "now" is read from the run loop's clock (Clock::current()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/Value.h"

class Utils {
public:
    Utils() = delete;

    // Hash kinds of generateHashCodeWithData / generateHashCodeWithDataDataLength.
    static constexpr int kHashSHA1 = 0;
    static constexpr int kHashMD5 = 1;

    // Reachability flags as the platform reports them.
    static constexpr uint32_t kSCNetworkReachabilityFlagsReachable = 1u << 1;
    static constexpr uint32_t kSCNetworkReachabilityFlagsIsWWAN = 1u << 18;

    // The client (channel) id sent to the messaging services: "keys.messagingClientId"
    // of the configuration, kDefaultTTIDString when it is not set.
    static constexpr const char* kTTIDKeyPath = "keys.messagingClientId";
    static constexpr const char* kDefaultTTIDString = "518917@jxe_omal_huwciu_0.0.8";
    static std::string getTTIDString();

    // The hardware address of the primary interface ("en0") as 12 upper-case hex
    // digits without separators; nothing when it cannot be read.
    static std::optional<std::string> getMacAddressString();
    // MD5 of getMacAddressString()'s ASCII bytes as 32 lower-case hex digits.
    static std::optional<std::string> calcUDIDString();
    static std::optional<std::string> getIMEI() { return std::nullopt; }
    static std::optional<std::string> getSerialNumber() { return std::nullopt; }
    // The character sets A-Z and a-z, as the texts listing them.
    static std::string_view englishUppercaseLettersSet() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; }
    static std::string_view englishLowercaseLettersSet() { return "abcdefghijklmnopqrstuvwxyz"; }

    // Reachability of the general internet connection: stores the flags in *flags
    // (when given) and answers whether the reachable flag is set.
    static bool isNetworkAvailableFlags(uint32_t* flags);
    static bool isNetworkAvailable() { return isNetworkAvailableFlags(nullptr); }

    // Kind 1: MD5 (16 bytes), kind 0: SHA-1 (20 bytes) of data into *out; NO for
    // any other kind or a null out.
    static bool generateHashCodeWithData(int kind, Bytes* out, const Bytes& data);
    // The digest of length bytes as digest text; nothing for an unknown kind.
    static std::optional<std::string> generateHashCodeWithDataDataLength(int kind, const void* bytes, size_t length);
    static std::optional<std::string> generateHashCodeWithDataDataLength(int kind, std::string_view bytes) {
        return generateHashCodeWithDataDataLength(kind, bytes.data(), bytes.size());
    }
    // The platform's textual form of a byte buffer (see above).
    static std::string digestText(const uint8_t* bytes, size_t length);

    // Called after failed store operations; they do nothing.
    static void coreDataDebugError() {}
    static void debugErroInfo(std::string_view) {}

    // Relative time of a date seen from a reference date: "1分钟内", "%d分钟前",
    // the clock time "HH:mm", or "M月d日" for another day.
    static std::string getTimeIntervalDescOffset(Date date, Date reference);

    // The UTF-8 bytes of a string value; of the empty string for anything else.
    static std::string specialUTF8String(const Value& object);
    // A string decoded as UTF-8; nothing for a null pointer or bytes that are not UTF-8.
    static std::optional<std::string> stableStringWithUTF8String(const char* cString);
    // Exactly length bytes decoded as UTF-8; nothing when they are not valid UTF-8
    // (a range that ends inside a sequence included).
    static std::optional<std::string> stableStringWithUTF8StringWithLength(const void* bytes, size_t length);

    // The platform's percent escaping in UTF-8.
    static std::string encodeURL(std::string_view s);
    // The platform's percent escaping in the encoding, then ; / ? : @ & = + $ , ! ' ( ) *
    // escaped as well. An encoding that cannot carry the text gives the empty string.
    static std::string urlEncodeStringEncoding(std::string_view s, NSStringEncoding encoding);

    // "yyyy<sep>MM<sep>dd" (or "MM<sep>dd" without the year) in the current locale
    // and default time zone; "-" when no separator is given.
    static std::string getStringWithDateSeperatorIncludeYear(Date date, const std::optional<std::string>& separator,
                                                             bool includeYear);
    static std::string getStringWithDateSeperator(Date date, const std::optional<std::string>& separator) {
        return getStringWithDateSeperatorIncludeYear(date, separator, true);
    }
    static std::optional<Date> getDateWithStringFormate(std::string_view text, const std::string& format);
    static std::string getStringWithDataFormat(Date date, const std::string& format);
    // Now (or the date) moved by whole days of 86400 s.
    static Date theDateRelativeTodayWithInterval(int days);
    static Date theDateRelativeGivenDayWithIntervalDate(int days, Date date);
    // "星期日" ... "星期六": the date's weekday in the default time zone.
    static std::optional<std::string> getWeekdayWithDate(Date date);

    // A new UUID: upper-case hex, 8-4-4-4-12.
    static std::string createUUID();
    // Now in whole seconds since 1970.
    static uint32_t getSecondsSince1970();

    // Readings of a character: the tone-less pinyin syllables of a unified ideograph
    // U+4E00...U+9FA5 (most common first); any other character, or one without a
    // reading, gives only itself.
    static std::vector<std::string> findPinyin(char16_t character);
    static std::vector<std::string> findPinyin(char32_t character);
    // The index letter of a name: the first reading's first letter in upper case;
    // "^" for an ideograph without a reading; else the first character itself.
    // Nothing for an empty name.
    static std::optional<std::string> getPinyinCapChar(std::string_view name);
    // The search lines of a name: one "spelling\tinitials\n" per combination of
    // readings. The number of combinations is capped at kMaxSearchCombinations:
    // past it, further characters contribute only their first reading.
    static constexpr size_t kMaxSearchCombinations = 128;
    static std::string getPinyinLookforString(std::string_view name);
    // The search field of a name given an existing field: the name's search lines
    // when the field is empty, the field unchanged when it already holds lines,
    // else "field\nlines".
    static std::string genNewSearchFieldMIF(const std::optional<std::string>& existing, std::string_view name);

    static bool isiPhone();
};
