// The trace engine's file interface and its result codes (0 for success).
#pragma once

#include <cstddef>
#include <cstdint>

#include "QDObject.h"

namespace QDSError {
inline constexpr int kOK = 0;
inline constexpr int kBadOrigin = 2;      // a seek origin other than 1, 2, 3
inline constexpr int kNoMemory = 4;
inline constexpr int kNotOpen = 8;        // also: an open mode other than 1-6
inline constexpr int kFailed = 10;        // missing or empty input, nothing read, no file object
inline constexpr int kOpenFailed = 19;
inline constexpr int kNotReady = 21;      // also: a flush that failed
inline constexpr int kSeekFailed = 22;
}  // namespace QDSError

// Open modes: 1 "rb", 2 "wb", 3 "ab", 4 "rb+", 5 "wb+", 6 "ab+".
enum QDFileMode : int { kQDFileRead = 1, kQDFileWrite = 2, kQDFileAppend = 3, kQDFileReadUpdate = 4,
                        kQDFileWriteUpdate = 5, kQDFileAppendUpdate = 6 };
// Seek origins: 1 from the start, 2 from the end, 3 from the current position.
enum QDFileOrigin : int { kQDSeekBegin = 1, kQDSeekEnd = 2, kQDSeekCurrent = 3 };

class CQDFile : public QDObject {
public:
    virtual int Open(const char* path, int mode) = 0;
    // The path as code points (see CQDFileImp for the limit on its length).
    virtual int OpenW(const char32_t* path, int mode) = 0;
    // Bytes transferred; 0 without an open file or with a missing or zero argument.
    virtual size_t Read(void* buffer, size_t length) = 0;
    virtual size_t Write(const void* data, size_t length) = 0;
    virtual int Flush() = 0;
    virtual int Seek(int origin, int64_t offset) = 0;
    // Empties the file (reopens its path for writing and reading).
    virtual int Truncate() = 0;
    virtual int64_t Tell() = 0;
    virtual bool IsOpen() const = 0;
    // The length, with the position kept; 0 without an open file.
    virtual int64_t GetSize() = 0;
    virtual void Close() = 0;
};
