// The process's one playing voice message: starting another, starting a recording
// or deleting the message stops it. Used on the main thread, which never waits for a
// message's download: the message plays once it has arrived and is decoded; one that
// cannot be had ends at once as played unsuccessfully (the delegate hears
// audioPlayerDidFinishPlayingSuccessfully with NO).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Audio/AVAudioPlayerDelegate.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"

class AudioPlayer;
class HTTPRequest;

class GlobalSoundPlayer final : public NSObject {
    QD_CLASS(GlobalSoundPlayer, NSObject)
public:
    static std::shared_ptr<GlobalSoundPlayer> sharedSoundPlayer();

    // Stops the current message (or its download), then plays the one at url.
    void playerSoundWithKeyAndDelegate(const std::string& url, std::weak_ptr<AVAudioPlayerDelegate> delegate);
    // Stops and lets go of the current player; a download under way is dropped.
    void stopPlaySound();
    // YES while the current message plays or is being fetched to play.
    bool isPlaying() const;
    const std::shared_ptr<AudioPlayer>& audioPlayer() const { return audioPlayer_; }

private:
    void playLoadedVoice(std::optional<Bytes> wav, const std::weak_ptr<AVAudioPlayerDelegate>& delegate);

    std::shared_ptr<AudioPlayer> audioPlayer_;
    std::shared_ptr<HTTPRequest> download_;
    unsigned playGeneration_ = 0;
};
