/*
 * Simulated input queue. newInput validates the format and starts a dedicated thread. Buffers are
 * owned by the queue, enqueued in FIFO order, and filled by a repeating timer on that thread. The
 * timer's period is the largest buffer's duration. Each tick takes the oldest enqueued buffer,
 * fills it with simulator samples, advances the position and sample time, and calls the callback
 * outside the lock. The callback must enqueue buffers again or later stretches of sound are
 * dropped. dispose() stops the timer, joins the thread, then frees the buffers.
 */
#include "Platform/Audio/AudioQueue.h"

#include <algorithm>

#include "Platform/Audio/AudioInputSimulator.h"
#include "Platform/Audio/PCMAudioData.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/NSTimer.h"

QD_IMPLEMENT_CLASS(AudioQueue)

namespace {
// Each firing is aimed 0.1 µs early so that it is never late.
constexpr double kEarly = 1e-7;
}  // namespace

OSStatus AudioQueue::newInput(const AudioStreamBasicDescription& format, InputCallback callback,
                              std::shared_ptr<AudioQueue>* outQueue) {
    if (!outQueue) return kAudioQueueErr_InvalidParameter;
    *outQueue = nullptr;
    if (!callback) return kAudioQueueErr_InvalidParameter;
    if (!format.isSigned16BitPCM()) return kAudioFormatUnsupportedDataFormatError;
    auto queue = std::make_shared<AudioQueue>();
    queue->format_ = format;
    queue->callback_ = std::move(callback);
    // Starts every channel's level at the floor until a metered buffer is delivered.
    queue->levels_.assign(format.mChannelsPerFrame, {kAudioLevelFloorDB, kAudioLevelFloorDB});
    queue->thread_ = std::make_shared<NSThread>();
    queue->thread_->setName("AudioQueue input");
    queue->thread_->start();
    *outQueue = std::move(queue);
    return noErr;
}

AudioQueue::~AudioQueue() { dispose(true); }

OSStatus AudioQueue::allocateBuffer(uint32_t byteSize, AudioQueueBufferRef* outBuffer) {
    if (!outBuffer) return kAudioQueueErr_InvalidParameter;
    *outBuffer = nullptr;
    // A buffer must hold at least one frame and at most 64 MiB (64 << 20 bytes).
    if (byteSize < format_.mBytesPerFrame || byteSize > (64u << 20)) return kAudioQueueErr_InvalidParameter;
    std::lock_guard lock(mutex_);
    if (disposed_) return kAudioQueueErr_Disposed;
    auto buffer = std::make_unique<AudioQueueBuffer>();
    buffer->mAudioDataBytesCapacity = byteSize;
    buffer->mAudioData.assign(byteSize, 0);
    *outBuffer = buffer.get();
    buffers_.push_back(std::move(buffer));
    return noErr;
}

OSStatus AudioQueue::enqueueBuffer(AudioQueueBufferRef buffer) {
    std::lock_guard lock(mutex_);
    if (disposed_) return kAudioQueueErr_Disposed;
    // Only this queue's own buffers are accepted, and each may be queued only once at a time.
    bool ours = std::any_of(buffers_.begin(), buffers_.end(), [&](const auto& b) { return b.get() == buffer; });
    if (!ours || std::find(enqueued_.begin(), enqueued_.end(), buffer) != enqueued_.end())
        return kAudioQueueErr_InvalidBuffer;
    enqueued_.push_back(buffer);
    return noErr;
}

OSStatus AudioQueue::start() {
    double interval;
    {
        std::lock_guard lock(mutex_);
        if (disposed_) return kAudioQueueErr_Disposed;
        if (running_) return noErr;
        uint32_t capacity = 0;
        for (const auto& b : buffers_) capacity = std::max(capacity, b->mAudioDataBytesCapacity);
        // Fails when no buffer has been allocated.
        if (capacity == 0) return kAudioQueueErr_InvalidBuffer;
        // A 4096-byte buffer of mono 16-bit frames holds 2048 frames, which at 44100 Hz is about
        // 0.0464 s. Integer division drops a partial frame.
        interval = double(capacity / format_.mBytesPerFrame) / format_.mSampleRate;
        running_ = true;
    }
    // The timer holds only a weak reference, so it does not keep the queue alive.
    std::weak_ptr<AudioQueue> weak = self<AudioQueue>();
    // The timer is created on the queue's thread so that it fires on that thread's run loop.
    bool scheduled = thread_->postAndWait([this, weak, interval] {
        // Buffer k is due at start + k × interval, computed afresh each time so that
        // no rounding piles up (a little early rather than late).
        const double startedAt = Clock::currentTime();
        auto ticks = std::make_shared<uint64_t>(0);
        auto dueDate = [startedAt, interval](uint64_t k) { return startedAt + double(k) * interval - kEarly; };
        timer_ = NSTimer::scheduledTimerWithTimeInterval(interval, true,
                                                         [weak, ticks, dueDate](const std::shared_ptr<NSTimer>& timer) {
                                                             auto queue = weak.lock();
                                                             if (!queue) return;
                                                             queue->deliverNextBuffer();
                                                             // After firing k, the next date is k + 1 intervals
                                                             // from the start. With start 10 and interval 0.05,
                                                             // the firings come at 10.05 and 10.10, each 1e-7 s
                                                             // early.
                                                             timer->setFireDate(dueDate(++*ticks + 1));
                                                         });
        // Replaces the timer's own first fire date with the one computed from startedAt.
        timer_->setFireDate(dueDate(1));
    });
    // If the thread could not run the block, the queue is not left marked as running.
    if (!scheduled) {
        std::lock_guard lock(mutex_);
        running_ = false;
        return kAudioQueueErr_Disposed;
    }
    return noErr;
}

