/*
 * Checks mainland resident ID numbers. verifyError rejects an empty number, then checks the first
 * two characters against the province table, then chooses by length between the 15- and
 * 18-character forms. For each form it confirms the year digits with isNumberRangeError, reads the
 * year, and matches the whole number against the leap-year or common-year pattern for that form.
 * The 18-character form then compares its last character, upper-cased, with caculateCheckBit.
 * Every failure goes through fail, which sets *error only when a pointer is given. The table and
 * the patterns are function-local statics, built on first use.
 */
#include "Libraries/QDTrip/Common/API/QDIDCardUtils.h"

#include <unordered_map>

#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSString.h"

namespace {

// Maps the two-digit code to a province name. Returning a reference to a static builds the map
// once. A code outside it, such as "10" or "99", makes provinceForCode return "".
const std::unordered_map<std::string, std::string>& provinces() {
    static const std::unordered_map<std::string, std::string> table = {
        {"11", "北京"}, {"12", "天津"}, {"13", "河北"}, {"14", "山西"}, {"15", "内蒙古"}, {"21", "辽宁"},
        {"22", "吉林"}, {"23", "黑龙江"}, {"31", "上海"}, {"32", "江苏"}, {"33", "浙江"}, {"34", "安徽"},
        {"35", "福建"}, {"36", "江西"}, {"37", "山东"}, {"41", "河南"}, {"42", "湖北"}, {"43", "湖南"},
        {"44", "广东"}, {"45", "广西"}, {"46", "海南"}, {"50", "重庆"}, {"51", "四川"}, {"52", "贵州"},
        {"53", "云南"}, {"54", "西藏"}, {"61", "陕西"}, {"62", "甘肃"}, {"63", "青海"}, {"64", "宁夏"},
        {"65", "新疆"}, {"71", "台湾"}, {"81", "香港"}, {"82", "澳门"}, {"91", "国外"}};
    return table;
}

// Month and day, with 29 days in February for a leap year and 28 otherwise.
constexpr const char* kLeapMonthDay =
    "((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|[1-2][0-9]|30)|02(0[1-9]|[1-2][0-9]))";
// Each constant is one outer group, so its inner alternation stays between the year part and the
// sequence part of the patterns built below.
constexpr const char* kCommonMonthDay =
    "((01|03|05|07|08|10|12)(0[1-9]|[1-2][0-9]|3[0-1])|(04|06|09|11)(0[1-9]|[1-2][0-9]|30)|02(0[1-9]|1[0-9]|2[0-8]))";

// Unwraps the compiled expression. Every pattern passed here is built from the fixed literals in
// this file.
std::shared_ptr<NSRegularExpression> compile(const std::string& pattern) {
    return *NSRegularExpression::regularExpressionWithPatternOptions(pattern);
}

// [long form, short form] × [common year, leap year].
const NSRegularExpression& pattern(bool longForm, bool leap) {
    // The index is [longForm][leap], so row 0 is the 15-character form (6 + 2 + 4 + 3 = 15) and
    // row 1 the 18-character form (6 + 19|20 with 2 digits + 4 + 3 + check = 18). Column 1 holds
    // the patterns that accept 29 February.
    static const std::shared_ptr<NSRegularExpression> patterns[2][2] = {
        {compile(std::string("^[1-9][0-9]{5}[0-9]{2}") + kCommonMonthDay + "[0-9]{3}$"),
         compile(std::string("^[1-9][0-9]{5}[0-9]{2}") + kLeapMonthDay + "[0-9]{3}$")},
        {compile(std::string("^[1-9][0-9]{5}(19|20)[0-9]{2}") + kCommonMonthDay + "[0-9]{3}[0-9Xx]$"),
         compile(std::string("^[1-9][0-9]{5}(19|20)[0-9]{2}") + kLeapMonthDay + "[0-9]{3}[0-9Xx]$")}};
    // The reference stays valid for the whole program, because the static array keeps each
    // expression alive.
    return *patterns[longForm][leap];
}

// Always returns false, so callers can write "return fail(...)". A null error pointer just skips
// the assignment.
bool fail(std::shared_ptr<NSError>* error, int code) {
    if (error) *error = NSError::errorWithDomainCodeUserInfo(QDIDCardUtils::kErrorDomain, code);
    return false;
}

// Accepts only '0' to '9', not other Unicode digits.
bool isASCIIDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::string QDIDCardUtils::provinceForCode(std::string_view code) {
    auto it = provinces().find(std::string(code));
    return it == provinces().end() ? std::string() : it->second;
}

// Applies the Gregorian rule: 2000 is leap (divisible by 400), 1900 is not (divisible by 100 but
// not 400), and 2024 is leap.
bool QDIDCardUtils::isLeapYear(int64_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

bool QDIDCardUtils::isNumberRangeError(std::string_view text, size_t start, size_t length,
                                       std::shared_ptr<NSError>* error) {
    // Converting to UTF-16 makes start and length count the same units that NSString::length
    // counts in verifyError.
    const std::u16string units = NSString::toUTF16(text);
    // Comparing length with size - start avoids overflow in start + length. Example: 15 units,
    // start 6, length 4 gives 6 ≤ 15 and 4 ≤ 9, so the range passes. An empty range at the end
    // returns true.
    if (start > units.size() || length > units.size() - start) return fail(error, kErrorYear);
    for (size_t i = start; i < start + length; ++i)
        if (!isASCIIDigit(units[i])) return fail(error, kErrorYear);
    return true;
}

// Multiplies the first 17 digits by their weights and uses the sum mod 11 to index
// kCheckCharacters. Example: seventeen '1's give a sum of 100, and 100 % 11 = 1, which yields "0".
std::string QDIDCardUtils::caculateCheckBit(std::string_view number) {
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr const char* kCheckCharacters = "10X98765432";
    // Only the first 17 bytes are read, so the full 18-character number can be passed as it is.
    if (number.size() < 17) return "";
    int sum = 0;
    for (size_t i = 0; i < 17; ++i) {
        // Any byte that is not an ASCII digit returns "", including the bytes of multi-byte
        // characters.
        if (!isASCIIDigit(char16_t(number[i]))) return "";
        sum += (number[i] - '0') * kWeights[i];
    }
    return std::string(1, kCheckCharacters[sum % 11]);
}

bool QDIDCardUtils::verifyError(std::string_view number, std::shared_ptr<NSError>* error) {
    // An empty number reports kErrorCheck, the same code as a wrong check character.
    if (number.empty()) return fail(error, kErrorCheck);
    // The province is checked before the length, so a number with an unknown code and a wrong
    // length reports 100.
    if (provinceForCode(NSString::substringToIndex(number, 2)).empty()) return fail(error, kErrorProvince);
    switch (NSString::length(number)) {
    case 18: {
        // This confirms the four year digits are ASCII digits before stoll reads them. Otherwise a
        // non-digit would stop or break the conversion.
        if (!isNumberRangeError(number, 6, 4, error)) return false;
        const int64_t year = std::stoll(NSString::substringWithRange(number, {6, 4}));
        // The year chooses the pattern: for 2000 the leap pattern accepts 0229, and for 1900 the
        // common pattern rejects it. The pattern also requires the century to be 19 or 20.
        if (!pattern(true, isLeapYear(year)).matchesWholeString(number)) return fail(error, kErrorPattern);
        // The pattern leaves only ASCII, so byte 17 is the 18th character.
        if (NSString::uppercaseString(number.substr(17, 1)) != caculateCheckBit(number)) return fail(error, kErrorCheck);
        return true;
    }
    case 15: {
        if (!isNumberRangeError(number, 6, 2, error)) return false;
        // The two-digit year is taken as 19yy, so "00" becomes 1900. That year is not leap, so a
        // 0229 birthday fails the pattern.
        const int64_t year = 1900 + std::stoll(NSString::substringWithRange(number, {6, 2}));
        if (!pattern(false, isLeapYear(year)).matchesWholeString(number)) return fail(error, kErrorPattern);
        // The short form has no check character, so a match is enough.
        return true;
    }
    default:
        return fail(error, kErrorLength);
    }
}
