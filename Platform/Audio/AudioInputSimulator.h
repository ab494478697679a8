// The simulated microphone behind every input queue and recorder: a generated tone
// (the default, 440 Hz), silence, or the samples of a WAV/CAF file, read from the
// start for each recording and followed by silence once they run out.
//
// Tests may also say which sample time the next input buffer reports
// (setNextSampleTime); later buffers count on from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSError.h"

class AudioInputSimulator {
public:
    static AudioInputSimulator& shared();

    // A sine tone; amplitude is a fraction of full scale (clamped to 0...1).
    void useTone(double frequency = 440, double amplitude = 0.25);
    void useSilence();
    // Mono samples at their own rate (read at other rates by nearest sample).
    void useSamples(std::vector<int16_t> samples, double sampleRate);
    // The first channel of a 16-bit PCM WAV or CAF file; an unreadable file is an
    // error and leaves the input as it was.
    Status useAudioFile(const std::string& path);
    // The sound file the configuration names for the microphone
    // ("device.microphoneSoundFile", a path of its own or relative to the resources
    // directory); silence when it names none. A file that cannot be read is an error
    // and leaves silence.
    Status useConfiguredInput();

    void setNextSampleTime(double sampleTime);
    // Answers and forgets the time set for the next buffer.
    std::optional<double> takeNextSampleTime();

    // count samples from position (in samples since the recording began) at sampleRate.
    void readSamples(double sampleRate, uint64_t position, int16_t* out, size_t count) const;

    // The default tone, no sample time set.
    void reset();

private:
    struct Source {
        enum class Kind { Tone, Samples } kind = Kind::Tone;
        double frequency = 440;
        double amplitude = 0.25;
        std::vector<int16_t> samples;
        double sampleRate = 8000;
    };
    mutable std::mutex mutex_;
    std::shared_ptr<const Source> source_ = std::make_shared<Source>();
    std::optional<double> nextSampleTime_;
};
