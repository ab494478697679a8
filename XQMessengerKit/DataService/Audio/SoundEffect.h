// A short system sound (the message tones) and the vibration. The tones stay
// silent while a voice recording is in progress; the vibration does not.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Audio/CoreAudioTypes.h"
#include "Platform/Runtime/NSObject.h"

class SoundEffect final : public NSObject {
    QD_CLASS(SoundEffect, NSObject)
public:
    // nil for a nil path, and for a sound that cannot be loaded (logged).
    static std::shared_ptr<SoundEffect> soundEffectWithContentsOfFile(const std::optional<std::string>& path);
    static std::shared_ptr<SoundEffect> initWithContentsOfFile(const std::optional<std::string>& path);
    explicit SoundEffect(SystemSoundID soundID) : soundID_(soundID) {}
    ~SoundEffect() override;

    void play();
    void vibration();
    SystemSoundID soundID() const { return soundID_; }

private:
    SystemSoundID soundID_ = 0;
};
