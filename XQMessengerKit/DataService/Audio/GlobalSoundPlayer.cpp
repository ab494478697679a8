#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"

#include "XQMessengerKit/DataService/Audio/AudioPlayer.h"

QD_IMPLEMENT_CLASS(GlobalSoundPlayer)

std::shared_ptr<GlobalSoundPlayer> GlobalSoundPlayer::sharedSoundPlayer() {
    static const auto player = std::make_shared<GlobalSoundPlayer>();
    return player;
}

void GlobalSoundPlayer::playerSoundWithKeyAndDelegate(const std::string& url,
                                                      std::weak_ptr<AVAudioPlayerDelegate> delegate) {
    stopPlaySound();
    audioPlayer_ = AudioPlayer::initAudioPlayerWithSDCacheKeyWithDelegate(url, std::move(delegate));
    audioPlayer_->startPlay();
}

void GlobalSoundPlayer::stopPlaySound() {
    if (audioPlayer_) audioPlayer_->stopPlaying();
    audioPlayer_.reset();
}

bool GlobalSoundPlayer::isPlaying() const { return audioPlayer_ && audioPlayer_->isPlaying(); }
