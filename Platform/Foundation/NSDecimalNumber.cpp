/*
 * Stores a sign, a string of significant digits and a power-of-ten exponent, normalized when
 * parsed so that zero has no digits and digits_ neither starts nor ends with '0'. The other
 * methods rely on that form. stringValue places the point from the exponent, and compare ranks by
 * the position of the leading digit. The numeric conversions go through text, leaving rounding to
 * from_chars and strtod.
 */
#include "Platform/Foundation/NSDecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

QD_REGISTER_CLASS(NSDecimalNumber, b) {
    b.readonlyProperty("stringValue", &NSDecimalNumber::stringValue);
}

std::shared_ptr<NSDecimalNumber> NSDecimalNumber::notANumber() {
    auto d = std::make_shared<NSDecimalNumber>();
    d->nan_ = true;
    return d;
}

std::shared_ptr<NSDecimalNumber> NSDecimalNumber::decimalNumberWithString(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string digits;
    int64_t exponent = 0;
    size_t seen = 0;
    bool tooLong = false;
    // Zeros before the first significant digit are dropped but, in the fraction, still lower the
    // exponent. So '0.050' ends with digits '50' and exponent -3, which is trimmed below to '5'
    // and -2.
    auto take = [&](char c, bool fraction) {
        ++seen;
        if (digits.empty() && c == '0') {  // leading zeros carry no digits
            if (fraction) --exponent;
            return;
        }
        // Counts digits from the first significant one, zeros included, so more than kMaxDigits of
        // them makes the whole number NaN.
        if (digits.size() >= kMaxDigits) {
            tooLong = true;
            return;
        }
        digits += c;
        if (fraction) --exponent;
    };
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') take(s[i++], false);
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') take(s[i++], true);
    }
    // Text with no digit at all, such as '.', '-' or 'abc', is NaN. Any text after the number is
    // ignored.
    if (seen == 0 || tooLong) return notANumber();
    // An 'e' with no digit after it is left unread, so '12e' reads as 12.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            int64_t e = 0;
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
                // Once e passes four times the limit it stops growing, so a long run of exponent
                // digits cannot overflow.
                if (e <= kMaxExponent * 4) e = e * 10 + (s[j] - '0');
                ++j;
            }
            exponent += expNegative ? -e : e;
        }
    }
    auto d = std::make_shared<NSDecimalNumber>();
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    // Zero keeps negative_ false, so '-0' reads as plain zero.
    if (digits.empty()) return d;  // zero, whatever its sign or exponent
    // exponent + size is the power of ten just above the leading digit. For '1e1024' that is 1 +
    // 1024 = 1025, beyond the limit, so the result is NaN. '1e-1025' fails the lower bound.
    if (exponent + int64_t(digits.size()) > kMaxExponent || exponent < -kMaxExponent) return notANumber();
    d->negative_ = negative;
    d->digits_ = std::move(digits);
    d->exponent_ = exponent;
    return d;
}

std::shared_ptr<NSDecimalNumber> NSDecimalNumber::decimalNumberWithValue(const Value& v) {
    if (auto d = v.objectAs<NSDecimalNumber>()) {
        auto copy = std::make_shared<NSDecimalNumber>();
        copy->negative_ = d->negative_;
        copy->nan_ = d->nan_;
        copy->digits_ = d->digits_;
        copy->exponent_ = d->exponent_;
        return copy;
    }
    if (v.kind() == Value::Kind::Double) {
        double x = v.doubleValue();
        if (!std::isfinite(x)) return notANumber();
        char buf[64];
        // to_chars may write exponent form such as '1e+300', which the parser reads back as digit
        // '1' with exponent 300.
        auto res = std::to_chars(buf, buf + sizeof buf, x);  // shortest text that reads back the same
        return decimalNumberWithString(std::string_view(buf, size_t(res.ptr - buf)));
    }
    if (v.isNumber() || v.isString()) return decimalNumberWithString(v.isString() ? v.stringValue() : v.description());
    return notANumber();
}

