// An input audio queue fed by AudioInputSimulator. Once started it fills the
// first enqueued buffer every time the run loop's clock has moved one buffer's
// worth of audio (capacity / bytes per second), and hands it to the input callback
// on the queue's own thread with the buffer's start sample time; the callback
// enqueues the buffer again to keep receiving. Audio that arrives while no buffer
// is enqueued is lost, as with a real device.
//
// Only signed 16-bit little-endian PCM is captured. stop() is synchronous: when it
// returns, no callback is running and none will start. Level metering, once
// enabled, answers the RMS and peak of the last buffer in decibels. An input of
// linear PCM has no magic cookie.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Audio/CoreAudioTypes.h"
#include "Platform/Runtime/NSObject.h"

class NSThread;
class NSTimer;

struct AudioQueueBuffer {
    uint32_t mAudioDataBytesCapacity = 0;
    uint32_t mAudioDataByteSize = 0;
    std::vector<uint8_t> mAudioData;  // mAudioDataBytesCapacity bytes
};
using AudioQueueBufferRef = AudioQueueBuffer*;

class AudioQueue final : public NSObject {
    QD_CLASS(AudioQueue, NSObject)
public:
    using InputCallback = std::function<void(AudioQueue& queue, AudioQueueBufferRef buffer,
                                             const AudioTimeStamp& startTime, uint32_t numPackets)>;

    // A new input queue with its own thread; the format must be 16-bit integer PCM.
    static OSStatus newInput(const AudioStreamBasicDescription& format, InputCallback callback,
                             std::shared_ptr<AudioQueue>* outQueue);
    AudioQueue() = default;
    ~AudioQueue() override;

    // Buffers belong to the queue and live until it is disposed.
    OSStatus allocateBuffer(uint32_t byteSize, AudioQueueBufferRef* outBuffer);
    OSStatus enqueueBuffer(AudioQueueBufferRef buffer);
    OSStatus start();
    // Stops capturing; waits for a callback in progress. Enqueued buffers stay enqueued.
    OSStatus stop(bool immediate);
    // Stops, ends the queue's thread and frees the buffers.
    OSStatus dispose(bool immediate);
    bool isRunning() const;

    // kAudioQueueProperty_StreamDescription.
    OSStatus streamDescription(AudioStreamBasicDescription* outFormat) const;
    // kAudioQueueProperty_EnableLevelMetering.
    OSStatus setLevelMeteringEnabled(bool enabled);
    // kAudioQueueProperty_CurrentLevelMeterDB: one pair per channel; an error while
    // metering is off.
    OSStatus currentLevelMeterDB(std::vector<AudioQueueLevelMeterState>* outLevels) const;
    // kAudioQueueProperty_MagicCookie: always empty for linear PCM.
    OSStatus magicCookieSize(uint32_t* outSize) const;
    OSStatus magicCookie(Bytes* outCookie) const;

private:
    void deliverNextBuffer();
    void invalidateTimerOnQueueThread();

    mutable std::mutex mutex_;
    AudioStreamBasicDescription format_;
    InputCallback callback_;
    std::shared_ptr<NSThread> thread_;
    std::shared_ptr<NSTimer> timer_;  // touched on the queue's thread only
    std::vector<std::unique_ptr<AudioQueueBuffer>> buffers_;
    std::deque<AudioQueueBufferRef> enqueued_;
    bool running_ = false;
    bool disposed_ = false;
    bool metering_ = false;
    std::vector<AudioQueueLevelMeterState> levels_;
    uint64_t position_ = 0;  // samples captured since the queue was made
    double sampleTime_ = 0;
};
