/*
 * Writes CAF files of signed 16-bit linear PCM. createWithURL opens the file and writes a 68-byte
 * header whose data size is all ones, meaning unknown. writePackets places packets at kDataOffset
 * plus the packet index times the packet size, flushes, and tracks the furthest byte written.
 * close(), which the destructor also calls, rewrites the header with the real size and releases
 * the FILE. mutex_ guards the open FILE and the byte count. Magic cookie calls are refused.
 */
#include "Platform/Audio/AudioFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

QD_IMPLEMENT_CLASS(AudioFile)

namespace {

// Writes the low `bytes` bytes of v, most significant first: v 0x0102 with 2 bytes gives 01 02.
void putBE(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// Header layout in bytes: file header 8, desc chunk header 12, desc body 32, data chunk header 12,
// edit count 4, for 68 in total. This is why kDataOffset is 68.
std::vector<uint8_t> cafHeader(const AudioStreamBasicDescription& f, int64_t dataChunkSize) {
    std::vector<uint8_t> h;
    h.insert(h.end(), {'c', 'a', 'f', 'f'});
    putBE(h, 1, 2);  // version
    putBE(h, 0, 2);  // flags
    h.insert(h.end(), {'d', 'e', 's', 'c'});
    putBE(h, 32, 8);
    uint64_t rateBits;
    // Copies the double's bit pattern so the rate is stored as a big-endian IEEE double.
    std::memcpy(&rateBits, &f.mSampleRate, sizeof rateBits);
    putBE(h, rateBits, 8);
    putBE(h, kAudioFormatLinearPCM, 4);
    putBE(h, 2, 4);  // little-endian integer samples
    putBE(h, f.mBytesPerPacket, 4);
    putBE(h, f.mFramesPerPacket, 4);
    putBE(h, f.mChannelsPerFrame, 4);
    putBE(h, f.mBitsPerChannel, 4);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    // A size of -1 is written as eight 0xFF bytes, which marks the data chunk as running to the
    // end of the file.
    putBE(h, uint64_t(dataChunkSize), 8);
    putBE(h, 0, 4);  // edit count
    return h;
}

}  // namespace

AudioFile::~AudioFile() { close(); }

OSStatus AudioFile::createWithURL(const std::string& path, AudioFileTypeID type,
                                  const AudioStreamBasicDescription& format, uint32_t flags,
                                  std::shared_ptr<AudioFile>* outFile) {
    if (!outFile) return kAudioFileUnspecifiedError;
    *outFile = nullptr;
    if (type != kAudioFileCAFType) return kAudioFileUnsupportedFileTypeError;
    if (!format.isSigned16BitPCM()) return kAudioFormatUnsupportedDataFormatError;
    if (path.empty()) return kAudioFileUnspecifiedError;
    // With kAudioFileFlags_EraseFile an existing file is truncated. Without it, O_EXCL makes open
    // fail on an existing file, which is reported as kAudioFilePermissionsError.
    int oflags = O_RDWR | O_CREAT | O_CLOEXEC | ((flags & kAudioFileFlags_EraseFile) ? O_TRUNC : O_EXCL);
    // Recordings are the user's own: private (0600), like everything the application keeps.
    int fd = ::open(path.c_str(), oflags, 0600);
    if (fd < 0) return kAudioFilePermissionsError;
    // If fdopen fails, the descriptor is closed here because no FILE owns it yet.
    FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        ::close(fd);
        return kAudioFilePermissionsError;
    }
    auto header = cafHeader(format, -1);
    static_assert(kDataOffset == 68);
    // The header is flushed before the object is returned, so even a file that is never closed
    // starts with a readable header.
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size() || std::fflush(file) != 0) {
        std::fclose(file);
        return kAudioFilePermissionsError;
    }
    auto f = std::make_shared<AudioFile>();
    f->path_ = path;
    f->format_ = format;
    f->file_ = file;
    *outFile = std::move(f);
    return noErr;
}

OSStatus AudioFile::writePackets(bool, uint32_t numBytes, int64_t startingPacket, uint32_t* ioNumPackets,
                                 const void* data) {
    std::lock_guard lock(mutex_);
    if (!file_) return kAudioFileNotOpenError;
    // data may be null only when no packets are asked for.
    if (!ioNumPackets || startingPacket < 0 || (!data && *ioNumPackets)) return kAudioFileUnspecifiedError;
    uint32_t bytesPerPacket = format_.mBytesPerPacket;
    // Writes no more packets than numBytes holds: 10 bytes at 4 bytes per packet allows 2.
    uint32_t packets = std::min<uint32_t>(*ioNumPackets, numBytes / bytesPerPacket);
    uint64_t offset = uint64_t(startingPacket) * bytesPerPacket;
    size_t length = size_t(packets) * bytesPerPacket;
    // Offsets are bounded before being cast to long for fseek. On failure, zero packets are
    // reported.
    if (offset > uint64_t(INT64_MAX / 2) || std::fseek(file_, long(kDataOffset + offset), SEEK_SET) != 0) {
        *ioNumPackets = 0;
        return kAudioFileUnspecifiedError;
    }
    size_t written = length ? std::fwrite(data, 1, length, file_) : 0;
    std::fflush(file_);
    *ioNumPackets = uint32_t(written / bytesPerPacket);
    // Keeps the furthest end written, so rewriting earlier packets never shrinks the recorded data
    // size.
    dataBytes_ = std::max<uint64_t>(dataBytes_, offset + uint64_t(*ioNumPackets) * bytesPerPacket);
    return written == length ? noErr : kAudioFileUnspecifiedError;
}

// Reports a cookie of size 0 that cannot be written, alongside the unsupported-property status.
OSStatus AudioFile::magicCookieDataInfo(uint32_t* outSize, bool* outWritable) const {
    if (outSize) *outSize = 0;
    if (outWritable) *outWritable = false;
    return kAudioFileUnsupportedPropertyError;
}

OSStatus AudioFile::setMagicCookieData(const void*, uint32_t) { return kAudioFileUnsupportedPropertyError; }

OSStatus AudioFile::close() {
    std::lock_guard lock(mutex_);
    if (!file_) return kAudioFileNotOpenError;
    // The data chunk's size includes its 4-byte edit count, hence the +4.
    auto header = cafHeader(format_, int64_t(dataBytes_ + 4));
    bool ok =
        std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header.data(), 1, header.size(), file_) == header.size();
    // fclose runs even if the header rewrite failed. file_ is then cleared, so a later close(),
    // such as the destructor's, returns kAudioFileNotOpenError and touches nothing.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok ? noErr : kAudioFileUnspecifiedError;
}
