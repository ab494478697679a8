// Version texts compared as versions: dot-separated components, each read as a
// whole number, compared left to right; a missing component counts as 0, so "2"
// equals "2.0" and "1.10" is later than "1.9". A component reads as its leading
// digits (none is 0: "2b" is 2, "b" is 0); numbers of any length compare exactly.
// The shell's version check and the page kit's version gates use it.
#pragma once

#include <string_view>

#include "Platform/Foundation/FoundationTypes.h"

namespace QDVersion {

// Ascending when a is the earlier version, descending when it is the later one.
NSComparisonResult compare(std::string_view a, std::string_view b);
// YES when candidate is a later version than current.
inline bool isLater(std::string_view candidate, std::string_view current) {
    return compare(candidate, current) == NSOrderedDescending;
}

}  // namespace QDVersion
