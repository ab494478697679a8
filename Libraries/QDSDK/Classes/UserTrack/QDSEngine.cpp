/*
 * Stores trace batches as compressed chunks in two append-only files and hands out one file at a
 * time as an upload package. Init allocates the payload and chunk buffers and opens both files.
 * Write builds a payload, deflates it with the preset dictionary and appends it to the file that
 * writeToBack_ names. GetPackage reads the file that uploadFromBack_ names and points writeToBack_
 * at the other file; ClearUploaded then truncates the uploaded file and flips uploadFromBack_, so
 * writing and uploading alternate between the files. Shutdown, run from the destructor, appends
 * one file onto the other when both hold data.
 */
#include "QDSEngine.h"

#include <cstring>
#include <new>

#include "CQDFileImp.h"
#include "QDString.h"
#include "Platform/Security/CRC16.h"

namespace {

// Writes the four bytes most significant first, e.g. 2308 (0x904) becomes 00 00 09 04.
void putBigEndian(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value >> 24);
    at[1] = uint8_t(value >> 16);
    at[2] = uint8_t(value >> 8);
    at[3] = uint8_t(value);
}

}  // namespace

QDSEngine::QDSEngine() = default;

QDSEngine::~QDSEngine() {
    // Does nothing when CloseFiles has already released the files, because Shutdown needs both
    // file objects.
    Shutdown();
}

int QDSEngine::Init(const std::string& path, uint32_t systemInfoCapacity, uint32_t recordCapacity,
                    std::span<const uint8_t> dictionary) {
    // Releases files from an earlier call and clears the flags first, so a failed Init leaves the
    // engine not ready.
    CloseFiles();
    ready_ = uploadFromBack_ = writeToBack_ = false;
    if (dictionary.size() != kDictionarySize) return QDSError::kFailed;
    systemInfoCapacity_ = systemInfoCapacity;
    recordCapacity_ = recordCapacity;
    // Room for the 4-byte length prefix plus both parts at full capacity; the chunk buffer adds 8
    // bytes for the P and C header.
    size_t payloadSize = size_t(systemInfoCapacity) + recordCapacity + 4;
    dictionary_.reset(new (std::nothrow) uint8_t[kDictionarySize]);
    payload_.reset(new (std::nothrow) uint8_t[payloadSize]);
    chunk_.reset(new (std::nothrow) uint8_t[payloadSize + 8]);
    if (!dictionary_ || !payload_ || !chunk_) return QDSError::kNoMemory;
    std::memcpy(dictionary_.get(), dictionary.data(), kDictionarySize);
    if (!stream_.ready()) return QDSError::kNoMemory;

    main_.reset(new (std::nothrow) CQDFileImp);
    back_.reset(new (std::nothrow) CQDFileImp);
    if (!main_ || !back_) return QDSError::kFailed;
    QDString backPath(path.c_str());
    backPath.Append(kBackSuffix);
    if (!backPath.IsValid()) return QDSError::kFailed;
    int mainResult = main_->Open(path.c_str(), kQDFileAppendUpdate);
    int backResult = back_->OpenW(backPath.Data(), kQDFileAppendUpdate);
    ready_ = mainResult == QDSError::kOK && backResult == QDSError::kOK;
    // A non-empty back file at start is uploaded first, and new chunks join it until GetPackage
    // takes it; after that, writes switch to the main file.
    if (back_->GetSize() > 0) uploadFromBack_ = writeToBack_ = true;
    return backResult;
}

int QDSEngine::Write(const uint8_t* systemInfo, size_t systemInfoLength, const uint8_t* records, size_t recordsLength) {
    if (!ready_) return QDSError::kNotReady;
    if (!systemInfo || !records || systemInfoLength == 0 || recordsLength == 0) return QDSError::kFailed;
    if (systemInfoLength > systemInfoCapacity_ || recordsLength > recordCapacity_) return QDSError::kFailed;

    // Example: 300 bytes of system information and 2000 of records give a 2304-byte payload, never
    // more than room since each part is within its capacity.
    size_t payloadLength = 4 + systemInfoLength + recordsLength;
    size_t room = size_t(systemInfoCapacity_) + recordCapacity_ + 4;
    putBigEndian(payload_.get(), uint32_t(systemInfoLength));
    std::memcpy(payload_.get() + 4, systemInfo, systemInfoLength);
    std::memcpy(payload_.get() + 4 + systemInfoLength, records, recordsLength);

    // One finishing compressor call after the dictionary.
    long packed = stream_.compress(std::span<const uint8_t>(payload_.get(), payloadLength),
                                   std::span<uint8_t>(chunk_.get() + 8, room),
                                   std::span<const uint8_t>(dictionary_.get(), kDictionarySize));
    // A negative result means the deflated stream did not fit in room bytes, and nothing is
    // written.
    if (packed < 0) return Z_BUF_ERROR;
    uint32_t compressed = uint32_t(packed);
    putBigEndian(chunk_.get(), uint32_t(payloadLength));
    putBigEndian(chunk_.get() + 4, compressed);

    // The target is the file that is not awaiting upload, as the last GetPackage set it.
    CQDFileImp& target = writeToBack_ ? *back_ : *main_;
    if (int seek = target.Seek(kQDSeekEnd, 0); seek != QDSError::kOK) return seek;
    // The end offset before writing; it cuts the file back when the write or the flush fails, so
    // the file holds only whole chunks.
    int64_t before = target.Tell();
    size_t length = size_t(compressed) + 8;
    if (target.Write(chunk_.get(), length) != length) {
        // A chunk written in part would hide every later one from the server: take it back.
        target.Shorten(before);
        return QDSError::kFailed;
    }
    if (int flush = target.Flush(); flush != QDSError::kOK) {
        target.Shorten(before);
        return flush;
    }
    return QDSError::kOK;
}

