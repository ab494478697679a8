/*
 * Implements the NSString text helpers over UTF-8 strings, with positions in UTF-16 units.
 * Everything rests on decodeUTF8, which reads one code point and advances a byte index, answering
 * U+FFFD and moving one byte on any invalid sequence. appendUTF8, toUnicode and toUTF8 convert
 * between UTF-8, code points and ICU strings. Index helpers walk the text from its start on every
 * call, so their cost grows with the position. Case-insensitive, backwards and anchored searches
 * work on code-point arrays, and locale comparison uses ICU collators cached per thread.
 */
#include "Platform/Foundation/NSString.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "Platform/Foundation/ICUText.h"
#include "Platform/Foundation/NSLocale.h"

using foundation_detail::appendUTF8;
using foundation_detail::decodeUTF8;

// ---------------------------------------------------------------- UTF-8 <-> UTF-16

namespace foundation_detail {

char32_t decodeUTF8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    size_t need = 0;
    char32_t cp = 0;
    // Only shortest forms up to U+10FFFF pass: lo and hi narrow the second byte to reject overlong
    // forms (E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and values past U+10FFFF (F4 90..BF).
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        cp = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        // A byte that cannot start a sequence, such as C0, C1, F5..FF or a stray continuation
        // byte, becomes one U+FFFD.
        ++i;
        return 0xFFFD;
    }
    for (size_t k = 1; k <= need; ++k) {
        // A sequence cut short by the end of the text, or by a bad continuation byte below,
        // consumes only its lead byte, and the rest are decoded afresh: E2 82 41 gives U+FFFD,
        // U+FFFD, "A".
        if (i + k >= s.size()) {
            ++i;
            return 0xFFFD;
        }
        unsigned char b = byte(i + k);
        unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E4 B8 AD gives 0x4 << 12 | 0x38 << 6 | 0x2D =
        // U+4E2D.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += need + 1;
    return cp;
}

void appendUTF8(std::string& out, char32_t c) {
    // Surrogates and values past U+10FFFF have no UTF-8 form and are written as U+FFFD (EF BF BD).
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        appendUTF8(out, 0xFFFD);
    }
}

icu::UnicodeString toUnicode(std::string_view s) {
    icu::UnicodeString out;
    // getBuffer with a capacity followed by releaseBuffer(0) reserves room without adding
    // characters. The byte count bounds the UTF-16 length, and the clamp keeps the int32_t
    // capacity from overflowing.
    out.getBuffer(int32_t(std::min<size_t>(s.size(), INT32_MAX / 2)) + 1);
    out.releaseBuffer(0);
    for (size_t i = 0; i < s.size();) out.append(UChar32(decodeUTF8(s, i)));
    return out;
}

std::string toUTF8(const icu::UnicodeString& s) {
    std::string out;
    out.reserve(size_t(s.length()));
    for (int32_t i = 0; i < s.length();) {
        // char32At gives an unpaired surrogate as itself; appendUTF8 turns it into U+FFFD, and
        // U16_LENGTH steps over one unit.
        UChar32 c = s.char32At(i);
        appendUTF8(out, char32_t(c));
        i += U16_LENGTH(c);
    }
    return out;
}

}  // namespace foundation_detail

