/*
 * Implements the shared audio session as mutex-guarded fields that setters store and getters
 * return unchanged. Only setCategory checks its input, against the five category constants. An
 * interruption copies the listener under the lock and posts the call to the main thread outside
 * it, so a listener that calls back into the session does not block on mutex_.
 */
#include "Platform/Audio/AudioSession.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Platform/RunLoop/PerformSelector.h"

QD_IMPLEMENT_CLASS(AudioSession)

std::shared_ptr<AudioSession> AudioSession::sharedInstance() {
    // A function-local static is built once, safely across threads, and every caller shares it.
    static const auto session = std::make_shared<AudioSession>();
    return session;
}

OSStatus AudioSession::initialize(InterruptionListener listener) {
    std::lock_guard lock(mutex_);
    // A second call keeps the first listener and drops the new one.
    if (initialized_) return kAudioSessionAlreadyInitialized;
    initialized_ = true;
    interruptionListener_ = std::move(listener);
    return noErr;
}

bool AudioSession::isInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

OSStatus AudioSession::setCategory(const std::string& category) {
    static constexpr std::array<std::string_view, 5> known = {
        AVAudioSessionCategoryAmbient, AVAudioSessionCategorySoloAmbient, AVAudioSessionCategoryPlayback,
        AVAudioSessionCategoryRecord, AVAudioSessionCategoryPlayAndRecord};
    // Matching is by content, so any string equal to a constant's text is accepted. known never
    // changes, so this check needs no lock.
    if (std::find(known.begin(), known.end(), category) == known.end()) return kAudioSessionUnsupportedPropertyError;
    std::lock_guard lock(mutex_);
    category_ = category;
    return noErr;
}

std::string AudioSession::category() const {
    std::lock_guard lock(mutex_);
    return category_;
}

OSStatus AudioSession::setActive(bool active) {
    std::lock_guard lock(mutex_);
    active_ = active;
    return noErr;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

OSStatus AudioSession::addPropertyListener(AudioSessionPropertyID property, PropertyListener listener) {
    std::lock_guard lock(mutex_);
    propertyListeners_.emplace_back(property, std::move(listener));
    return noErr;
}

size_t AudioSession::propertyListenerCount() const {
    std::lock_guard lock(mutex_);
    return propertyListeners_.size();
}

bool AudioSession::audioInputAvailable() const { return true; }

std::string AudioSession::audioRoute() const {
    std::lock_guard lock(mutex_);
    return route_;
}

OSStatus AudioSession::setOverrideCategoryMixWithOthers(bool mix) {
    std::lock_guard lock(mutex_);
    mixWithOthers_ = mix;
    return noErr;
}

bool AudioSession::overrideCategoryMixWithOthers() const {
    std::lock_guard lock(mutex_);
    return mixWithOthers_;
}

void AudioSession::setAudioRoute(std::string route) {
    std::lock_guard lock(mutex_);
    route_ = std::move(route);
}

void AudioSession::beginInterruption() { interrupt(kAudioSessionBeginInterruption); }

void AudioSession::endInterruption() { interrupt(kAudioSessionEndInterruption); }

void AudioSession::interrupt(uint32_t state) {
    InterruptionListener listener;
    {
        std::lock_guard lock(mutex_);
        // Only a begin touches active_. After an end the session stays inactive until
        // setActive(true).
        if (state == kAudioSessionBeginInterruption) active_ = false;
        listener = interruptionListener_;
    }
    // Without a listener nothing is posted. The lambda holds its own copy of the listener, so a
    // later change to interruptionListener_ does not affect a call already posted.
    if (listener) performOnMainThread([listener, state] { listener(state); }, false);
}
