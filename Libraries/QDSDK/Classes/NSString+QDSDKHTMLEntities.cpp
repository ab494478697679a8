/*
 * Decodes HTML entities in one left-to-right pass. Text between "&"s is copied as is. At each "&"
 * the fixed named table is tried first, then a decimal or hex numeric reference; if neither
 * matches, the "&" alone is copied and scanning resumes after it. Input without any "&" is
 * returned unchanged at once.
 */
#include "NSString+QDSDKHTMLEntities.h"

#include <cstdint>

#include "Platform/Foundation/NSString.h"

namespace QDSDKHTMLEntities {

namespace {

struct Entity {
    std::string_view name;  // with "&" and ";"
    std::string_view text;
};

constexpr Entity kEntities[] = {
    {"&amp;", "&"},  {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"},
    {"&gt;", ">"},   {"&nbsp;", " "}, {"&cap;", "\xE2\x88\xA9"}, {"&middot;", "\xC2\xB7"},
};

// Folds ASCII letters only, and only in the input, so the table names must stay lower case.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool matchesAt(std::string_view s, size_t pos, std::string_view name) {
    // Callers pass the index of an "&", so pos is below s.size() and the subtraction does not
    // wrap.
    if (s.size() - pos < name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (lower(s[pos + i]) != name[i]) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isTerminator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';'; }

}  // namespace

std::string stringByDecodingHTMLEntities(std::string_view s) {
    if (s.find('&') == std::string_view::npos) return std::string(s);
    std::string out;
    // The reserve is only a capacity hint.
    out.reserve(s.size() + s.size() / 4);
    size_t pos = 0;
    while (pos < s.size()) {
        size_t amp = s.find('&', pos);
        if (amp == std::string_view::npos) {
            out.append(s.substr(pos));
            break;
        }
        out.append(s.substr(pos, amp - pos));
        pos = amp;

        bool named = false;
        for (const Entity& e : kEntities) {
            if (matchesAt(s, pos, e.name)) {
                out.append(e.text);
                pos += e.name.size();
                named = true;
                break;
            }
        }
        if (named) continue;

        if (pos + 1 < s.size() && s[pos + 1] == '#') {
            size_t p = pos + 2;
            bool hex = p < s.size() && (s[p] == 'x' || s[p] == 'X');
            if (hex) ++p;
            uint64_t code = 0;
            size_t digits = 0;
            while (p < s.size()) {
                int d = hex ? hexDigit(s[p]) : (s[p] >= '0' && s[p] <= '9' ? s[p] - '0' : -1);
                if (d < 0) break;
                code = code * (hex ? 16 : 10) + uint64_t(d);
                // Clamping keeps long digit runs from overflowing; "&#99999999999" becomes
                // 0xFFFFFFFF.
                if (code > 0xFFFFFFFFu) code = 0xFFFFFFFFu;  // saturates, as a scanned 32-bit number does
                ++digits;
                ++p;
            }
            if (digits > 0) {
                // Only the low 16 bits survive: "&#65;" gives 'A', and "&#x1F600;" becomes the
                // unit 0xF600.
                char16_t unit = char16_t(code & 0xFFFF);
                out.append(NSString::fromUTF16(std::u16string_view(&unit, 1)));
                // A missing ";" is accepted, and at most one ";" is consumed.
                if (p < s.size() && s[p] == ';') ++p;
                pos = p;
            } else {
                // No number: "&#", the "x" and the text up to the next terminator stay as they are.
                size_t end = p;
                while (end < s.size() && !isTerminator(s[end])) ++end;
                // Example: "&#xyz more" copies "&#xyz" and resumes at the space; a stopping ";" is
                // left for the next pass.
                out.append(s.substr(pos, end - pos));
                pos = end;
            }
            continue;
        }

        // An unknown name such as "&copy;" keeps its "&", and the rest is copied as ordinary text
        // on later passes.
        out.push_back('&');
        ++pos;
    }
    return out;
}

}  // namespace QDSDKHTMLEntities