std::string NSDecimalNumber::stringValue() const {
    if (nan_) return "NaN";
    if (digits_.empty()) return "0";
    std::string out = negative_ ? "-" : "";
    int64_t n = int64_t(digits_.size());
    // With digits '123', exponent 2 gives '12300', -1 gives '12.3' and -5 gives '0.00123'.
    if (exponent_ >= 0) {
        out += digits_;
        out.append(size_t(exponent_), '0');
    } else if (-exponent_ < n) {
        out += digits_.substr(0, size_t(n + exponent_));
        out += '.';
        out += digits_.substr(size_t(n + exponent_));
    } else {
        out += "0.";
        out.append(size_t(-exponent_ - n), '0');
        out += digits_;
    }
    return out;
}

Value NSDecimalNumber::numericValue() const {
    if (nan_) return Value(std::numeric_limits<double>::quiet_NaN());
    if (digits_.empty()) return Value(int64_t(0));
    // Only integers of at most 20 digits can fit uint64. from_chars reports larger values as out
    // of range, and they fall through to double. Positive values above int64's maximum become
    // unsigned, and negative values reach -2^63 through unsigned negation.
    if (exponent_ >= 0 && int64_t(digits_.size()) + exponent_ <= 20) {
        std::string text = digits_ + std::string(size_t(exponent_), '0');
        uint64_t magnitude = 0;
        auto res = std::from_chars(text.data(), text.data() + text.size(), magnitude);
        if (res.ec == std::errc() && res.ptr == text.data() + text.size()) {
            if (!negative_ && magnitude <= uint64_t(std::numeric_limits<int64_t>::max())) return Value(int64_t(magnitude));
            if (!negative_) return Value(magnitude);
            if (magnitude <= uint64_t(std::numeric_limits<int64_t>::max()) + 1) return Value(int64_t(0 - magnitude));
        }
    }
    return Value(doubleValue());
}

double NSDecimalNumber::doubleValue() const {
    if (nan_) return std::numeric_limits<double>::quiet_NaN();
    if (digits_.empty()) return 0;
    // Building the text and reading it with strtod leaves all rounding to strtod, with no repeated
    // scaling by ten.
    std::string text = (negative_ ? "-" : "") + digits_ + "e" + std::to_string(exponent_);
    return std::strtod(text.c_str(), nullptr);
}

NSComparisonResult NSDecimalNumber::compare(const NSDecimalNumber& other) const {
    if (nan_ || other.nan_) {
        if (nan_ && other.nan_) return NSOrderedSame;
        return nan_ ? NSOrderedAscending : NSOrderedDescending;
    }
    auto signOf = [](const NSDecimalNumber& d) { return d.digits_.empty() ? 0 : d.negative_ ? -1 : 1; };
    int a = signOf(*this), b = signOf(other);
    if (a != b) return a < b ? NSOrderedAscending : NSOrderedDescending;
    if (a == 0) return NSOrderedSame;
    // Same sign: compare magnitudes by the position of the leading digit, then digit by digit.
    int magnitude = 0;
    // Since digits_ has no leading zeros, a higher top position means a larger magnitude: 123 has
    // top 3 and 0.05 has top -1. Equal tops are compared digit by digit, with missing digits read
    // as '0', so 1.2 ranks below 1.23.
    int64_t topA = int64_t(digits_.size()) + exponent_, topB = int64_t(other.digits_.size()) + other.exponent_;
    if (topA != topB) {
        magnitude = topA < topB ? -1 : 1;
    } else {
        size_t n = std::max(digits_.size(), other.digits_.size());
        for (size_t k = 0; k < n && magnitude == 0; ++k) {
            char x = k < digits_.size() ? digits_[k] : '0';
            char y = k < other.digits_.size() ? other.digits_[k] : '0';
            if (x != y) magnitude = x < y ? -1 : 1;
        }
    }
    // For negative numbers the larger magnitude is the smaller number.
    int result = a > 0 ? magnitude : -magnitude;
    return result < 0 ? NSOrderedAscending : result > 0 ? NSOrderedDescending : NSOrderedSame;
}

bool NSDecimalNumber::isEqual(const std::shared_ptr<NSObject>& other) const {
    auto d = std::dynamic_pointer_cast<NSDecimalNumber>(other);
    return d && compare(*d) == NSOrderedSame;
}
