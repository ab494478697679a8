// Whole-file reads and atomic whole-file writes, and the other ways the
// application creates files. A write goes to a new file beside the target
// (<name>.tmp.XXXXXX, created with the final permissions, never wider), is
// flushed to the disk and then renamed over the target, so a crash at any
// point leaves either the previous file or the new one, never a mix; what such
// a crash leaves beside the file is removed at the next write (or when its owner
// opens it with removeStaleCopies).
//
// Everything the application keeps is private to the user: files 0600 and
// folders 0700, whatever the process's umask, unless a caller asks otherwise.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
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

inline constexpr mode_t kPrivateFileMode = 0600;
inline constexpr mode_t kPrivateFolderMode = 0700;
// Damaged files set aside per name (the newest are kept).
inline constexpr int kSetAsideKept = 3;

// Writes data to path atomically with the given permission bits.
Status write(const std::string& path, std::span<const uint8_t> data, mode_t mode = kPrivateFileMode);
inline Status write(const std::string& path, std::string_view text, mode_t mode = kPrivateFileMode) {
    return write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), mode);
}

// Reads the whole file; files larger than maxSize are refused.
Result<Bytes> read(const std::string& path, size_t maxSize = kDefaultMaxRead);

// Creates the folder and every missing folder above it, each 0700; folders that
// exist stay as they are.
Status createPrivateDirectories(const std::string& path);
// std::fopen with a file that it creates made 0600 (modes "r", "w", "a", each with
// "+" and "b"). nullptr with errno set when it cannot be opened.
FILE* openPrivate(const std::string& path, const char* mode);

// Removes the temporary copies that interrupted writes of this file left beside it
// (never one that a write of this process is still filling).
void removeStaleCopies(const std::string& path);
// Moves a damaged file aside under a name of its own, <name>.corrupt.N (N one more
// than any before), and removes the oldest such copies beyond kSetAsideKept.
// Answers the new name.
Result<std::string> setAside(const std::string& path);

}  // namespace AtomicFile
