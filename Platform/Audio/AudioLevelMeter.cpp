/*
 * Holds a meter's enabled flag and per-channel levels under one mutex. update() stores levels only
 * while enabled, and reads give kAudioLevelFloorDB while disabled or for an unknown channel.
 * Disabling keeps the stored levels, so re-enabling shows them until the next update().
 * setChannelCount resets every channel to the floor.
 */
#include "Platform/Audio/AudioLevelMeter.h"

AudioLevelMeter::AudioLevelMeter(uint32_t channels) { setChannelCount(channels); }

bool AudioLevelMeter::isEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void AudioLevelMeter::setEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

void AudioLevelMeter::setChannelCount(uint32_t channels) {
    std::lock_guard lock(mutex_);
    levels_.assign(channels, {kAudioLevelFloorDB, kAudioLevelFloorDB});
}

void AudioLevelMeter::update(std::vector<AudioQueueLevelMeterState> levels) {
    std::lock_guard lock(mutex_);
    if (enabled_) levels_ = std::move(levels);
}

float AudioLevelMeter::averagePowerForChannel(uint32_t channel) const {
    std::lock_guard lock(mutex_);
    return enabled_ && channel < levels_.size() ? levels_[channel].mAveragePower : kAudioLevelFloorDB;
}

float AudioLevelMeter::peakPowerForChannel(uint32_t channel) const {
    std::lock_guard lock(mutex_);
    return enabled_ && channel < levels_.size() ? levels_[channel].mPeakPower : kAudioLevelFloorDB;
}
