// Signed 16-bit PCM audio in memory, read from and written to the two containers the
// stand-ins know: WAV (RIFF/WAVE, format 1 or extensible PCM) and CAF ('lpcm').
// Reading is bounds-checked throughout: bytes that are no such file give an error
// (NSOSStatusErrorDomain, kAudioFileUnsupportedFileTypeError for an unknown
// container, kAudioFormatUnsupportedDataFormatError for a sample format other than
// 16-bit integer PCM, kAudioFileInvalidFileError for a damaged one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Platform/Audio/CoreAudioTypes.h"
#include "Platform/Runtime/NSError.h"

class PCMAudioData {
public:
    double sampleRate = 8000;
    uint32_t channels = 1;
    // Interleaved samples, channels per frame.
    std::vector<int16_t> samples;

    size_t frameCount() const { return channels ? samples.size() / channels : 0; }
    double duration() const { return sampleRate > 0 ? double(frameCount()) / sampleRate : 0; }

    // The audio of a WAV or CAF file.
    static Result<PCMAudioData> decode(std::span<const uint8_t> bytes);

    // A canonical 44-byte-header WAV file of these samples.
    Bytes wavData() const;

    // Levels in decibels of one channel over frames [first, first + count) (clamped):
    // the RMS and the peak relative to full scale, kAudioLevelFloorDB for silence.
    AudioQueueLevelMeterState levelOfChannel(uint32_t channel, size_t first, size_t count) const;
    static AudioQueueLevelMeterState level(const int16_t* samples, size_t frames, uint32_t stride, uint32_t channel);

    // Little-endian helpers for the writers.
    static void appendLE16(Bytes& out, uint16_t v);
    static void appendLE32(Bytes& out, uint32_t v);
};
