// A player of WAV or CAF linear-PCM bytes. Nothing is heard: playing moves the
// position with the run loop's clock, and the end is reported to the delegate on
// the run loop of the thread that called play() once the sound (times the loops)
// has run. pause() keeps the position, stop() keeps it too but a sound that played
// to its end starts again from 0. Bytes it cannot read give a decode error.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "Platform/Audio/AVAudioPlayerDelegate.h"
#include "Platform/Audio/AudioLevelMeter.h"
#include "Platform/Audio/PCMAudioData.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

class NSTimer;

class AVAudioPlayer final : public NSObject {
    QD_CLASS(AVAudioPlayer, NSObject)
public:
    // A player over the bytes, or the decode error.
    static Result<std::shared_ptr<AVAudioPlayer>> initWithDataError(const Bytes& data);
    AVAudioPlayer() = default;
    ~AVAudioPlayer() override;

    bool prepareToPlay();
    // Starts or resumes at currentTime(); answers NO only for a sound of no samples.
    bool play();
    void pause();
    void stop();
    bool isPlaying() const;

    double duration() const;
    // Seconds into the sound (within the current loop).
    double currentTime() const;
    void setCurrentTime(double seconds);
    float volume() const;
    // Clamped to 0...1.
    void setVolume(float volume);
    // Extra plays after the first; negative plays until stopped.
    int numberOfLoops() const;
    void setNumberOfLoops(int loops);
    uint32_t numberOfChannels() const { return audio_.channels; }

    bool isMeteringEnabled() const { return meter_.isEnabled(); }
    void setMeteringEnabled(bool enabled) { meter_.setEnabled(enabled); }
    // Measures the 0.1 s of sound before the current position.
    void updateMeters();
    // Decibels at the last updateMeters(); kAudioLevelFloorDB while metering is off.
    float averagePowerForChannel(uint32_t channel) const { return meter_.averagePowerForChannel(channel); }
    float peakPowerForChannel(uint32_t channel) const { return meter_.peakPowerForChannel(channel); }

    std::weak_ptr<AVAudioPlayerDelegate> delegate() const;
    void setDelegate(std::weak_ptr<AVAudioPlayerDelegate> delegate);

private:
    double positionLocked() const;
    void scheduleEndLocked();
    void cancelEndLocked();
    void reachedEnd();

    mutable std::mutex mutex_;
    PCMAudioData audio_;
    bool playing_ = false;
    double startedAt_ = 0;    // clock time at which playing began / resumed
    double startOffset_ = 0;  // seconds into the sound (all loops counted) at that time
    double pausedOffset_ = 0;
    float volume_ = 1;
    int loops_ = 0;
    AudioLevelMeter meter_;
    std::shared_ptr<NSTimer> endTimer_;
    std::weak_ptr<AVAudioPlayerDelegate> delegate_;
};
