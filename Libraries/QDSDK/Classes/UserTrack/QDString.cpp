/*
 * Holds text as a zero-terminated array of code points. The constructor and Append decode UTF-8
 * into it and keep a validity flag. UTF8 re-encodes the text on demand into a cached string, and
 * every change marks that cache stale.
 */
#include "QDString.h"

#include <cstring>

QDString::QDString(const char* utf8) { AppendUTF8(utf8); }

bool QDString::IsKindOf(const char* className) const {
    return (className && std::strcmp(className, "QDString") == 0) || QDObject::IsKindOf(className);
}

QDString& QDString::Append(const QDString& other) {
    // Appending a string to itself would read length_ while it grows, so a copy is appended
    // instead.
    if (&other == this) {
        QDString copy;
        copy.Append(other);
        return Append(copy);
    }
    Reserve(length_ + other.length_);
    for (size_t i = 0; i < other.length_; ++i) points_[length_++] = other.points_[i];
    points_[length_] = 0;
    valid_ = valid_ && other.valid_;
    utf8Current_ = false;
    return *this;
}

QDString& QDString::Append(const char* utf8) {
    AppendUTF8(utf8);
    return *this;
}

// An empty string has no storage yet, so a static zero serves as its terminator.
const char32_t* QDString::Data() const {
    static const char32_t empty = 0;
    return points_.empty() ? &empty : points_.data();
}

const char* QDString::UTF8() const {
    if (!utf8Current_) {
        // Four bytes per code point is the most UTF-8 needs, plus one for the terminator; a failed
        // encoding leaves an empty string.
        std::string out(length_ * 4 + 1, '\0');
        if (!EncodeUTF8(Data(), out.data(), out.size())) out.assign(1, '\0');
        out.resize(std::strlen(out.c_str()));
        utf8_ = std::move(out);
        utf8Current_ = true;
    }
    return utf8_.c_str();
}

void QDString::Reserve(size_t length) {
    // Growth at least doubles the capacity, so repeated appends stay linear overall.
    if (length + 1 > points_.size()) points_.resize(std::max(length + 1, points_.size() * 2), 0);
}

void QDString::AppendUTF8(const char* utf8) {
    utf8Current_ = false;
    if (!utf8) return;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    // Each code point takes at least one byte, so the byte count bounds the code points added.
    Reserve(length_ + std::strlen(utf8));
    while (*p) {
        char32_t c;
        int extra;
        if (*p < 0x80) { c = *p; extra = 0; }
        else if ((*p & 0xE0) == 0xC0) { c = *p & 0x1F; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { c = *p & 0x0F; extra = 2; }
        else if ((*p & 0xF8) == 0xF0) { c = *p & 0x07; extra = 3; }
        else { valid_ = false; break; }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i, ++p) {
            // A sequence cut short by the terminating zero fails here, because zero is no
            // continuation byte, so decoding never reads past the end.
            if ((*p & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (*p & 0x3F);
        }
        // The smallest value each length may encode: an overlong form such as C0 80 decoding to 0
        // is rejected, as are surrogates and values above 0x10FFFF.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            valid_ = false;
            break;
        }
        points_[length_++] = c;
    }
    points_[length_] = 0;
}

bool QDString::EncodeUTF8(const char32_t* points, char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    size_t n = 0;
    auto put = [&](unsigned char byte) {
        // One byte is always kept back for the terminator.
        if (n + 1 >= size) return false;
        buffer[n++] = char(byte);
        return true;
    };
    bool ok = true;
    for (const char32_t* p = points; p && *p && ok; ++p) {
        char32_t c = *p;
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ok = false;
        else if (c < 0x80) ok = put(c);
        else if (c < 0x800) ok = put(0xC0 | (c >> 6)) && put(0x80 | (c & 0x3F));
        else if (c < 0x10000) ok = put(0xE0 | (c >> 12)) && put(0x80 | ((c >> 6) & 0x3F)) && put(0x80 | (c & 0x3F));
        else
            ok = put(0xF0 | (c >> 18)) && put(0x80 | ((c >> 12) & 0x3F)) && put(0x80 | ((c >> 6) & 0x3F)) &&
                 put(0x80 | (c & 0x3F));
    }
    buffer[ok ? n : 0] = '\0';
    return ok;
}
