/*
 * Implements the trace file on a C library FILE stream opened through AtomicFile::openPrivate,
 * answering QDSError codes. The path is kept beside the stream so Truncate can reopen it, and
 * Close clears both. Open always closes any file already open first, so a failed reopen leaves the
 * object closed. OpenW only converts its path to UTF-8 in a stack buffer and hands it to Open.
 */
#include "CQDFileImp.h"

#include <unistd.h>

#include <cstring>
#include <new>

#include "Platform/Storage/AtomicFile.h"
#include "QDString.h"

namespace {

// Maps the six open modes to fopen mode texts; any other number gives nullptr, which Open answers
// with kNotOpen.
const char* modeText(int mode) {
    switch (mode) {
    case kQDFileRead: return "rb";
    case kQDFileWrite: return "wb";
    case kQDFileAppend: return "ab";
    case kQDFileReadUpdate: return "rb+";
    case kQDFileWriteUpdate: return "wb+";
    case kQDFileAppendUpdate: return "ab+";
    default: return nullptr;
    }
}

}  // namespace

CQDFileImp::~CQDFileImp() { Close(); }

bool CQDFileImp::IsKindOf(const char* className) const {
    return (className && std::strcmp(className, "CQDFileImp") == 0) || QDObject::IsKindOf(className);
}

int CQDFileImp::Open(const char* path, int mode) {
    // The old file is closed even when the new open then fails.
    if (file_) Close();
    const char* text = modeText(mode);
    if (!text) return QDSError::kNotOpen;
    if (!path) return QDSError::kOpenFailed;
    // Copying the path can throw std::bad_alloc; it is reported as kNoMemory instead of escaping.
    try {
        path_ = path;
    } catch (const std::bad_alloc&) {
        return QDSError::kNoMemory;
    }
    file_ = AtomicFile::openPrivate(path, text);
    if (!file_) {
        // Path() is empty again after a failed open.
        path_.clear();
        return QDSError::kOpenFailed;
    }
    mode_ = mode;
    return QDSError::kOK;
}

int CQDFileImp::OpenW(const char32_t* path, int mode) {
    if (!path) return QDSError::kOpenFailed;
    char buffer[kMaxPathBytes];
    // When the conversion fails, for example because the UTF-8 form does not fit the buffer,
    // nothing is opened.
    if (!QDString::EncodeUTF8(path, buffer, sizeof buffer)) return QDSError::kOpenFailed;
    return Open(buffer, mode);
}

size_t CQDFileImp::Read(void* buffer, size_t length) {
    if (!file_ || !buffer || length == 0) return 0;
    return std::fread(buffer, 1, length, file_);
}

size_t CQDFileImp::Write(const void* data, size_t length) {
    if (!file_ || !data || length == 0) return 0;
    return std::fwrite(data, 1, length, file_);
}

int CQDFileImp::Flush() {
    if (!file_) return QDSError::kNotOpen;
    return std::fflush(file_) == 0 ? QDSError::kOK : QDSError::kNotReady;
}

int CQDFileImp::Seek(int origin, int64_t offset) {
    int whence;
    switch (origin) {
    case kQDSeekBegin: whence = SEEK_SET; break;
    case kQDSeekEnd: whence = SEEK_END; break;
    case kQDSeekCurrent: whence = SEEK_CUR; break;
    default: return QDSError::kBadOrigin;
    }
    // The origin is checked before the open state, so a bad origin gives kBadOrigin even without a
    // file.
    if (!file_) return QDSError::kNotOpen;
    return fseeko(file_, off_t(offset), whence) == 0 ? QDSError::kOK : QDSError::kSeekFailed;
}

int CQDFileImp::Truncate() {
    if (!file_) return QDSError::kNotOpen;
    // The path is copied first because Close clears path_. Reopening with "wb+" empties the file
    // and leaves it in read-write mode whatever the earlier mode was. If the reopen fails, the
    // object stays closed.
    std::string path = path_;
    Close();
    return Open(path.c_str(), kQDFileWriteUpdate);
}

int64_t CQDFileImp::Tell() {
    if (!file_) return 0;
    off_t at = ftello(file_);
    // A failing ftello gives 0, the same as the start of the file.
    return at < 0 ? 0 : int64_t(at);
}

int64_t CQDFileImp::GetSize() {
    if (!file_) return 0;
    off_t at = ftello(file_);
    if (fseeko(file_, 0, SEEK_END) != 0) return 0;
    off_t end = ftello(file_);
    // The position is restored only if it could be read; otherwise the stream is left at the end.
    if (at >= 0) fseeko(file_, at, SEEK_SET);
    return end < 0 ? 0 : int64_t(end);
}

void CQDFileImp::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_.clear();
}

int CQDFileImp::Shorten(int64_t length) {
    if (!file_) return QDSError::kNotOpen;
    // The flush pushes buffered bytes to the descriptor before ftruncate cuts it. The stream
    // position is not moved.
    if (std::fflush(file_) != 0) return QDSError::kNotReady;
    return ftruncate(fileno(file_), off_t(length)) == 0 ? QDSError::kOK : QDSError::kFailed;
}
