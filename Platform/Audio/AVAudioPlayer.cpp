/*
 * Plays decoded PCM audio on a timeline kept from the run loop's clock rather than by reading
 * samples out. A run-loop timer marks the end of the last loop and tells the delegate, and meters
 * are computed from the samples just before the current position. All state sits behind one mutex,
 * and the methods ending in Locked expect it to be held already.
 */
#include "Platform/Audio/AVAudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSTimer.h"

QD_IMPLEMENT_CLASS(AVAudioPlayer)

Result<std::shared_ptr<AVAudioPlayer>> AVAudioPlayer::initWithDataError(const Bytes& data) {
    auto audio = PCMAudioData::decode(data);
    // Data that does not decode returns the decoder's error, and no player is made.
    if (!audio) return audio.error();
    auto player = std::make_shared<AVAudioPlayer>();
    player->audio_ = std::move(*audio);
    // The meter gets one slot per channel so that updateMeters can fill each one.
    player->meter_.setChannelCount(player->audio_.channels);
    return player;
}

AVAudioPlayer::~AVAudioPlayer() {
    // Cancelling here keeps a pending end timer from outliving the player; the timer's block also
    // holds only a weak reference.
    std::lock_guard lock(mutex_);
    cancelEndLocked();
}

// Prepared only means there is at least one frame; nothing is loaded or buffered.
bool AVAudioPlayer::prepareToPlay() { return audio_.frameCount() > 0; }

double AVAudioPlayer::duration() const { return audio_.duration(); }

double AVAudioPlayer::positionLocked() const {
    if (!playing_) return pausedOffset_;
    // While playing, the position is the offset at start plus the clock time since then: started
    // at 1.5 s two seconds ago gives 3.5 s. It can pass the duration while looping, and the max
    // keeps a clock reading earlier than startedAt_ from moving it back.
    return startOffset_ + std::max(0.0, Clock::currentTime() - startedAt_);
}

bool AVAudioPlayer::play() {
    std::lock_guard lock(mutex_);
    // Empty audio cannot play, and a second play while playing keeps the first start time.
    if (audio_.frameCount() == 0) return false;
    if (playing_) return true;
    // Resumes from wherever pause or setCurrentTime left the position.
    startOffset_ = pausedOffset_;
    startedAt_ = Clock::currentTime();
    playing_ = true;
    scheduleEndLocked();
    return true;
}

void AVAudioPlayer::pause() {
    std::lock_guard lock(mutex_);
    if (!playing_) return;
    pausedOffset_ = positionLocked();
    playing_ = false;
    cancelEndLocked();
}

// Stop keeps the position just as pause does, so a later play resumes rather than starting over.
void AVAudioPlayer::stop() { pause(); }

bool AVAudioPlayer::isPlaying() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

double AVAudioPlayer::currentTime() const {
    std::lock_guard lock(mutex_);
    double d = audio_.duration();
    if (d <= 0) return 0;
    // fmod folds the looping timeline back into one pass: 7 s into a 3 s sound reports 1 s.
    return std::fmod(positionLocked(), d);
}

void AVAudioPlayer::setCurrentTime(double seconds) {
    std::lock_guard lock(mutex_);
    double d = audio_.duration();
    // Seeks outside 0 to the duration are clamped and non-finite ones go to 0; while playing, the
    // clock restarts from the new offset and the end is rescheduled.
    seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, d) : 0;
    pausedOffset_ = seconds;
    if (playing_) {
        startOffset_ = seconds;
        startedAt_ = Clock::currentTime();
        cancelEndLocked();
        scheduleEndLocked();
    }
}

float AVAudioPlayer::volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void AVAudioPlayer::setVolume(float volume) {
    std::lock_guard lock(mutex_);
    // A NaN or infinite volume becomes silence and others clamp to 0..1; the value is only stored
    // here.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

int AVAudioPlayer::numberOfLoops() const {
    std::lock_guard lock(mutex_);
    return loops_;
}

void AVAudioPlayer::setNumberOfLoops(int loops) {
    std::lock_guard lock(mutex_);
    loops_ = loops;
    // A change while playing reschedules the end against the new loop count.
    if (playing_) {
        cancelEndLocked();
        scheduleEndLocked();
    }
}

void AVAudioPlayer::scheduleEndLocked() {
    // A negative loop count means looping for ever, so no end is scheduled.
    if (loops_ < 0) return;
    // The total length is the duration times the number of passes: 2 s with 1 loop is 4 s, and a
    // start at offset 1 s leaves 3 s before the end fires.
    double total = audio_.duration() * (double(loops_) + 1);
    double remaining = std::max(0.0, total - startOffset_);
    std::weak_ptr<AVAudioPlayer> weak = self<AVAudioPlayer>();
    endTimer_ = NSRunLoop::currentRunLoop()->performBlockAfterDelay(remaining, [weak] {
        if (auto player = weak.lock()) player->reachedEnd();
    });
}

void AVAudioPlayer::cancelEndLocked() {
    if (endTimer_) endTimer_->invalidate();
    endTimer_.reset();
}

void AVAudioPlayer::reachedEnd() {
    std::shared_ptr<AVAudioPlayerDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        // If a pause or stop got there first, the end is ignored.
        if (!playing_) return;
        playing_ = false;
        pausedOffset_ = 0;
        endTimer_.reset();
        delegate = delegate_.lock();
    }
    // The delegate is called outside the lock so it can call back into the player, e.g. to play
    // again.
    if (delegate) delegate->audioPlayerDidFinishPlayingSuccessfully(self<AVAudioPlayer>(), true);
}

void AVAudioPlayer::updateMeters() {
    // Nothing is computed unless metering is enabled. The levels cover the 0.1 s of samples before
    // the current position: at 44100 Hz and 1 s in, frames 39690 to 44100; near the start the
    // window is shorter.
    if (!meter_.isEnabled()) return;
    std::lock_guard lock(mutex_);
    double d = audio_.duration();
    double at = d > 0 ? std::fmod(positionLocked(), d) : 0;
    size_t end = size_t(at * audio_.sampleRate);
    size_t window = size_t(0.1 * audio_.sampleRate);
    size_t first = end > window ? end - window : 0;
    std::vector<AudioQueueLevelMeterState> levels;
    for (uint32_t c = 0; c < audio_.channels; ++c) levels.push_back(audio_.levelOfChannel(c, first, end - first));
    meter_.update(std::move(levels));
}

std::weak_ptr<AVAudioPlayerDelegate> AVAudioPlayer::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_;
}

void AVAudioPlayer::setDelegate(std::weak_ptr<AVAudioPlayerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}
