// Plays one voice message. Made from WAV (or CAF) bytes, or from the address of
// the message's AMR file: the decoded WAV is kept in the media data cache under
// the address, so a message is downloaded and decoded once. Only http and https
// addresses are fetched; a failed download, an answer that is no AMR file, or any
// other kind of address leaves the player without data, and startPlay answers NO;
// so does an answer larger than kMaxVoiceDownloadBytes. The main thread fetches
// with loadVoiceURL, which does not wait for the network; the initializer from an
// address waits on its thread for the download.
//
// The delegate (not retained) is handed to the platform player, which tells it when
// playback ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Audio/AVAudioPlayer.h"
#include "Platform/Runtime/NSObject.h"

class HTTPRequest;

class AudioPlayer final : public NSObject {
    QD_CLASS(AudioPlayer, NSObject)
public:
    static constexpr float kVolume = 0.5f;
    static constexpr const char* kDownloadedAmrName = "play.amr";
    static constexpr const char* kDecodedWavName = "play.wav";
    // The largest voice file fetched: over ten minutes at AMR-NB's highest rate, far
    // beyond any recording, so a hostile answer cannot fill the disk with its WAV.
    static constexpr size_t kMaxVoiceDownloadBytes = size_t(1) << 20;

    // initAudioPlayerWithData:withDelegate:
    AudioPlayer(std::optional<Bytes> data, std::weak_ptr<AVAudioPlayerDelegate> delegate);
    ~AudioPlayer() override;
    static std::shared_ptr<AudioPlayer> initAudioPlayerWithDataWithDelegate(
        std::optional<Bytes> data, std::weak_ptr<AVAudioPlayerDelegate> delegate);
    // initAudioPlayerWithSDCacheKey:withDelegate:
    static std::shared_ptr<AudioPlayer> initAudioPlayerWithSDCacheKeyWithDelegate(
        const std::string& url, std::weak_ptr<AVAudioPlayerDelegate> delegate);
    // The WAV bytes of the voice message at url: from the cache, else downloaded,
    // decoded and cached. Nothing when it cannot be had. Waits for the download.
    static std::optional<Bytes> wavDataForVoiceURL(const std::string& url);
    // The same bytes without waiting: done gets them (or nothing) at once from the cache
    // or for an address that is not fetched, answering nullptr; otherwise the download
    // runs on the network queue and done runs on the main run loop once it is decoded,
    // and the download under way is answered (clearDelegatesAndCancel drops it unreported).
    static std::shared_ptr<HTTPRequest> loadVoiceURL(const std::string& url,
                                                     std::function<void(std::optional<Bytes>)> done);

    bool startPlay();
    void pausePlay();
    void stopPlaying();
    // The platform player's answer; NO without one.
    bool isPlaying() const;
    float averagePowerForChannel(uint32_t channel) const;
    // The duration of the data in seconds (0 when it cannot be played).
    float getSoundTimeLenth() const;

    const std::optional<Bytes>& data() const { return data_; }
    bool isPause() const { return isPause_; }
    void setIsPlaying(bool playing) { isPlaying_ = playing; }
    std::weak_ptr<AVAudioPlayerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<AVAudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<AVAudioPlayer>& audioPlayer() const { return audioPlayer_; }
    void setAudioPlayer(std::shared_ptr<AVAudioPlayer> player) { audioPlayer_ = std::move(player); }

private:
    std::optional<Bytes> data_;
    std::shared_ptr<AVAudioPlayer> audioPlayer_;
    bool isPlaying_ = false;
    bool isPause_ = false;
    std::weak_ptr<AVAudioPlayerDelegate> delegate_;
};
