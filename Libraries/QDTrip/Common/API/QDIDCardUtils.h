// Mainland resident ID numbers: 18 characters (GB 11643-1999, with a check character)
// or the older 15. Class methods only; safe on any thread.
//
// Failures are NSErrors of the domain "IdCardError" without further information:
//   100 not a province code   101 neither 15 nor 18 characters
//   102 the birth year holds a non-digit   103 no valid number (digits, date)
//   104 empty, or a wrong check character
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Runtime/NSError.h"

class QDIDCardUtils {
public:
    QDIDCardUtils() = delete;

    static constexpr const char* kErrorDomain = "IdCardError";
    enum ErrorCode : int {
        kErrorProvince = 100,
        kErrorLength = 101,
        kErrorYear = 102,
        kErrorPattern = 103,
        kErrorCheck = 104,
    };

    // YES for a valid number; NO with *error set (when given).
    static bool verifyError(std::string_view number, std::shared_ptr<NSError>* error = nullptr);
    // YES when every character of [start, start + length) is an ASCII digit (positions
    // in UTF-16 units; a range past the end is no number); else NO with error 102.
    static bool isNumberRangeError(std::string_view text, size_t start, size_t length,
                                   std::shared_ptr<NSError>* error = nullptr);
    static bool isLeapYear(int64_t year);
    // The check character ("0"-"9" or "X") of the first 17 digits; "" when the text
    // does not start with 17 ASCII digits.
    static std::string caculateCheckBit(std::string_view number);
    // The province of a two-digit code ("11" → "北京"), or "".
    static std::string provinceForCode(std::string_view code);
};
