// Finds web links and phone numbers in a text, as the text views and labels that
// turn them into touchable links need.
//
// Links: addresses with an http, https or ftp scheme, addresses beginning with
// "www." (reported with "http://") and e-mail addresses (reported as "mailto:").
// An address ends at white space, at the first character that cannot stand in a
// URL (so Chinese text around it stays out) and without its trailing punctuation
// or an unmatched closing bracket. Phone numbers: 7 to 15 digits, optionally with a
// leading "+", an area code in brackets, and single blanks or dashes between
// groups; a calendar date (2013-01-01) is none, nor are digits inside a link.
// Results come in text order with UTF-16 ranges.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "Platform/Foundation/NSRegularExpression.h"

class NSDataDetector : public NSObject {
    QD_CLASS(NSDataDetector, NSObject)
public:
    // Types other than NSTextCheckingTypeLink and NSTextCheckingTypePhoneNumber are
    // ignored; a mask with neither cannot make a detector.
    static Result<std::shared_ptr<NSDataDetector>> dataDetectorWithTypes(uint64_t checkingTypes);

    uint64_t checkingTypes() const { return types_; }
    std::vector<NSTextCheckingResult> matchesInString(std::string_view text) const;

private:
    uint64_t types_ = 0;
};
