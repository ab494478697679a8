/*
 * Makes AudioPlayer objects from WAV bytes or from a voice address and drives the platform player
 * for them. wavDataForVoiceURL and loadVoiceURL take one path: a cache lookup by the address, then
 * an http or https request capped at kMaxVoiceDownloadBytes, then the body of a 2xx answer, then
 * decoding through play.amr and play.wav in the recording directory and storing the WAV in the
 * cache. startPlay builds the platform player from data_ on its first run and resumes it when
 * paused; getSoundTimeLenth builds a separate player only to read the duration.
 */
#include "XQMessengerKit/DataService/Audio/AudioPlayer.h"

#include <span>

#include "Platform/Audio/AudioSession.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Network/MediaDataCache.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "XQMessengerKit/DataService/Audio/AmrFileCodec.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"

QD_IMPLEMENT_CLASS(AudioPlayer)

namespace {

// The request of an http or https address; nullptr for any other.
std::shared_ptr<HTTPRequest> voiceDownloadRequest(const std::string& url) {
    auto address = NSURL::URLWithString(url);
    // An address that cannot be parsed is not fetched.
    if (!address) return nullptr;
    // Lowercased so that "HTTP" or "Https" is accepted too.
    std::string scheme = NSString::lowercaseString(address->scheme());
    if (scheme != "http" && scheme != "https") return nullptr;
    auto request = HTTPRequest::requestWithURL(address);
    request->setMaxResponseDataLength(AudioPlayer::kMaxVoiceDownloadBytes);
    return request;
}

// The body of a successful answer of an ended download; nothing otherwise.
std::optional<Bytes> voiceDownloadBody(const HTTPRequest& request) {
    int status = request.responseStatusCode();
    // A transport error, any status outside 200 to 299, or an empty body gives nothing; e.g. a 301
    // or a 204 with no body.
    if (request.error() || status < 200 || status >= 300 || request.responseData().empty()) return std::nullopt;
    return request.responseData();
}

// The AMR bytes decoded to WAV through the recording folder's files and cached under url.
std::optional<Bytes> decodedVoiceData(const std::string& url, const std::optional<Bytes>& amr) {
    if (!amr) return std::nullopt;
    std::string directory = QDAudioRecorder::recordingDirectory();
    // Each decode writes the same two fixed names in the recording directory, overwriting whatever
    // the last one left.
    std::string amrPath = path::join(directory, AudioPlayer::kDownloadedAmrName);
    std::string wavPath = path::join(directory, AudioPlayer::kDecodedWavName);
    if (!AtomicFile::write(amrPath, std::span<const uint8_t>(amr->data(), amr->size()))) return std::nullopt;
    // A file that decodes to zero frames gives nothing, and nothing is cached.
    if (amrFileToWavFile(amrPath, wavPath) <= 0) return std::nullopt;
    auto wav = AtomicFile::read(wavPath);
    if (!wav) return std::nullopt;
    // Cached before returning, so the next call for this address takes the cache path and makes no
    // request.
    MediaDataCache::sharedDataCache()->storeDataForKey(*wav, url);
    return std::move(*wav);
}

}  // namespace

AudioPlayer::AudioPlayer(std::optional<Bytes> data, std::weak_ptr<AVAudioPlayerDelegate> delegate)
    : data_(std::move(data)), delegate_(std::move(delegate)) {}

AudioPlayer::~AudioPlayer() {
    // Stops playback when the object goes away.
    if (audioPlayer_) audioPlayer_->stop();
}

std::shared_ptr<AudioPlayer> AudioPlayer::initAudioPlayerWithDataWithDelegate(
    std::optional<Bytes> data, std::weak_ptr<AVAudioPlayerDelegate> delegate) {
    return std::make_shared<AudioPlayer>(std::move(data), std::move(delegate));
}