namespace NSString {

namespace {

// Code points above U+FFFF take a surrogate pair in UTF-16; everything else, U+FFFD included, is
// one unit.
size_t unitsOf(char32_t c) { return c >= 0x10000 ? 2 : 1; }

// U_SPACE_SEPARATOR is the Zs category, which holds the space but not tab or line ends, so tab is
// added separately.
bool isWhitespace(char32_t c) { return c == '\t' || u_charType(UChar32(c)) == U_SPACE_SEPARATOR; }
bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Code points with their UTF-16 start indexes, optionally case-folded.
struct CodePoints {
    std::vector<char32_t> cps;
    std::vector<size_t> starts;  // UTF-16 index of each code point, plus the total at the end
};

CodePoints codePoints(std::string_view s, bool fold) {
    CodePoints out;
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t c = decodeUTF8(s, i);
        out.starts.push_back(units);
        units += unitsOf(c);
        // u_foldCase maps one code point to one, so folding keeps cps and starts aligned and found
        // ranges still point into the unfolded text.
        out.cps.push_back(fold ? char32_t(u_foldCase(UChar32(c), U_FOLD_CASE_DEFAULT)) : c);
    }
    out.starts.push_back(units);
    return out;
}

template <class Pred>
std::string trim(std::string_view s, Pred inSet) {
    // begin starts at s.size() as a not-found mark. After the scan, begin is the start of the
    // first character outside the set and end the byte after the last one, so a text made only of
    // set characters gives begin >= end and an empty result.
    size_t begin = s.size(), end = 0;
    for (size_t i = 0; i < s.size();) {
        size_t start = i;
        char32_t c = decodeUTF8(s, i);
        if (!inSet(c)) {
            if (begin == s.size()) begin = start;
            end = i;
        }
    }
    if (begin >= end) return {};
    return std::string(s.substr(begin, end - begin));
}

NSComparisonResult sign(int c) { return c < 0 ? NSOrderedAscending : c > 0 ? NSOrderedDescending : NSOrderedSame; }

}  // namespace

size_t length(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            ++units;
            continue;
        }
        units += unitsOf(decodeUTF8(s, i));
    }
    return units;
}

char16_t characterAtIndex(std::string_view s, size_t index) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t c = decodeUTF8(s, i);
        size_t w = unitsOf(c);
        // Example: for U+1F600 at units 4..5, v is 0xF600; index 4 gives 0xD800 + 0x3D = 0xD83D,
        // and index 5 gives 0xDC00 + 0x200 = 0xDE00.
        if (index < units + w) {
            if (w == 1) return char16_t(c);
            char32_t v = c - 0x10000;
            return index == units ? char16_t(0xD800 + (v >> 10)) : char16_t(0xDC00 + (v & 0x3FF));
        }
        units += w;
    }
    return 0;
}

size_t byteOffsetOfIndex(std::string_view s, size_t index) {
    size_t units = 0, i = 0;
    while (i < s.size() && units < index) {
        size_t start = i;
        size_t w = unitsOf(decodeUTF8(s, i));
        // An index on the low half of a pair returns the byte offset of that character, and
        // running out of text first returns s.size().
        if (units + w > index) return start;
        units += w;
    }
    return i;
}

size_t indexOfByteOffset(std::string_view s, size_t offset) {
    size_t units = 0;
    for (size_t i = 0; i < s.size() && i < offset;) {
        size_t w = unitsOf(decodeUTF8(s, i));
        // i now sits after the character; if that passes offset, the offset was inside it, so the
        // character is left uncounted and the index is its start.
        if (i > offset) break;
        units += w;
    }
    return units;
}

std::string substringFromIndex(std::string_view s, size_t index) { return std::string(s.substr(byteOffsetOfIndex(s, index))); }

std::string substringToIndex(std::string_view s, size_t index) { return std::string(s.substr(0, byteOffsetOfIndex(s, index))); }

std::string substringWithRange(std::string_view s, NSRange range) {
    size_t start = byteOffsetOfIndex(s, range.location);
    // location + length is capped at NSNotFound instead of wrapping, so {3, NSNotFound} reads as
    // everything from index 3.
    size_t endIndex = range.length > NSNotFound - range.location ? NSNotFound : range.location + range.length;
    size_t end = byteOffsetOfIndex(s, endIndex);
    if (end <= start) return {};
    return std::string(s.substr(start, end - start));
}

