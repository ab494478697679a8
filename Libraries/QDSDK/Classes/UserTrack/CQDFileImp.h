// A trace file on the C library's buffered streams.
#pragma once

#include <cstdio>
#include <string>

#include "CQDFile.h"

class CQDFileImp : public CQDFile {
public:
    // Longest path OpenW takes, in UTF-8 bytes with the terminating zero.
    static constexpr size_t kMaxPathBytes = 260;

    CQDFileImp() = default;
    ~CQDFileImp() override;

    const char* GetClassName() const override { return "CQDFileImp"; }
    bool IsKindOf(const char* className) const override;

    int Open(const char* path, int mode = kQDFileAppendUpdate) override;
    // A path whose UTF-8 form does not fit kMaxPathBytes is not opened (kOpenFailed).
    int OpenW(const char32_t* path, int mode = kQDFileAppendUpdate) override;
    size_t Read(void* buffer, size_t length) override;
    size_t Write(const void* data, size_t length) override;
    int Flush() override;
    int Seek(int origin, int64_t offset) override;
    int Truncate() override;
    int64_t Tell() override;
    bool IsOpen() const override { return file_ != nullptr; }
    int64_t GetSize() override;
    void Close() override;

    // Cuts the file back to a length (used to take back a chunk that was written in part).
    int Shorten(int64_t length);
    const std::string& Path() const { return path_; }

private:
    FILE* file_ = nullptr;
    std::string path_;
    int mode_ = kQDFileAppendUpdate;
};
