// An exact decimal number of any size (ids of twelve and more digits, scores such as
// "4.8"), or "not a number". Value conversions read it through numericValue(), so
// intValue / longLongValue / doubleValue / boolValue and "%@" work on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/NSObject.h"

class NSDecimalNumber : public NSObject {
    QD_CLASS(NSDecimalNumber, NSObject)
public:
    // Longer numbers are not a number (keeps hostile input from growing without end).
    static constexpr size_t kMaxDigits = 1024;
    static constexpr int64_t kMaxExponent = 1024;

    // Zero.
    NSDecimalNumber() = default;
    // The leading decimal number of a text (blanks, sign, digits, fraction, exponent);
    // not a number when there is none.
    static std::shared_ptr<NSDecimalNumber> decimalNumberWithString(std::string_view text);
    // A number takes the value it holds (a double through its shortest decimal text),
    // a text is read as above, a decimal number is copied; anything else is not a number.
    static std::shared_ptr<NSDecimalNumber> decimalNumberWithValue(const Value& value);
    static std::shared_ptr<NSDecimalNumber> notANumber();

    bool isNaN() const { return nan_; }
    // Plain decimal text without exponent: "123456789012", "-0.05", "NaN".
    std::string stringValue() const;
    std::string description() const override { return stringValue(); }
    // An integer when the value is integral and fits 64 bits, else a double (NaN for not a number).
    Value numericValue() const override;
    double doubleValue() const;
    int64_t longLongValue() const { return numericValue().longLongValue(); }
    // Not a number sorts before every number and equals only another not-a-number.
    NSComparisonResult compare(const NSDecimalNumber& other) const;
    bool isEqual(const std::shared_ptr<NSObject>& other) const override;

private:
    bool negative_ = false;
    bool nan_ = false;
    std::string digits_;    // without leading or trailing zeros; empty for zero
    int64_t exponent_ = 0;  // value = digits_ * 10^exponent_
};

// Properties holding a decimal number take one from numbers and texts as well.
template <>
struct PropertyTraits<std::shared_ptr<NSDecimalNumber>, void> {
    static constexpr PropertyType type = PropertyType::Object;
    static Class elementClass() { return NSDecimalNumber::staticClass(); }
    static Value toValue(const std::shared_ptr<NSDecimalNumber>& v) { return Value(v); }
    static std::optional<std::shared_ptr<NSDecimalNumber>> fromValue(const Value& v) {
        if (v.isNil()) return std::shared_ptr<NSDecimalNumber>();
        if (auto d = v.objectAs<NSDecimalNumber>()) return d;
        if (!v.isNumber() && !v.isString()) return std::nullopt;
        auto d = NSDecimalNumber::decimalNumberWithValue(v);
        if (d->isNaN()) return std::nullopt;
        return d;
    }
};
