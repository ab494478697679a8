// The level meter of a player or recorder: off until enabled, then the levels of
// the last measurement per channel (kAudioLevelFloorDB before any). Safe from any
// thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "Platform/Audio/CoreAudioTypes.h"

class AudioLevelMeter {
public:
    explicit AudioLevelMeter(uint32_t channels = 1);

    bool isEnabled() const;
    void setEnabled(bool enabled);
    void setChannelCount(uint32_t channels);
    // Stores a measurement (ignored while off).
    void update(std::vector<AudioQueueLevelMeterState> levels);
    // kAudioLevelFloorDB while off or for a channel it does not have.
    float averagePowerForChannel(uint32_t channel) const;
    float peakPowerForChannel(uint32_t channel) const;

private:
    mutable std::mutex mutex_;
    bool enabled_ = false;
    std::vector<AudioQueueLevelMeterState> levels_;
};
