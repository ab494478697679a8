// Whole-file reads and atomic whole-file writes. A write goes to a new file
// beside the target (created with the final permissions, never wider), is
// flushed to the disk and then renamed over the target, so a crash at any
// point leaves either the previous file or the new one, never a mix.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Platform/Runtime/NSError.h"

namespace AtomicFile {

inline constexpr const char* kErrorDomain = "NSCocoaErrorDomain";
inline constexpr int kReadNoSuchFileError = 260;
inline constexpr int kReadError = 256;
inline constexpr int kReadTooLargeError = 263;
inline constexpr int kWriteError = 512;

// The default ceiling for whole-file reads.
inline constexpr size_t kDefaultMaxRead = size_t(256) << 20;

// Writes data to path atomically with the given permission bits.
Status write(const std::string& path, std::span<const uint8_t> data, mode_t mode = 0644);
inline Status write(const std::string& path, std::string_view text, mode_t mode = 0644) {
    return write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), mode);
}

// Reads the whole file; files larger than maxSize are refused.
Result<Bytes> read(const std::string& path, size_t maxSize = kDefaultMaxRead);

}  // namespace AtomicFile
