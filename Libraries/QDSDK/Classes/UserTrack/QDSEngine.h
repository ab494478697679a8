// The trace storage engine: keeps usage traces on disk until they are uploaded.
//
// Each batch (a system-information block and the records) becomes one chunk
// appended to one of two trace files, the file at the given path and the same
// path with ".back" appended. A chunk is, all integers 32-bit big-endian:
//
//   P (payload length) | C (compressed length) | C bytes: zlib stream of the payload
//   payload = S | S bytes of system information | records (each L | L bytes)
//
// The zlib stream uses the default level, window and memory settings after a
// 1024-byte preset dictionary (its header names the dictionary's Adler-32); the
// trace server inflates with the same dictionary. The upload package is the
// CRC-16/ARC of one file's content as a 4-byte big-endian number, then that
// content. New chunks never go into the file being uploaded: the files alternate.
//
// No lock of its own: the tracker calls every operation under its lock.
// Results are the codes of CQDFile.h (0 for success).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "Platform/Runtime/Value.h"
#include "Platform/Security/DeflateStream.h"

class CQDFileImp;

class QDSEngine {
public:
    static constexpr size_t kDictionarySize = 1024;
    static constexpr const char* kBackSuffix = ".back";

    QDSEngine();
    // Merges and closes the trace files (normal process exit, unless CloseFiles ran).
    ~QDSEngine();
    QDSEngine(const QDSEngine&) = delete;
    QDSEngine& operator=(const QDSEngine&) = delete;

    // Allocates the buffers, takes the preset dictionary (exactly kDictionarySize
    // bytes, else kFailed), opens both trace files for reading and appending and
    // answers the back file's open result. A back file holding data at start is
    // uploaded first and receives the new chunks until then.
    int Init(const std::string& path, uint32_t systemInfoCapacity, uint32_t recordCapacity,
             std::span<const uint8_t> dictionary);
    // Appends one chunk: kNotReady before a successful Init, kFailed for a missing
    // or empty part or one beyond its capacity, the compressor's code when the
    // compressed payload does not fit.
    int Write(const uint8_t* systemInfo, size_t systemInfoLength, const uint8_t* records, size_t recordsLength);
    // Flushes both files; their sizes plus 4, or 0 when the sum is below 5.
    uint64_t GetPendingSize();
    // The upload package of the file whose turn it is. 0 with an empty package when
    // the file holds 4 bytes or less; kFailed without a destination or when the file
    // cannot be read whole.
    int GetPackage(Bytes* package);
    // Discards the file the last package was taken from.
    int ClearUploaded();
    // Closes the files as they are, without merging (what a killed process leaves).
    void CloseFiles();

    bool IsReady() const { return ready_; }
    bool UploadFromBack() const { return uploadFromBack_; }
    bool WriteToBack() const { return writeToBack_; }

private:
    void Shutdown();
    static int AppendFile(CQDFileImp& from, CQDFileImp& to);

    std::unique_ptr<CQDFileImp> main_;
    std::unique_ptr<CQDFileImp> back_;
    uint32_t systemInfoCapacity_ = 0;
    uint32_t recordCapacity_ = 0;
    bool ready_ = false;
    bool uploadFromBack_ = false;
    bool writeToBack_ = false;
    std::unique_ptr<uint8_t[]> dictionary_;
    std::unique_ptr<uint8_t[]> payload_;
    std::unique_ptr<uint8_t[]> chunk_;
    // Kept across chunks, so a chunk allocates nothing.
    DeflateStream stream_;
};
