/*
 * Walks UTF-8 text one code point at a time with ICU, dropping invisible and dash characters,
 * mapping full-width ASCII forms to ASCII and capitalizing ASCII letters; other characters and
 * ill-formed bytes are copied unchanged.
 */
#include "Platform/Foundation/FoldedText.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace FoldedText {

namespace {

bool leftOutOfIdentifiers(UChar32 c) {
    if (u_isUWhiteSpace(c) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return true;
    switch (u_charType(c)) {
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_DASH_PUNCTUATION: return true;
    default: return false;
    }
}

}  // namespace

std::string identifierText(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int64_t>(text.size());
    int64_t at = 0;
    while (at < length) {
        const int64_t start = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        // U8_NEXT gives a negative code point on an ill-formed sequence; its bytes are kept as
        // they came.
        if (c < 0) {
            folded.append(text.substr(size_t(start), size_t(at - start)));
            continue;
        }
        // Shifted before the other tests, so U+FF0D becomes "-" and is dropped, and U+FF41 becomes
        // "a", then "A".
        if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
        if (leftOutOfIdentifiers(c)) continue;
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        if (c < 0x80) {
            folded += static_cast<char>(c);
        } else {
            folded.append(text.substr(size_t(start), size_t(at - start)));
        }
    }
    return folded;
}

}  // namespace FoldedText
