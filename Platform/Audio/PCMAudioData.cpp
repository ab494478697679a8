/*
 * Decodes WAV and CAF files by walking their chunk lists. The format fields are kept from the
 * format or description chunk, and the first data chunk after it is turned into interleaved int16
 * samples by samplesFrom. Also writes a canonical WAV file and computes RMS and peak levels. Each
 * chunk's size is checked against the bytes left before it is read.
 */
#include "Platform/Audio/PCMAudioData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

std::shared_ptr<NSError> audioError(OSStatus status, const char* message) {
    return NSError::make(NSOSStatusErrorDomain, status, message);
}

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint64_t be64(const uint8_t* p) { return (uint64_t(be32(p)) << 32) | be32(p + 4); }

// Rate and channels are checked here because WAV header values reach this point unchecked. A
// trailing partial frame is dropped: 11 bytes of stereo give 11 / 4 = 2 frames, 4 samples.
Result<PCMAudioData> samplesFrom(std::span<const uint8_t> data, double rate, uint32_t channels, bool bigEndian) {
    if (!(rate > 0 && rate <= 192000) || channels < 1 || channels > 8)
        return audioError(kAudioFormatUnsupportedDataFormatError, "unsupported sample rate or channel count");
    PCMAudioData audio;
    audio.sampleRate = rate;
    audio.channels = channels;
    size_t frames = data.size() / (2 * channels);
    audio.samples.resize(frames * channels);
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        const uint8_t* p = data.data() + 2 * i;
        audio.samples[i] = int16_t(bigEndian ? uint16_t((p[0] << 8) | p[1]) : le16(p));
    }
    return audio;
}

Result<PCMAudioData> decodeWAV(std::span<const uint8_t> b) {
    // The walk starts past the 12-byte RIFF/size/WAVE header; the RIFF size is never consulted.
    size_t pos = 12;
    std::optional<uint32_t> channels;
    double rate = 0;
    while (pos + 8 <= b.size()) {
        const uint8_t* id = b.data() + pos;
        uint64_t size = le32(b.data() + pos + 4);
        size_t body = pos + 8;
        size_t available = b.size() - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return audioError(kAudioFileInvalidFileError, "damaged format chunk");
            const uint8_t* f = b.data() + body;
            uint16_t format = le16(f);
            // 0xFFFE is the extensible format. Its real format code is the first two bytes of the
            // subformat at offset 24, so at least 26 bytes are required.
            if (format == 0xFFFE) {
                if (size < 26) return audioError(kAudioFileInvalidFileError, "damaged format chunk");
                format = le16(f + 24);
            }
            uint16_t bits = le16(f + 14);
            if (format != 1 || bits != 16)
                return audioError(kAudioFormatUnsupportedDataFormatError, "only 16-bit integer PCM is played");
            // A later fmt chunk overwrites these values.
            channels = le16(f + 2);
            rate = le32(f + 4);
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!channels) return audioError(kAudioFileInvalidFileError, "data before the format chunk");
            // A length beyond the end (a file cut short, or written while streaming) reads what is there.
            size_t length = size_t(std::min<uint64_t>(size, available));
            return samplesFrom(b.subspan(body, length), rate, *channels, false);
        }
        if (size > available) break;
        // WAV pads odd-sized chunks with one byte: a 5-byte chunk at 12 moves pos to 12 + 8 + 5 +
        // 1 = 26.
        pos = body + size_t(size) + (size & 1);
    }
    return audioError(kAudioFileInvalidFileError, "no audio data in the WAV file");
}

