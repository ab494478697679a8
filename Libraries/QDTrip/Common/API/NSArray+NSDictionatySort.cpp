/*
 * Sorts a copy of an array of dictionaries by the value under one key, using a stable sort so
 * equal values keep their order. Both public functions go through sortedBy and differ only in the
 * comparison they pass. One compares by kind and then by value; the other compares by a numeric
 * amount read from numbers or plain decimal texts.
 */
#include "Libraries/QDTrip/Common/API/NSArray+NSDictionatySort.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "Platform/Foundation/NSString.h"

namespace NSDictionatySort {

namespace {

int rank(const Value& v) { return v.isString() ? 2 : v.isNumber() ? 1 : 0; }

// Negative, zero or positive as a sorts before, with or after b.
int compareValues(const Value& a, const Value& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra - rb;
    if (ra == 2) return NSString::compare(a.stringValue(), b.stringValue());
    if (ra == 1) {
        // Signed integers compare as int64 so large ids keep their exact order; unsigned or
        // fractional values go through double.
        if (a.isIntegral() && b.isIntegral() && a.kind() != Value::Kind::UInt && b.kind() != Value::Kind::UInt) {
            const int64_t x = a.longLongValue(), y = b.longLongValue();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const double x = a.doubleValue(), y = b.doubleValue();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return 0;
}

// A number's value, or that of a text written as a finite decimal number (nothing else around it).
std::optional<double> amountOf(const Value& v) {
    if (v.isNumber()) return v.doubleValue();
    if (!v.isString()) return std::nullopt;
    const std::string text = v.stringValue();
    // Only digits, dots and signs pass this check, which rules out blanks, exponents, "inf" and
    // "nan". strtod must then consume the whole text, so "1.2.3" or a lone "-" is not an amount.
    if (text.empty() || text.find_first_not_of("0123456789.-+") != std::string::npos) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

int compareAmounts(const Value& a, const Value& b) {
    const auto x = amountOf(a), y = amountOf(b);
    // An element without an amount sorts before one with an amount: a missing a against a present
    // b gives 0 - 1 = -1.
    if (!x || !y) return int(x.has_value()) - int(y.has_value());
    return *x < *y ? -1 : *x > *y ? 1 : 0;
}

Value sortedBy(const Value& array, std::string_view key, bool isDesc, int (*compare)(const Value&, const Value&)) {
    if (!array.isArray()) return Value::array();
    Array items = *array.arrayPtr();
    std::stable_sort(items.begin(), items.end(), [&](const Value& a, const Value& b) {
        const int order = compare(a[key], b[key]);
        return isDesc ? order > 0 : order < 0;
    });
    return Value(std::move(items));
}

}  // namespace

Value sortDictionaryArrayBy(const Value& array, std::string_view key, bool isDesc) {
    return sortedBy(array, key, isDesc, compareValues);
}

Value sortDictionaryArrayByAmount(const Value& array, std::string_view key, bool isDesc) {
    return sortedBy(array, key, isDesc, compareAmounts);
}

}  // namespace NSDictionatySort
