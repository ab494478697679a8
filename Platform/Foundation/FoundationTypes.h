// Small value types shared by the Foundation helpers: ranges in UTF-16 units,
// comparison results and text encodings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

// A range of UTF-16 units (or of elements), as texts count characters.
struct NSRange {
    size_t location = 0;
    size_t length = 0;
    size_t end() const { return location + length; }
    bool operator==(const NSRange&) const = default;
};

inline constexpr size_t NSNotFound = std::numeric_limits<size_t>::max();
inline NSRange NSMakeRange(size_t location, size_t length) { return NSRange{location, length}; }

enum NSComparisonResult : int { NSOrderedAscending = -1, NSOrderedSame = 0, NSOrderedDescending = 1 };

// Text encodings the platform converts between. The numbers are the ones the
// system stores and passes around as encoding values.
enum NSStringEncoding : uint32_t {
    NSUTF8StringEncoding = 4,
    NSGB18030StringEncoding = 0x80000632,
};

// Options of the comparing and searching helpers (they combine as bits).
enum NSStringCompareOptions : uint32_t {
    NSCaseInsensitiveSearch = 1,
    NSLiteralSearch = 2,
    NSBackwardsSearch = 4,
    NSAnchoredSearch = 8,
    NSNumericSearch = 64,
    NSDiacriticInsensitiveSearch = 128,
    NSWidthInsensitiveSearch = 256,
    NSForcedOrderingSearch = 512,
};
