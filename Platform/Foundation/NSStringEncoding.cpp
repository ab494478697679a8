// Text encodings (UTF-8, GB 18030) and percent escaping of the NSString helpers.
#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "Platform/Foundation/ICUText.h"
#include "Platform/Foundation/NSString.h"

using foundation_detail::decodeUTF8;

namespace NSString {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

// One strict GB 18030 converter per thread: invalid or unmappable input stops the conversion.
UConverter* gb18030() {
    thread_local std::unique_ptr<UConverter, ConverterCloser> converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UConverter, ConverterCloser> c(ucnv_open("GB18030", &status));
        if (U_FAILURE(status)) return std::unique_ptr<UConverter, ConverterCloser>();
        ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        if (U_FAILURE(status)) return std::unique_ptr<UConverter, ConverterCloser>();
        return c;
    }();
    if (converter) ucnv_reset(converter.get());
    return converter.get();
}

std::optional<std::string> encodeGB18030(std::string_view utf8) {
    if (!isValidUTF8(utf8) || utf8.size() >= size_t(INT32_MAX / 8)) return std::nullopt;
    UConverter* c = gb18030();
    if (!c) return std::nullopt;
    icu::UnicodeString u = foundation_detail::toUnicode(utf8);
    std::string out(size_t(u.length()) * 4 + 4, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(c, out.data(), int32_t(out.size()), u.getBuffer(), u.length(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(size_t(n));
    return out;
}

std::optional<std::string> decodeGB18030(std::string_view bytes) {
    UConverter* c = gb18030();
    if (!c || bytes.size() >= size_t(INT32_MAX / 2)) return std::nullopt;
    icu::UnicodeString u;
    UChar* buffer = u.getBuffer(int32_t(bytes.size()) + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(c, buffer, u.getCapacity(), bytes.data(), int32_t(bytes.size()), &status);
    u.releaseBuffer(U_SUCCESS(status) ? n : 0);
    if (U_FAILURE(status)) return std::nullopt;
    return foundation_detail::toUTF8(u);
}

// The bytes of a text in an encoding, for escaping: UTF-8 keeps the bytes as they are
// (invalid ones included); other encodings take the text with U+FFFD for invalid bytes.
std::string bytesForEscaping(std::string_view s, NSStringEncoding encoding) {
    if (encoding == NSGB18030StringEncoding) {
        if (auto b = encodeGB18030(validUTF8(s))) return *b;
        return {};
    }
    return std::string(s);
}

// ASCII characters that may stand in a URL unescaped.
bool allowedInURL(char32_t c) {
    if (c >= 0x80) return false;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~!$&'()*+,;=:@/?#[]").find(char(c)) != std::string_view::npos;
}

// Which characters an escaping call leaves as they stand, worked out once per call: a text of
// a megabyte is asked about a million times.
class KeptCharacters {
public:
    KeptCharacters(std::string_view legalCharactersToBeEscaped, std::string_view charactersToLeaveUnescaped) {
        for (char32_t c = 0; c < 0x80; ++c) ascii_[c] = allowedInURL(c);
        for (size_t i = 0; i < legalCharactersToBeEscaped.size();)
            if (char32_t c = decodeUTF8(legalCharactersToBeEscaped, i); c < 0x80) ascii_[c] = false;
        for (size_t i = 0; i < charactersToLeaveUnescaped.size();) {
            char32_t c = decodeUTF8(charactersToLeaveUnescaped, i);
            if (c < 0x80)
                ascii_[c] = true;
            else
                others_.push_back(c);
        }
    }
    bool contains(char32_t c) const {
        return c < 0x80 ? ascii_[c] : std::find(others_.begin(), others_.end(), c) != others_.end();
    }
    // Where a run of ASCII characters that stand as they are ends, from `i`.
    size_t asciiRunEnd(std::string_view s, size_t i) const {
        const bool* kept = ascii_.data();
        const char* bytes = s.data();
        while (i < s.size() && uint8_t(bytes[i]) < 0x80 && kept[uint8_t(bytes[i])]) ++i;
        return i;
    }

private:
    std::array<bool, 0x80> ascii_{};
    std::vector<char32_t> others_;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Bytes> dataUsingEncoding(std::string_view s, NSStringEncoding encoding) {
    std::optional<std::string> bytes;
    switch (encoding) {
    case NSUTF8StringEncoding:
        if (isValidUTF8(s)) bytes = std::string(s);
        break;
    case NSGB18030StringEncoding: bytes = encodeGB18030(s); break;
    }
    if (!bytes) return std::nullopt;
    return Bytes(bytes->begin(), bytes->end());
}

std::optional<std::string> initWithDataEncoding(std::string_view bytes, NSStringEncoding encoding) {
    switch (encoding) {
    case NSUTF8StringEncoding:
        if (isValidUTF8(bytes)) return std::string(bytes);
        return std::nullopt;
    case NSGB18030StringEncoding: return decodeGB18030(bytes);
    }
    return std::nullopt;
}

std::string stringByAddingPercentEscapesUsingEncoding(std::string_view s, NSStringEncoding encoding) {
    return stringByAddingPercentEscapes(s, encoding, {}, {});
}

std::string stringByAddingPercentEscapes(std::string_view s, NSStringEncoding encoding,
                                         std::string_view legalCharactersToBeEscaped,
                                         std::string_view charactersToLeaveUnescaped) {
    static const char* hex = "0123456789ABCDEF";
    const KeptCharacters kept(legalCharactersToBeEscaped, charactersToLeaveUnescaped);
    std::string out;
    out.reserve(s.size() * 3 / 2);
    size_t runStart = 0, runEnd = 0;  // bytes of s still to be escaped
    auto flush = [&] {
        if (runEnd <= runStart) return;
        std::string bytes = bytesForEscaping(s.substr(runStart, runEnd - runStart), encoding);
        for (unsigned char b : bytes) {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        runStart = runEnd;
    };
    for (size_t i = 0; i < s.size();) {
        // A run of ASCII characters that stand as they are goes over at once.
        if (size_t end = kept.asciiRunEnd(s, i); end > i) {
            flush();
            out.append(s.substr(i, end - i));
            runStart = runEnd = i = end;
            continue;
        }
        size_t start = i;
        char32_t c = decodeUTF8(s, i);
        bool invalid = c == 0xFFFD && i - start == 1;
        bool keep = !invalid && kept.contains(c);
        if (keep) {
            flush();
            out.append(s.substr(start, i - start));
            runStart = runEnd = i;
        } else {
            if (runEnd != start) runStart = start;
            runEnd = i;
        }
    }
    flush();
    return out;
}

std::optional<std::string> stringByReplacingPercentEscapesUsingEncoding(std::string_view s, NSStringEncoding encoding) {
    // Escapes give bytes of the encoding; characters standing for themselves are put
    // into the same byte string in that encoding, so that a character split between
    // an escape and a plain byte still reads back.
    std::string bytes;
    bytes.reserve(s.size());
    size_t literalStart = 0;
    auto flushLiteral = [&](size_t end) -> bool {
        if (end <= literalStart) return true;
        std::string_view literal = s.substr(literalStart, end - literalStart);
        if (encoding == NSGB18030StringEncoding) {
            auto b = encodeGB18030(literal);
            if (!b) return false;
            bytes += *b;
        } else {
            bytes += literal;
        }
        return true;
    };
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '%') {
            ++i;
            continue;
        }
        if (!flushLiteral(i)) return std::nullopt;
        if (i + 2 >= s.size()) return std::nullopt;
        int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes += char(hi * 16 + lo);
        i += 3;
        literalStart = i;
    }
    if (!flushLiteral(s.size())) return std::nullopt;
    return initWithDataEncoding(bytes, encoding);
}

}  // namespace NSString
