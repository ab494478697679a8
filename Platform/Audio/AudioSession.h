// The process's audio session: its category, whether it is active, the current
// output route (a text for logs; empty means the ringer is silenced), the
// mix-with-others override and the input's availability. Nothing is heard; the
// session only keeps what it is told so that tests can read it.
//
// initialize() installs the one interruption listener (a later call answers
// kAudioSessionAlreadyInitialized). Tests begin and end interruptions; the
// listener hears them on the main thread. Property listeners are kept but the
// stand-in never changes a route or the input on its own, so they are not called.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Audio/CoreAudioTypes.h"
#include "Platform/Runtime/NSObject.h"

// Categories, as the session's string constants; the numeric session API's names
// stand for the same categories.
inline constexpr const char* AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* AVAudioSessionCategoryRecord = "AVAudioSessionCategoryRecord";
inline constexpr const char* AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";
inline constexpr const char* kAudioSessionCategory_MediaPlayback = AVAudioSessionCategoryPlayback;
inline constexpr const char* kAudioSessionCategory_RecordAudio = AVAudioSessionCategoryRecord;
inline constexpr const char* kAudioSessionCategory_PlayAndRecord = AVAudioSessionCategoryPlayAndRecord;

using AudioSessionPropertyID = uint32_t;
inline constexpr AudioSessionPropertyID kAudioSessionProperty_AudioRouteChange = fourCharCode("roch");
inline constexpr AudioSessionPropertyID kAudioSessionProperty_AudioInputAvailable = fourCharCode("aiav");

enum : uint32_t {
    kAudioSessionEndInterruption = 0,
    kAudioSessionBeginInterruption = 1,
};

class AudioSession final : public NSObject {
    QD_CLASS(AudioSession, NSObject)
public:
    using InterruptionListener = std::function<void(uint32_t interruptionState)>;
    using PropertyListener = std::function<void(AudioSessionPropertyID property)>;

    static std::shared_ptr<AudioSession> sharedInstance();
    AudioSession() = default;

    OSStatus initialize(InterruptionListener listener);
    bool isInitialized() const;

    // An unknown category is refused (kAudioSessionUnsupportedPropertyError).
    OSStatus setCategory(const std::string& category);
    std::string category() const;
    OSStatus setActive(bool active);
    bool isActive() const;
    OSStatus addPropertyListener(AudioSessionPropertyID property, PropertyListener listener);
    size_t propertyListenerCount() const;
    bool audioInputAvailable() const;
    // kAudioSessionProperty_AudioRoute: "Speaker" unless a test sets another.
    std::string audioRoute() const;
    // kAudioSessionProperty_OverrideCategoryMixWithOthers.
    OSStatus setOverrideCategoryMixWithOthers(bool mix);
    bool overrideCategoryMixWithOthers() const;

    // ----- for tests
    void setAudioRoute(std::string route);
    // The interruption listener hears kAudioSessionBeginInterruption / End on the
    // main thread (at once when called there); the session goes inactive at a begin.
    void beginInterruption();
    void endInterruption();

private:
    void interrupt(uint32_t state);

    mutable std::mutex mutex_;
    bool initialized_ = false;
    InterruptionListener interruptionListener_;
    std::vector<std::pair<AudioSessionPropertyID, PropertyListener>> propertyListeners_;
    std::string category_ = AVAudioSessionCategorySoloAmbient;
    bool active_ = false;
    bool mixWithOthers_ = false;
    std::string route_ = "Speaker";
};