bool isValidUTF8(std::string_view s) {
    const char* bytes = s.data();
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        // ASCII needs no decoding: it goes by eight bytes, then by one.
        for (uint64_t word; i + 8 <= n; i += 8) {
            std::memcpy(&word, bytes + i, 8);
            if (word & 0x8080808080808080ull) break;
        }
        while (i < n && uint8_t(bytes[i]) < 0x80) ++i;
        if (i == n) break;
        size_t start = i;
        char32_t c = decodeUTF8(s, i);
        // decodeUTF8 also answers U+FFFD for a correctly encoded U+FFFD, so that result is an
        // error only when it did not come from exactly the bytes EF BF BD.
        if (c == 0xFFFD && (i - start != 3 || s.compare(start, 3, "\xEF\xBF\xBD") != 0)) return false;
    }
    return true;
}

std::string validUTF8(std::string_view s) {
    if (isValidUTF8(s)) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) appendUTF8(out, decodeUTF8(s, i));
    return out;
}

std::u16string toUTF16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c = decodeUTF8(s, i);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::string fromUTF16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Only a high surrogate directly followed by a low one is combined; any other surrogate
        // unit reaches appendUTF8 alone and becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        appendUTF8(out, c);
    }
    return out;
}

// ---------------------------------------------------------------- searching and editing

NSRange rangeOfString(std::string_view s, std::string_view needle, uint32_t options) {
    const NSRange notFound{NSNotFound, 0};
    if (needle.empty() || s.empty()) return notFound;
    const bool fold = options & NSCaseInsensitiveSearch;
    const bool backwards = options & NSBackwardsSearch;
    const bool anchored = options & NSAnchoredSearch;
    // With no options a byte search suffices: for valid UTF-8 a byte match starts and ends on
    // character boundaries, and only its position is converted to UTF-16 units.
    if (!fold && !backwards && !anchored) {
        size_t at = s.find(needle);
        if (at == std::string_view::npos) return notFound;
        size_t loc = indexOfByteOffset(s, at);
        return {loc, length(needle)};
    }
    CodePoints hay = codePoints(s, fold), pin = codePoints(needle, fold);
    size_t n = hay.cps.size(), m = pin.cps.size();
    // This check also keeps n - m below from wrapping around.
    if (m > n) return notFound;
    auto matchesAt = [&](size_t k) { return std::equal(pin.cps.begin(), pin.cps.end(), hay.cps.begin() + long(k)); };
    auto found = [&](size_t k) { return NSRange{hay.starts[k], hay.starts[k + m] - hay.starts[k]}; };
    if (anchored) {
        // An anchored search tests one position only: the start, or the end with
        // NSBackwardsSearch.
        size_t k = backwards ? n - m : 0;
        return matchesAt(k) ? found(k) : notFound;
    }
    if (backwards) {
        // k runs from n - m down to 0, and the k-- > 0 test avoids going below zero with an
        // unsigned value.
        for (size_t k = n - m + 1; k-- > 0;)
            if (matchesAt(k)) return found(k);
    } else {
        for (size_t k = 0; k + m <= n; ++k)
            if (matchesAt(k)) return found(k);
    }
    return notFound;
}

// Unlike rangeOfString, these three work on raw bytes, and an empty needle, prefix or suffix
// answers false.
bool containsString(std::string_view s, std::string_view needle) { return !needle.empty() && s.find(needle) != std::string_view::npos; }

bool hasPrefix(std::string_view s, std::string_view prefix) { return !prefix.empty() && s.starts_with(prefix); }

bool hasSuffix(std::string_view s, std::string_view suffix) { return !suffix.empty() && s.ends_with(suffix); }

std::vector<std::string> componentsSeparatedByString(std::string_view s, std::string_view separator) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    // Empty pieces are kept: "a,,b" by "," gives "a", "", "b", and "," alone gives two empty
    // strings.
    size_t start = 0;
    while (true) {
        size_t at = s.find(separator, start);
        if (at == std::string_view::npos) break;
        parts.emplace_back(s.substr(start, at - start));
        start = at + separator.size();
    }
    parts.emplace_back(s.substr(start));
    return parts;
}

std::string componentsJoinedByString(std::span<const std::string> parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string componentsJoinedByString(const Array& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i].description();
    }
    return out;
}

