/*
 * Wraps zlib's deflate and inflate streams behind four entry points that differ only in their
 * window bits and in whether a preset dictionary is passed. Compression makes one finishing call
 * into a buffer capped at the smaller of zlib's bound and the caller's limit. Decompression loops
 * over a 64 KiB chunk and appends each piece only while the total stays within the limit. Each
 * failure ends the stream and becomes an NSError in the module's domain that carries a zlib code.
 */
#include "Compression.h"

#include <zlib.h>

#include <climits>

namespace {

std::shared_ptr<NSError> zerror(int code, const char* what) {
    return NSError::make(Compression::kErrorDomain, code, what);
}

// zlib is handed a real address even for empty input, and the stream only reads through it.
Bytef* in(std::span<const uint8_t> data) {
    static uint8_t none = 0;
    return const_cast<Bytef*>(data.empty() ? &none : data.data());
}

Result<Bytes> deflateImpl(std::span<const uint8_t> data, std::span<const uint8_t> dictionary, int windowBits, int level,
                          size_t maxOutput) {
    // avail_in is a uInt, so larger inputs could not be given in one call.
    if (data.size() > UINT_MAX || dictionary.size() > UINT_MAX) return zerror(Z_BUF_ERROR, "Input too large");
    z_stream zs{};
    int rc = deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) return zerror(rc, "The compressor could not start");
    if (!dictionary.empty()) {
        rc = deflateSetDictionary(&zs, in(dictionary), uInt(dictionary.size()));
        if (rc != Z_OK) {
            deflateEnd(&zs);
            return zerror(rc, "The dictionary was not accepted");
        }
    }
    // The output room is the worst-case size cut to maxOutput, so a buffer that is too small shows
    // up as a call that did not reach the stream end.
    size_t bound = deflateBound(&zs, uLong(data.size()));
    Bytes out(std::min(bound, maxOutput));
    zs.next_in = in(data);
    zs.avail_in = uInt(data.size());
    zs.next_out = out.empty() ? nullptr : out.data();
    zs.avail_out = uInt(out.size());
    rc = ::deflate(&zs, Z_FINISH);
    // The total is read before deflateEnd releases the stream.
    size_t produced = zs.total_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return zerror(rc == Z_OK ? Z_BUF_ERROR : rc, "The compressed data does not fit");
    out.resize(produced);
    return out;
}

Result<Bytes> inflateImpl(std::span<const uint8_t> data, std::span<const uint8_t> dictionary, int windowBits,
                          size_t maxOutput) {
    if (data.size() > UINT_MAX || dictionary.size() > UINT_MAX) return zerror(Z_BUF_ERROR, "Input too large");
    z_stream zs{};
    int rc = inflateInit2(&zs, windowBits);
    if (rc != Z_OK) return zerror(rc, "The decompressor could not start");
    // Raw deflate has no header to request a dictionary, so it is set before any data; zlib
    // streams ask for it through Z_NEED_DICT.
    bool raw = windowBits < 0;
    if (raw && !dictionary.empty()) {
        rc = inflateSetDictionary(&zs, in(dictionary), uInt(dictionary.size()));
        if (rc != Z_OK) {
            inflateEnd(&zs);
            return zerror(rc, "The dictionary was not accepted");
        }
    }
    zs.next_in = in(data);
    zs.avail_in = uInt(data.size());
    Bytes out;
    uint8_t chunk[65536];
    for (;;) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_NEED_DICT) {
            if (dictionary.empty()) {
                inflateEnd(&zs);
                return zerror(Z_NEED_DICT, "The data needs a preset dictionary");
            }
            // The header named the dictionary by checksum, so a different dictionary is refused
            // here.
            rc = inflateSetDictionary(&zs, in(dictionary), uInt(dictionary.size()));
            if (rc != Z_OK) {
                inflateEnd(&zs);
                return zerror(Z_DATA_ERROR, "The data was made with another dictionary");
            }
            continue;
        }
        size_t produced = sizeof chunk - zs.avail_out;
        // The limit is checked before appending: with maxOutput 100 and 90 bytes held, a chunk of
        // 20 fails.
        if (out.size() + produced > maxOutput) {
            inflateEnd(&zs);
            return zerror(Z_BUF_ERROR, "The data inflates beyond the limit");
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (rc == Z_STREAM_END) break;
        // With Z_NO_FLUSH this means no progress was possible: the input ran out before the stream
        // end.
        if (rc == Z_BUF_ERROR) {
            inflateEnd(&zs);
            return zerror(Z_BUF_ERROR, "The data ends before the end of the stream");
        }
        if (rc != Z_OK) {
            inflateEnd(&zs);
            return zerror(rc == Z_MEM_ERROR ? Z_MEM_ERROR : Z_DATA_ERROR, "The data is corrupt");
        }
    }
    inflateEnd(&zs);
    return out;
}

}  // namespace

Result<Bytes> Compression::compress(std::span<const uint8_t> data, int level, size_t maxOutput) {
    return deflateImpl(data, {}, MAX_WBITS, level, maxOutput);
}

Result<Bytes> Compression::uncompress(std::span<const uint8_t> data, size_t maxOutput) {
    return inflateImpl(data, {}, MAX_WBITS, maxOutput);
}

Result<Bytes> Compression::deflate(std::span<const uint8_t> data, std::span<const uint8_t> dictionary, Format format,
                                   int level, size_t maxOutput) {
    return deflateImpl(data, dictionary, format == Format::Raw ? -MAX_WBITS : MAX_WBITS, level, maxOutput);
}

Result<Bytes> Compression::inflate(std::span<const uint8_t> data, std::span<const uint8_t> dictionary, Format format,
                                   size_t maxOutput) {
    return inflateImpl(data, dictionary, format == Format::Raw ? -MAX_WBITS : MAX_WBITS, maxOutput);
}