// Only called on the queue's thread, where the timer lives.
void AudioQueue::invalidateTimerOnQueueThread() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

OSStatus AudioQueue::stop(bool) {
    {
        std::lock_guard lock(mutex_);
        // Stopping a queue that is not running is a no-op; it answers kAudioQueueErr_Disposed once
        // disposed.
        if (!running_) return disposed_ ? kAudioQueueErr_Disposed : noErr;
        running_ = false;
    }
    // Runs after a callback in progress on the queue's thread; no timer fires afterwards.
    thread_->postAndWait([this] { invalidateTimerOnQueueThread(); });
    return noErr;
}

OSStatus AudioQueue::dispose(bool immediate) {
    {
        std::lock_guard lock(mutex_);
        if (disposed_) return noErr;
    }
    // The timer is stopped before the thread is cancelled, so no tick arrives while shutting down.
    stop(immediate);
    std::shared_ptr<NSThread> thread;
    {
        std::lock_guard lock(mutex_);
        disposed_ = true;
        enqueued_.clear();
        thread = thread_;
    }
    if (thread) {
        // Cancelling and joining ensures no callback is still running when the buffers are freed
        // below.
        thread->cancel();
        thread->join();
    }
    std::lock_guard lock(mutex_);
    // Buffer pointers given out earlier must not be used after this.
    buffers_.clear();
    return noErr;
}

bool AudioQueue::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void AudioQueue::deliverNextBuffer() {
    AudioQueueBufferRef buffer = nullptr;
    AudioTimeStamp stamp;
    uint32_t frames = 0;
    {
        std::lock_guard lock(mutex_);
        if (!running_) return;
        uint32_t capacity = 0;
        // Without an enqueued buffer, the largest capacity still sets how far position and sample
        // time advance.
        for (const auto& b : buffers_) capacity = std::max(capacity, b->mAudioDataBytesCapacity);
        if (!enqueued_.empty()) {
            buffer = enqueued_.front();
            enqueued_.pop_front();
            capacity = buffer->mAudioDataBytesCapacity;
        }
        frames = capacity / format_.mBytesPerFrame;
        // A sample time set through the simulator replaces the running count once. Later buffers
        // count on from it.
        if (auto t = AudioInputSimulator::shared().takeNextSampleTime()) sampleTime_ = *t;
        stamp.mSampleTime = sampleTime_;
        stamp.mFlags = kAudioTimeStampSampleTimeValid;
        uint64_t position = position_;
        position_ += frames;
        sampleTime_ += frames;
        // No callback runs for a skipped stretch, but time has already advanced.
        if (!buffer) return;  // nothing to capture into: this stretch of sound is lost

        uint32_t channels = format_.mChannelsPerFrame;
        std::vector<int16_t> mono(frames);
        AudioInputSimulator::shared().readSamples(format_.mSampleRate, position, mono.data(), frames);
        std::vector<int16_t> interleaved(size_t(frames) * channels);
        for (uint32_t i = 0; i < frames; ++i)
            for (uint32_t c = 0; c < channels; ++c) interleaved[size_t(i) * channels + c] = mono[i];
        for (size_t i = 0; i < interleaved.size(); ++i) {
            // Each sample is stored little-endian, low byte first.
            buffer->mAudioData[2 * i] = uint8_t(uint16_t(interleaved[i]));
            buffer->mAudioData[2 * i + 1] = uint8_t(uint16_t(interleaved[i]) >> 8);
        }
        buffer->mAudioDataByteSize = frames * format_.mBytesPerFrame;
        if (metering_)
            for (uint32_t c = 0; c < channels; ++c)
                levels_[c] = PCMAudioData::level(interleaved.data(), frames, channels, c);
    }
    // Called without mutex_, so the callback can enqueue the buffer again without deadlocking.
    callback_(*this, buffer, stamp, frames);
}

OSStatus AudioQueue::streamDescription(AudioStreamBasicDescription* outFormat) const {
    if (!outFormat) return kAudioQueueErr_InvalidParameter;
    std::lock_guard lock(mutex_);
    if (disposed_) return kAudioQueueErr_Disposed;
    *outFormat = format_;
    return noErr;
}

OSStatus AudioQueue::setLevelMeteringEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    if (disposed_) return kAudioQueueErr_Disposed;
    metering_ = enabled;
    return noErr;
}

OSStatus AudioQueue::currentLevelMeterDB(std::vector<AudioQueueLevelMeterState>* outLevels) const {
    if (!outLevels) return kAudioQueueErr_InvalidParameter;
    std::lock_guard lock(mutex_);
    if (disposed_) return kAudioQueueErr_Disposed;
    // Levels can only be read while metering is enabled.
    if (!metering_) return kAudioQueueErr_InvalidPropertyValue;
    *outLevels = levels_;
    return noErr;
}

// Linear PCM has no magic cookie, so the size is always 0.
OSStatus AudioQueue::magicCookieSize(uint32_t* outSize) const {
    if (!outSize) return kAudioQueueErr_InvalidParameter;
    *outSize = 0;
    return noErr;
}

OSStatus AudioQueue::magicCookie(Bytes* outCookie) const {
    if (!outCookie) return kAudioQueueErr_InvalidParameter;
    // The cookie answered is always empty.
    outCookie->clear();
    return noErr;
}