Result<PCMAudioData> decodeCAF(std::span<const uint8_t> b) {
    // Bytes 4–5 hold the big-endian file version, which must be 1.
    if (b.size() < 8 || (b[4] << 8 | b[5]) != 1) return audioError(kAudioFileInvalidFileError, "unknown CAF version");
    size_t pos = 8;
    bool haveDesc = false;
    double rate = 0;
    uint32_t channels = 0;
    bool bigEndian = true;
    while (pos + 12 <= b.size()) {
        const uint8_t* id = b.data() + pos;
        // A CAF chunk header is a 4-byte type and an 8-byte signed big-endian size, hence 12
        // bytes.
        int64_t size = int64_t(be64(b.data() + pos + 4));
        size_t body = pos + 12;
        size_t available = b.size() - body;
        if (std::memcmp(id, "desc", 4) == 0) {
            if (size < 32 || uint64_t(size) > available)
                return audioError(kAudioFileInvalidFileError, "damaged description");
            const uint8_t* d = b.data() + body;
            uint64_t rateBits = be64(d);
            // The sample rate is a big-endian double, so its bits are copied rather than
            // converted.
            std::memcpy(&rate, &rateBits, sizeof rate);
            uint32_t formatID = be32(d + 8), flags = be32(d + 12), bytesPerPacket = be32(d + 16),
                     framesPerPacket = be32(d + 20), bits = be32(d + 28);
            channels = be32(d + 24);
            if (formatID != kAudioFormatLinearPCM || (flags & 1) || bits != 16 || framesPerPacket != 1 ||
                channels == 0 || channels > 8 || bytesPerPacket != 2 * channels)
                return audioError(kAudioFormatUnsupportedDataFormatError, "only 16-bit integer PCM is played");
            // In the CAF description, flag bit 1 marks little-endian, the reverse of
            // kLinearPCMFormatFlagIsBigEndian.
            bigEndian = !(flags & 2);
            haveDesc = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveDesc) return audioError(kAudioFileInvalidFileError, "data before the description");
            // The data body starts with a 4-byte edit count, which is skipped below.
            if (available < 4) return audioError(kAudioFileInvalidFileError, "damaged data chunk");
            // -1: the data runs to the end of the file.
            size_t length = size < 0 ? available : size_t(std::min<uint64_t>(uint64_t(size), available));
            // A size of 100 with 60 bytes left gives a length of 60, and 56 bytes of samples are
            // read.
            if (length < 4) return audioError(kAudioFileInvalidFileError, "damaged data chunk");
            return samplesFrom(b.subspan(body + 4, length - 4), rate, channels, bigEndian);
        }
        if (size < 0 || uint64_t(size) > available) break;
        pos = body + size_t(size);
    }
    return audioError(kAudioFileInvalidFileError, "no audio data in the CAF file");
}

}  // namespace

Result<PCMAudioData> PCMAudioData::decode(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return decodeWAV(bytes);
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "caff", 4) == 0) return decodeCAF(bytes);
    return audioError(kAudioFileUnsupportedFileTypeError, "neither a WAV nor a CAF file");
}

void PCMAudioData::appendLE16(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PCMAudioData::appendLE32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

Bytes PCMAudioData::wavData() const {
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    Bytes out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // 36 counts WAVE (4), the fmt chunk (24) and the data header (8). For example, 8000 mono
    // samples give 16000 data bytes, a RIFF size of 16036 and a file of 16044 bytes.
    appendLE32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    appendLE32(out, 16);
    appendLE16(out, 1);
    appendLE16(out, uint16_t(channels));
    appendLE32(out, uint32_t(sampleRate));
    // Byte rate is rate × 2 × channels: 8000 Hz stereo gives 32000, with a block align of 4.
    appendLE32(out, uint32_t(sampleRate) * 2 * channels);
    appendLE16(out, uint16_t(2 * channels));
    appendLE16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    appendLE32(out, dataBytes);
    for (int16_t s : samples) appendLE16(out, uint16_t(s));
    return out;
}

AudioQueueLevelMeterState PCMAudioData::level(const int16_t* samples, size_t frames, uint32_t stride,
                                              uint32_t channel) {
    AudioQueueLevelMeterState state{kAudioLevelFloorDB, kAudioLevelFloorDB};
    // A null pointer, no frames or a channel outside the stride leaves both levels at the floor.
    if (!samples || frames == 0 || channel >= stride) return state;
    double sum = 0;
    int peak = 0;
    for (size_t i = 0; i < frames; ++i) {
        int s = samples[i * stride + channel];
        sum += double(s) * s;
        // abs(-32768) = 32768 fits in int, so a full-scale peak gives 0 dB.
        peak = std::max(peak, std::abs(s));
    }
    // 20·log10(amplitude / 32768): an amplitude of 3277 gives about −20 dB. Zero and anything
    // below −160 give the floor.
    auto db = [](double amplitude) {
        return amplitude <= 0 ? kAudioLevelFloorDB
                              : std::max(kAudioLevelFloorDB, float(20.0 * std::log10(amplitude / 32768.0)));
    };
    state.mAveragePower = db(std::sqrt(sum / double(frames)));
    state.mPeakPower = db(peak);
    return state;
}

AudioQueueLevelMeterState PCMAudioData::levelOfChannel(uint32_t channel, size_t first, size_t count) const {
    size_t frames = frameCount();
    // Clamping keeps the range inside the audio: with 100 frames and first = 150, first becomes
    // 100 and count 0, so floor levels come back.
    first = std::min(first, frames);
    count = std::min(count, frames - first);
    return level(samples.data() + first * channels, count, channels, channel);
}
