/*
 * Keeps one voice message at a time: a play request stops whatever is playing, fetches the voice
 * through AudioPlayer and plays it when it arrives. A generation counter, bumped by every stop,
 * ties each fetch to the request that made it. A late arrival for a replaced or stopped request is
 * therefore dropped.
 */
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"

#include <utility>

#include "Platform/Network/HTTPRequest.h"
#include "XQMessengerKit/DataService/Audio/AudioPlayer.h"

QD_IMPLEMENT_CLASS(GlobalSoundPlayer)

std::shared_ptr<GlobalSoundPlayer> GlobalSoundPlayer::sharedSoundPlayer() {
    static const auto player = std::make_shared<GlobalSoundPlayer>();
    return player;
}

void GlobalSoundPlayer::playerSoundWithKeyAndDelegate(const std::string& url,
                                                      std::weak_ptr<AVAudioPlayerDelegate> delegate) {
    stopPlaySound();
    // Read after stopPlaySound has bumped the counter, so this request's number differs from every
    // earlier one.
    const unsigned generation = playGeneration_;
    std::weak_ptr<GlobalSoundPlayer> weak = weakSelf<GlobalSoundPlayer>();
    auto download = AudioPlayer::loadVoiceURL(url, [weak, generation, delegate](std::optional<Bytes> wav) {
        auto player = weak.lock();
        // Stopped or replaced while it was on its way: not played.
        if (!player || player->playGeneration_ != generation) return;
        player->download_.reset();
        player->playLoadedVoice(std::move(wav), delegate);
    });
    // A download that has already finished is not kept, so isPlaying does not count a fetch that
    // is over.
    if (download && !download->isFinished()) download_ = std::move(download);
}

void GlobalSoundPlayer::playLoadedVoice(std::optional<Bytes> wav, const std::weak_ptr<AVAudioPlayerDelegate>& delegate) {
    audioPlayer_ = AudioPlayer::initAudioPlayerWithDataWithDelegate(std::move(wav), delegate);
    if (audioPlayer_->startPlay()) return;
    // Nothing to play: the message ends here, as one played unsuccessfully.
    if (auto listener = delegate.lock()) listener->audioPlayerDidFinishPlayingSuccessfully(nullptr, false);
}

void GlobalSoundPlayer::stopPlaySound() {
    ++playGeneration_;
    if (auto download = std::exchange(download_, nullptr)) download->clearDelegatesAndCancel();
    if (audioPlayer_) audioPlayer_->stopPlaying();
    audioPlayer_.reset();
}

// A pending download counts as playing, so a caller that stops on isPlaying also cancels the
// fetch.
bool GlobalSoundPlayer::isPlaying() const { return download_ || (audioPlayer_ && audioPlayer_->isPlaying()); }
