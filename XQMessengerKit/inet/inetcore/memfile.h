// The growable byte buffer of a connection: bytes are appended at the end and
// consumed from the front. Consumed space is reclaimed only now and then:
// the rest is moved to the front once more than 4096 bytes are consumed and
// the rest is the smaller part, and an emptied buffer is reset once more than
// 1024 bytes were consumed. Not locked: its owner locks around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class memfile {
public:
    // Appends n bytes.
    void write(const char* bytes, size_t n);
    void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
    // The unconsumed bytes: n is set to their count.
    const char* data(size_t& n) const {
        n = pending_;
        return buffer_.data() + begin_;
    }
    std::string_view view() const { return std::string_view(buffer_.data() + begin_, pending_); }
    // Consumes n bytes from the front; consuming more than are there is a
    // programming error and throws std::out_of_range, consuming nothing.
    void writedSize(size_t n);
    // Number of unconsumed bytes.
    size_t size() const { return pending_; }

    // Offset of the first unconsumed byte and length of the underlying buffer.
    size_t beginOffset() const { return begin_; }
    size_t bufferLength() const { return buffer_.size(); }

private:
    size_t begin_ = 0;
    std::string buffer_;
    size_t pending_ = 0;
};
