// One deflate stream kept across many bodies. Setting a stream up costs zlib about
// 256 KB of state allocated, cleared and freed, more than compressing a small body;
// kept and reset between bodies it costs that once, and each body comes out byte for
// byte as from a fresh stream (so as from zlib's compress() at the same level).
// Header only, on zlib alone, so that code built without the platform can use it.
#pragma once

#include <zlib.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>

class DeflateStream {
public:
    // zlib's level and window bits (15: zlib streams; -15: raw deflate).
    explicit DeflateStream(int level = Z_DEFAULT_COMPRESSION, int windowBits = 15) {
        ready_ = deflateInit2(&stream_, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~DeflateStream() {
        if (ready_) deflateEnd(&stream_);
    }
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    // zlib could set the stream up (false only when memory ran out).
    bool ready() const { return ready_; }

    // The data compressed in one finishing call, after the preset dictionary (none when
    // empty), into out: the number of bytes written, or -1 when the result does not fit
    // in out or zlib fails. The stream is ready for the next body either way.
    long compress(std::span<const uint8_t> data, std::span<uint8_t> out, std::span<const uint8_t> dictionary = {}) {
        if (!ready_ || data.size() > UINT_MAX || out.size() > UINT_MAX || dictionary.size() > UINT_MAX) return -1;
        if (deflateReset(&stream_) != Z_OK) return -1;
        if (!dictionary.empty() &&
            deflateSetDictionary(&stream_, const_cast<Bytef*>(dictionary.data()), uInt(dictionary.size())) != Z_OK)
            return -1;
        static uint8_t none = 0;
        stream_.next_in = const_cast<Bytef*>(data.empty() ? &none : data.data());
        stream_.avail_in = uInt(data.size());
        stream_.next_out = out.empty() ? &none : out.data();
        stream_.avail_out = uInt(out.size());
        if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) return -1;
        return long(stream_.total_out);
    }

    // This thread's stream at zlib's default level, for zlib streams.
    static DeflateStream& forThisThread() {
        thread_local DeflateStream stream;
        return stream;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};
