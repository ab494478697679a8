// zlib: the one-call compress / uncompress pair (zlib streams, RFC 1950) and
// deflate / inflate with a preset dictionary, as zlib streams or raw deflate
// (RFC 1951). Output is always bounded: a stream that would inflate beyond the
// limit is an error, never an unbounded allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

namespace Compression {

inline constexpr const char* kErrorDomain = "QDZlibErrorDomain";
// Error codes are zlib's (Z_BUF_ERROR -5 when the output limit is reached,
// Z_DATA_ERROR -3 for a corrupt stream or a wrong dictionary, Z_NEED_DICT 2
// when a dictionary is needed and none was given).

inline constexpr size_t kDefaultMaxOutput = size_t(64) << 20;

enum class Format {
    Zlib,  // header, deflate data and Adler-32 trailer; the header names the dictionary
    Raw,   // deflate data alone
};

// zlib's compress() at the given level; an error when the result would exceed maxOutput.
Result<Bytes> compress(std::span<const uint8_t> data, int level = -1, size_t maxOutput = kDefaultMaxOutput);
// zlib's uncompress(): one zlib stream; bytes after the end of the stream are ignored.
Result<Bytes> uncompress(std::span<const uint8_t> data, size_t maxOutput = kDefaultMaxOutput);

// One finishing deflate call with default window and memory settings, after the
// preset dictionary (none when empty).
Result<Bytes> deflate(std::span<const uint8_t> data, std::span<const uint8_t> dictionary, Format format = Format::Zlib,
                      int level = -1, size_t maxOutput = kDefaultMaxOutput);
// The inverse; a stream made with a dictionary inflates only with that dictionary.
Result<Bytes> inflate(std::span<const uint8_t> data, std::span<const uint8_t> dictionary, Format format = Format::Zlib,
                      size_t maxOutput = kDefaultMaxOutput);

}  // namespace Compression
