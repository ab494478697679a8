// A recorder of the simulated microphone (AudioInputSimulator) into a file. Its
// time is the run loop's clock; when recording stops, the sound of that stretch of
// time (at most the recording's limit) is written as 16-bit PCM at the settings'
// sample rate and channel count: a WAV file for a ".wav" path, a CAF file
// otherwise, whatever format the settings name (nothing is compressed here).
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Audio/AudioLevelMeter.h"
#include "Platform/Audio/CoreAudioTypes.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

class AVAudioRecorder final : public NSObject {
    QD_CLASS(AVAudioRecorder, NSObject)
public:
    // Settings: AVSampleRateKey (default 44100), AVNumberOfChannelsKey (1 or 2,
    // default 1), AVLinearPCMBitDepthKey (16 when given). Other values are refused
    // with kAudioFormatUnsupportedDataFormatError; an empty path is an error too.
    static Result<std::shared_ptr<AVAudioRecorder>> initWithURLSettingsError(const std::string& path,
                                                                             const Dictionary& settings);
    AVAudioRecorder() = default;

    // Creates (empties) the file; NO when it cannot be created.
    bool prepareToRecord();
    bool record();
    bool recordForDuration(double seconds);
    // Writes what was recorded.
    void stop();
    bool isRecording() const;
    // Seconds recorded so far while recording, else 0.
    double currentTime() const;

    const std::string& path() const { return path_; }
    const Dictionary& settings() const { return settings_; }

    bool isMeteringEnabled() const { return meter_.isEnabled(); }
    void setMeteringEnabled(bool enabled) { meter_.setEnabled(enabled); }
    // Measures the 0.1 s of sound before now.
    void updateMeters();
    float averagePowerForChannel(uint32_t channel) const { return meter_.averagePowerForChannel(channel); }
    float peakPowerForChannel(uint32_t channel) const { return meter_.peakPowerForChannel(channel); }

private:
    double elapsedLocked() const;
    std::vector<int16_t> captureLocked(uint64_t firstFrame, size_t frames) const;
    bool writeFileLocked(const std::vector<int16_t>& samples) const;

    mutable std::mutex mutex_;
    std::string path_;
    Dictionary settings_;
    double sampleRate_ = 44100;
    uint32_t channels_ = 1;
    bool prepared_ = false;
    bool recording_ = false;
    double startedAt_ = 0;
    std::optional<double> limit_;
    AudioLevelMeter meter_;
};
