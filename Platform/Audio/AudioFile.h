// An audio file being written: a CAF container of linear-PCM packets, written at a
// packet index as the packets arrive and flushed each time. The data chunk's size
// is written as "to the end of the file" until close() puts the real size in, so a
// file left open by a crash still reads.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Audio/CoreAudioTypes.h"
#include "Platform/Runtime/NSObject.h"

enum AudioFileFlags : uint32_t {
    kAudioFileFlags_EraseFile = 1,
};

class AudioFile final : public NSObject {
    QD_CLASS(AudioFile, NSObject)
public:
    AudioFile() = default;
    ~AudioFile() override;

    // Creates the file at path (a file URL's path): only kAudioFileCAFType with a
    // signed 16-bit PCM format. An existing file is replaced only with
    // kAudioFileFlags_EraseFile.
    static OSStatus createWithURL(const std::string& path, AudioFileTypeID type,
                                  const AudioStreamBasicDescription& format, uint32_t flags,
                                  std::shared_ptr<AudioFile>* outFile);

    // Writes *ioNumPackets packets of data (numBytes long) starting at packet index
    // startingPacket; *ioNumPackets answers how many were written.
    OSStatus writePackets(bool useCache, uint32_t numBytes, int64_t startingPacket, uint32_t* ioNumPackets,
                          const void* data);
    // Linear PCM has no magic cookie: the property is not supported.
    OSStatus magicCookieDataInfo(uint32_t* outSize, bool* outWritable) const;
    OSStatus setMagicCookieData(const void* data, uint32_t size);
    // Puts the data size into the header and closes the file.
    OSStatus close();

    const std::string& path() const { return path_; }
    const AudioStreamBasicDescription& format() const { return format_; }

    // Offset of the first sample in the file.
    static constexpr long kDataOffset = 68;

private:
    mutable std::mutex mutex_;
    std::string path_;
    AudioStreamBasicDescription format_;
    FILE* file_ = nullptr;
    uint64_t dataBytes_ = 0;
};