std::string stringByReplacingOccurrencesOfString(std::string_view s, std::string_view target, std::string_view replacement) {
    if (target.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    while (true) {
        size_t at = s.find(target, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        out.append(replacement);
        // The search resumes after each match, so matches never overlap: replacing "aa" in "aaa"
        // by "X" gives "Xa".
        start = at + target.size();
    }
    out.append(s.substr(start));
    return out;
}

std::string stringByTrimmingWhitespace(std::string_view s) { return trim(s, isWhitespace); }

std::string stringByTrimmingWhitespaceAndNewlines(std::string_view s) {
    return trim(s, [](char32_t c) { return isWhitespace(c) || isNewline(c); });
}

std::string stringByTrimmingCharactersInString(std::string_view s, std::string_view characters) {
    std::vector<char32_t> set;
    // Invalid bytes in the set decode to U+FFFD, so they also trim invalid bytes and genuine
    // U+FFFD from the text.
    for (size_t i = 0; i < characters.size();) set.push_back(decodeUTF8(characters, i));
    return trim(s, [&](char32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); });
}

std::string uppercaseString(std::string_view s) {
    icu::UnicodeString u = foundation_detail::toUnicode(s);
    // The root locale makes case mapping independent of the current locale; the length may change,
    // as when U+00DF becomes "SS".
    u.toUpper(icu::Locale::getRoot());
    return foundation_detail::toUTF8(u);
}

std::string lowercaseString(std::string_view s) {
    icu::UnicodeString u = foundation_detail::toUnicode(s);
    u.toLower(icu::Locale::getRoot());
    return foundation_detail::toUTF8(u);
}

// ---------------------------------------------------------------- comparing

NSComparisonResult compare(std::string_view a, std::string_view b) {
    if (isValidUTF8(a) && isValidUTF8(b)) {
        // UTF-8 order is code point order; it differs from UTF-16 order only between
        // characters beyond U+FFFF and U+E000..U+FFFF, which the slow path handles.
        bool simple = true;
        // Bytes from 0xEE up lead characters at U+E000 and above; without them, byte order equals
        // UTF-16 order. Continuation bytes stay below 0xC0, so they never trip this test.
        for (std::string_view t : {a, b})
            for (unsigned char c : t)
                if (c >= 0xEE) simple = false;
        if (simple) return sign(a.compare(b));
    }
    // Invalid bytes read as U+FFFD on this path, so texts differing only in which invalid bytes
    // they hold compare as the same.
    return sign(toUTF16(a).compare(toUTF16(b)));
}

NSComparisonResult compareOptions(std::string_view a, std::string_view b, uint32_t options) {
    const bool fold = options & NSCaseInsensitiveSearch;
    if (!(options & NSNumericSearch)) {
        if (!fold) return compare(a, b);
        icu::UnicodeString ua = foundation_detail::toUnicode(a), ub = foundation_detail::toUnicode(b);
        // foldCase is full folding and may change length (U+00DF folds to "ss"); compare then
        // orders by UTF-16 units.
        ua.foldCase();
        ub.foldCase();
        return sign(ua.compare(ub));
    }
    std::u16string ua = toUTF16(a), ub = toUTF16(b);
    if (fold) {
        icu::UnicodeString fa(ua.data(), int32_t(ua.size())), fb(ub.data(), int32_t(ub.size()));
        fa.foldCase();
        fb.foldCase();
        ua.assign(fa.getBuffer(), size_t(fa.length()));
        ub.assign(fb.getBuffer(), size_t(fb.length()));
    }
    auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    size_t i = 0, j = 0;
    while (i < ua.size() && j < ub.size()) {
        if (digit(ua[i]) && digit(ub[j])) {
            // Leading zeros are skipped, then the longer digit run is the larger number, and equal
            // lengths compare digit by digit. "file9" sorts before "file10", and "007" equals "7",
            // so the scan goes on.
            size_t si = i, sj = j;
            while (si < ua.size() && ua[si] == u'0') ++si;
            while (sj < ub.size() && ub[sj] == u'0') ++sj;
            size_t ei = si, ej = sj;
            while (ei < ua.size() && digit(ua[ei])) ++ei;
            while (ej < ub.size() && digit(ub[ej])) ++ej;
            if (ei - si != ej - sj) return ei - si < ej - sj ? NSOrderedAscending : NSOrderedDescending;
            int c = ua.compare(si, ei - si, ub, sj, ej - sj);
            if (c) return sign(c);
            i = ei;
            j = ej;
            continue;
        }
        if (ua[i] != ub[j]) return ua[i] < ub[j] ? NSOrderedAscending : NSOrderedDescending;
        ++i;
        ++j;
    }
    if (i < ua.size()) return NSOrderedDescending;
    if (j < ub.size()) return NSOrderedAscending;
    return NSOrderedSame;
}

NSComparisonResult caseInsensitiveCompare(std::string_view a, std::string_view b) {
    return compareOptions(a, b, NSCaseInsensitiveSearch);
}

namespace {

icu::Collator* collatorFor(std::string_view localeIdentifier, uint32_t options) {
    // Collators are costly to make and not meant to be shared between threads.
    thread_local std::map<std::pair<std::string, uint32_t>, std::unique_ptr<icu::Collator>> cache;
    const uint32_t relevant = options & (NSCaseInsensitiveSearch | NSNumericSearch | NSDiacriticInsensitiveSearch |
                                         NSWidthInsensitiveSearch);
    auto key = std::make_pair(std::string(localeIdentifier), relevant);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale(key.first.c_str()), status));
    // A locale ICU cannot open falls back to the root collation; nullptr makes the caller compare
    // without a locale.
    if (U_FAILURE(status) || !c) {
        status = U_ZERO_ERROR;
        c.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !c) return nullptr;
    }
    if (relevant & NSDiacriticInsensitiveSearch) {
        // Primary strength ignores both accents and case; the case level brings case back when
        // only accents are to be ignored.
        c->setStrength(icu::Collator::PRIMARY);
        if (!(relevant & NSCaseInsensitiveSearch)) c->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, status);
    } else if (relevant & NSCaseInsensitiveSearch) {
        c->setStrength(icu::Collator::SECONDARY);  // ignores case and width
    } else if (relevant & NSWidthInsensitiveSearch) {
        c->setStrength(icu::Collator::SECONDARY);  // ignore width but keep case apart
        c->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, status);
    }
    if (relevant & NSNumericSearch) c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    status = U_ZERO_ERROR;
    icu::Collator* raw = c.get();
    // The cache owns the collator and never removes entries, so the raw pointer stays valid for
    // the rest of the thread.
    cache.emplace(std::move(key), std::move(c));
    return raw;
}

}  // namespace

NSComparisonResult compareOptionsLocale(std::string_view a, std::string_view b, uint32_t options,
                                        std::string_view localeIdentifier) {
    icu::Collator* c = collatorFor(localeIdentifier, options);
    if (!c) return compareOptions(a, b, options);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r = c->compare(foundation_detail::toUnicode(a), foundation_detail::toUnicode(b), status);
    if (U_FAILURE(status)) return compareOptions(a, b, options);
    // The tie-break is compare, the plain UTF-16 order.
    if (r == UCOL_EQUAL && (options & NSForcedOrderingSearch) && a != b) return compare(a, b);
    return r == UCOL_LESS ? NSOrderedAscending : r == UCOL_GREATER ? NSOrderedDescending : NSOrderedSame;
}

NSComparisonResult localizedCompare(std::string_view a, std::string_view b) {
    // The temporary shared_ptr lives to the end of this full expression, so the identifier stays
    // valid through the call even if another thread swaps the current locale.
    return compareOptionsLocale(a, b, 0, NSLocale::currentLocale()->localeIdentifier());
}

NSComparisonResult localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
    return compareOptionsLocale(a, b, NSCaseInsensitiveSearch, NSLocale::currentLocale()->localeIdentifier());
}

}  // namespace NSString