uint64_t QDSEngine::GetPendingSize() {
    uint64_t sum = 0;
    for (CQDFileImp* file : {main_.get(), back_.get()}) {
        if (!file) continue;
        file->Flush();
        sum += uint64_t(file->GetSize());
    }
    // The 4 added bytes match the checksum prefix of a package; e.g. files of 100 and 0 bytes give
    // 104.
    return sum < 5 ? 0 : sum + 4;
}

int QDSEngine::GetPackage(Bytes* package) {
    if (!package) return QDSError::kFailed;
    package->clear();
    CQDFileImp* source = uploadFromBack_ ? back_.get() : main_.get();
    if (!source) return QDSError::kOK;
    source->Flush();
    int64_t size = source->GetSize();
    // A file of 4 bytes or less cannot hold a whole chunk (the header alone is 8), so nothing is
    // packaged.
    if (size <= 4) return QDSError::kOK;
    // From here new chunks go to the other file, even if the read below fails.
    writeToBack_ = source == main_.get();
    try {
        package->resize(size_t(size) + 4);
    } catch (const std::bad_alloc&) {
        package->clear();
        return QDSError::kFailed;
    }
    if (source->Seek(kQDSeekBegin, 0) != QDSError::kOK || source->Read(package->data() + 4, size_t(size)) != size_t(size)) {
        package->clear();
        return QDSError::kFailed;
    }
    // A CRC-16 value fills only the low two bytes, so a package's first two bytes are zero.
    putBigEndian(package->data(), CRC16::arc(std::span<const uint8_t>(package->data() + 4, size_t(size))));
    return QDSError::kOK;
}

int QDSEngine::ClearUploaded() {
    // Truncates the file whose turn it was and gives the turn to the other file, which has been
    // taking the new chunks.
    CQDFileImp* file = uploadFromBack_ ? back_.get() : main_.get();
    uploadFromBack_ = !uploadFromBack_;
    return file ? file->Truncate() : QDSError::kFailed;
}

void QDSEngine::CloseFiles() {
    if (main_) main_->Close();
    if (back_) back_->Close();
    main_.reset();
    back_.reset();
    ready_ = false;
}

int QDSEngine::AppendFile(CQDFileImp& from, CQDFileImp& to) {
    uint8_t buffer[4096];
    // Copies in 4096-byte blocks from the start of from onto the end of to; a Read answering 0
    // ends the loop, and a short write cuts to back to its old length.
    if (from.Seek(kQDSeekBegin, 0) != QDSError::kOK || to.Seek(kQDSeekEnd, 0) != QDSError::kOK) return QDSError::kSeekFailed;
    int64_t before = to.Tell();
    while (size_t n = from.Read(buffer, sizeof buffer)) {
        if (to.Write(buffer, n) != n) {
            to.Shorten(before);
            return QDSError::kFailed;
        }
    }
    return to.Flush();
}

void QDSEngine::Shutdown() {
    if (!main_ || !back_) return;
    if (main_->IsOpen() && back_->IsOpen()) {
        main_->Flush();
        back_->Flush();
        // Merging is needed only when both files hold data: the receiving file's chunks go after
        // the other file's content, and the receiving file is emptied only when that copy is
        // whole.
        if (main_->GetSize() > 0 && back_->GetSize() > 0) {
            CQDFileImp& receiving = writeToBack_ ? *back_ : *main_;
            CQDFileImp& other = writeToBack_ ? *main_ : *back_;
            // Only an appended copy that is whole lets the receiving file go.
            if (AppendFile(receiving, other) == QDSError::kOK) receiving.Truncate();
        }
    }
    if (main_->IsOpen()) main_->Flush();
    CloseFiles();
}
