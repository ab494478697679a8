// The process's one playing voice message: starting another, starting a recording
// or deleting the message stops it. Used on the main thread.
#pragma once

#include <memory>
#include <string>

#include "Platform/Audio/AVAudioPlayerDelegate.h"
#include "Platform/Runtime/NSObject.h"

class AudioPlayer;

class GlobalSoundPlayer final : public NSObject {
    QD_CLASS(GlobalSoundPlayer, NSObject)
public:
    static std::shared_ptr<GlobalSoundPlayer> sharedSoundPlayer();

    // Stops the current message, then plays the one at url.
    void playerSoundWithKeyAndDelegate(const std::string& url, std::weak_ptr<AVAudioPlayerDelegate> delegate);
    // Stops and lets go of the current player.
    void stopPlaySound();
    bool isPlaying() const;
    const std::shared_ptr<AudioPlayer>& audioPlayer() const { return audioPlayer_; }

private:
    std::shared_ptr<AudioPlayer> audioPlayer_;
};