std::shared_ptr<AudioPlayer> AudioPlayer::initAudioPlayerWithSDCacheKeyWithDelegate(
    const std::string& url, std::weak_ptr<AVAudioPlayerDelegate> delegate) {
    // A failed fetch still makes a player, only with empty data, so startPlay answers false.
    return std::make_shared<AudioPlayer>(wavDataForVoiceURL(url), std::move(delegate));
}

std::optional<Bytes> AudioPlayer::wavDataForVoiceURL(const std::string& url) {
    if (auto cached = MediaDataCache::sharedDataCache()->dataForKey(url)) return cached;
    auto request = voiceDownloadRequest(url);
    if (!request) return std::nullopt;
    // Blocks the calling thread until the request ends.
    request->startSynchronous();
    return decodedVoiceData(url, voiceDownloadBody(*request));
}

std::shared_ptr<HTTPRequest> AudioPlayer::loadVoiceURL(const std::string& url,
                                                       std::function<void(std::optional<Bytes>)> done) {
    // done runs before this returns, and nullptr is answered, leaving the caller nothing to
    // cancel.
    if (auto cached = MediaDataCache::sharedDataCache()->dataForKey(url)) {
        done(std::move(cached));
        return nullptr;
    }
    auto request = voiceDownloadRequest(url);
    if (!request) {
        done(std::nullopt);
        return nullptr;
    }
    // The stored blocks hold only a weak reference to the request that keeps them, so they do not
    // keep it alive.
    std::weak_ptr<HTTPRequest> weak = request;
    auto ended = [weak, url, done](bool answered) {
        auto ran = weak.lock();
        // A failure, or a request already gone, gives nothing; a completion still passes through
        // the status and body checks.
        done(answered && ran ? decodedVoiceData(url, voiceDownloadBody(*ran)) : std::nullopt);
    };
    request->setCompletionBlock([ended] { ended(true); });
    request->setFailedBlock([ended] { ended(false); });
    request->startAsynchronous();
    return request;
}

bool AudioPlayer::startPlay() {
    // A resume skips the session setup and the player settings.
    if (isPause_ && audioPlayer_) return audioPlayer_->play();

    auto session = AudioSession::sharedInstance();
    session->setActive(true);
    session->setCategory(DataEnvironment::sharedDataEnvironment()->getAudioCategory());
    std::string route = session->audioRoute();
    // A silent route is only logged; playback goes on.
    if (route.empty())
        MessengerLog::log("AudioRoute: SILENT, do nothing!");
    else
        MessengerLog::logFormat("AudioRoute: %@", route);
    session->setOverrideCategoryMixWithOthers(false);

    // The platform player is built once; later starts reuse it.
    if (!audioPlayer_) {
        if (!data_) return false;
        auto player = AVAudioPlayer::initWithDataError(*data_);
        if (!player) return false;
        audioPlayer_ = *player;
    }
    // Every start that is not a resume sets the volume, a single play, the delegate and
    // preparation again.
    audioPlayer_->setVolume(kVolume);
    audioPlayer_->setNumberOfLoops(0);
    audioPlayer_->setDelegate(delegate_);
    audioPlayer_->prepareToPlay();
    isPause_ = false;
    return audioPlayer_->play();
}

void AudioPlayer::pausePlay() {
    // The flag is set even with no player; startPlay then takes the full path, since it needs both
    // the flag and a player.
    isPause_ = true;
    if (audioPlayer_) audioPlayer_->pause();
}

void AudioPlayer::stopPlaying() {
    if (audioPlayer_) audioPlayer_->stop();
    isPause_ = false;
}

bool AudioPlayer::isPlaying() const { return audioPlayer_ && audioPlayer_->isPlaying(); }

float AudioPlayer::averagePowerForChannel(uint32_t channel) const {
    return audioPlayer_ ? audioPlayer_->averagePowerForChannel(channel) : 0;
}

float AudioPlayer::getSoundTimeLenth() const {
    if (!data_) return 0;
    auto player = AVAudioPlayer::initWithDataError(*data_);
    // Builds a fresh player on each call just to read the duration in seconds.
    return player ? float((*player)->duration()) : 0;
}
