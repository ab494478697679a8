// The trace engine's text: 32-bit code points with a length and a capacity, and
// a UTF-8 copy made on demand. Decoding accepts sequences of one to four bytes;
// a malformed sequence stops decoding and marks the string as invalid.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "QDObject.h"

class QDString : public QDObject {
public:
    QDString() = default;
    explicit QDString(const char* utf8);

    const char* GetClassName() const override { return "QDString"; }
    bool IsKindOf(const char* className) const override;

    QDString& Append(const QDString& other);
    QDString& Append(const char* utf8);

    // The code points, terminated by a zero.
    const char32_t* Data() const;
    size_t Length() const { return length_; }
    size_t Capacity() const { return points_.size(); }
    // NO when some UTF-8 input was malformed (the text stops before it).
    bool IsValid() const { return valid_; }
    // The UTF-8 form (kept until the text changes).
    const char* UTF8() const;

    // Writes the zero-terminated UTF-8 form of code points into a buffer; NO (and an
    // empty buffer) when it does not fit or a code point cannot be encoded.
    static bool EncodeUTF8(const char32_t* points, char* buffer, size_t size);

private:
    void AppendUTF8(const char* utf8);
    void Reserve(size_t length);

    std::vector<char32_t> points_;  // capacity, with room for the terminating zero
    size_t length_ = 0;
    bool valid_ = true;
    mutable std::string utf8_;
    mutable bool utf8Current_ = false;
};
