/*
 * Process-wide microphone input. The current Source is an immutable object swapped under mutex_.
 * Readers copy the pointer and generate samples without holding the lock. Samples are computed
 * from an absolute frame position, so consecutive reads continue a tone's phase or a file's
 * samples seamlessly. A one-shot sample time can be set for the next input buffer to report.
 */
#include "Platform/Audio/AudioInputSimulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Audio/PCMAudioData.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Configuration.h"

AudioInputSimulator& AudioInputSimulator::shared() {
    static AudioInputSimulator simulator;
    return simulator;
}

// Non-finite values become 0, which gives silence.
void AudioInputSimulator::useTone(double frequency, double amplitude) {
    auto s = std::make_shared<Source>();
    s->frequency = std::isfinite(frequency) ? frequency : 0;
    s->amplitude = std::isfinite(amplitude) ? std::clamp(amplitude, 0.0, 1.0) : 0;
    std::lock_guard lock(mutex_);
    source_ = std::move(s);
}

void AudioInputSimulator::useSilence() { useTone(0, 0); }

void AudioInputSimulator::useSamples(std::vector<int16_t> samples, double sampleRate) {
    auto s = std::make_shared<Source>();
    s->kind = Source::Kind::Samples;
    s->samples = std::move(samples);
    // A zero, negative or non-finite rate falls back to 8000 Hz.
    s->sampleRate = sampleRate > 0 && std::isfinite(sampleRate) ? sampleRate : 8000;
    std::lock_guard lock(mutex_);
    source_ = std::move(s);
}

Status AudioInputSimulator::useAudioFile(const std::string& path) {
    auto bytes = AtomicFile::read(path);
    if (!bytes) return bytes.error();
    auto audio = PCMAudioData::decode(*bytes);
    if (!audio) return audio.error();
    std::vector<int16_t> mono(audio->frameCount());
    // Keeps the first channel by stepping over frames: stereo L0, R0, L1, R1 gives L0, L1.
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = audio->samples[i * audio->channels];
    useSamples(std::move(mono), audio->sampleRate);
    return Ok{};
}

Status AudioInputSimulator::useConfiguredInput() {
    // Switching to silence first means a missing or unreadable file leaves silence.
    useSilence();
    std::string path = Configuration::stringForKeyPath("device.microphoneSoundFile");
    if (path.empty()) return Ok{};
    // A relative name such as "mic.wav" is looked up as the resources directory plus "/mic.wav".
    if (path.front() != '/') path = ApplicationEnvironment::resourcesDirectory() + "/" + path;
    return useAudioFile(path);
}

void AudioInputSimulator::setNextSampleTime(double sampleTime) {
    std::lock_guard lock(mutex_);
    nextSampleTime_ = sampleTime;
}

// Each time set is given out once and then cleared.
std::optional<double> AudioInputSimulator::takeNextSampleTime() {
    std::lock_guard lock(mutex_);
    auto t = nextSampleTime_;
    nextSampleTime_.reset();
    return t;
}

void AudioInputSimulator::readSamples(double sampleRate, uint64_t position, int16_t* out, size_t count) const {
    // Copying the pointer under the lock lets the source be swapped during a long read without
    // affecting this read.
    std::shared_ptr<const Source> s;
    {
        std::lock_guard lock(mutex_);
        s = source_;
    }
    if (!(sampleRate > 0)) sampleRate = 8000;
    for (size_t i = 0; i < count; ++i) {
        double t = double(position + i) / sampleRate;
        if (s->kind == Source::Kind::Tone) {
            // At amplitude 0.25 a tone peaks at lround(8191.75), which is 8192.
            out[i] = int16_t(std::lround(s->amplitude * 32767.0 * std::sin(2 * std::numbers::pi * s->frequency * t)));
        } else {
            // At another rate the index is scaled down to the source's rate. For an 8000 Hz source
            // read at 16000 Hz, position 3 maps to floor(1.5), which is 1. The 1e-9 keeps exact
            // products that land just below a whole number from rounding down a whole sample.
            uint64_t index = s->sampleRate == sampleRate
                                 ? position + i
                                 : uint64_t(std::floor(double(position + i) * s->sampleRate / sampleRate + 1e-9));
            // Positions past the end of the samples read as silence.
            out[i] = index < s->samples.size() ? s->samples[size_t(index)] : 0;
        }
    }
}

void AudioInputSimulator::reset() {
    std::lock_guard lock(mutex_);
    source_ = std::make_shared<Source>();
    nextSampleTime_.reset();
}
