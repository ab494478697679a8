// The voice recorder: an input queue of 8 kHz mono 16-bit PCM whose buffers go
// both into a CAF file (the PCM copy, tmp/<name>) and through the AMR stream
// writer into tmp/tempAmr.amr, so the AMR file is complete as soon as recording
// stops. Records operations of AudioRecordManager's serial queue; the input
// callback runs on the queue's own thread.
//
// Made with create(), which also installs the audio session's interruption
// listener (an interruption stops a running recording).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Audio/AudioFile.h"
#include "Platform/Audio/AudioQueue.h"
#include "Platform/Runtime/NSObject.h"

class QDAudioRecorder final : public NSObject {
    QD_CLASS(QDAudioRecorder, NSObject)
public:
    static constexpr int kNumberRecordBuffers = 3;
    static constexpr double kBufferDuration = 0.2;
    static constexpr const char* kAmrFileName = "tempAmr.amr";

    // init: sets up the audio session (once per process) and the recording folder.
    static std::shared_ptr<QDAudioRecorder> create();
    QDAudioRecorder();
    ~QDAudioRecorder() override;

    // Home/Library/recordingTmp, created when missing (a failure is only logged).
    static std::string recordingDirectory();

    bool startRecord(const std::optional<std::string>& fileName);
    void stopRecord();
    bool isRecording() const { return isRunning_.load(); }
    float recordingTime() const { return recordTime_.load(); }
    // Average power in dB of a channel from the queue's meter; 0 when there is no such
    // channel or the meter cannot be read.
    float averagePowerForChannel(uint32_t channel) const;
    // The AMR file and the PCM copy (a CAF file) of the last recording.
    std::optional<Bytes> getRecordingData() const;
    std::optional<Bytes> getRecordingWavData() const;

    void initFormater();
    static int computeRecordBufferSizeSeconds(const AudioStreamBasicDescription& format, float seconds);
    void copyEncoderCookieToFile();
    bool enableUpdateLevelMetering();

    std::string recordFileName() const;
    std::string amrFileName() const;
    AudioStreamBasicDescription recordFormat() const;
    std::shared_ptr<AudioQueue> audioQueue() const;
    std::shared_ptr<AudioFile> recordFile() const;
    int64_t recordPacket() const { return recordPacket_.load(); }
    float recordTime() const { return recordTime_.load(); }

private:
    void setUpAudioSession();
    void handleInputBuffer(AudioQueue& queue, AudioQueueBufferRef buffer, const AudioTimeStamp& startTime,
                           uint32_t numPackets);
    // Ends the AMR stream and frees the queue, its buffers and the CAF file.
    void releaseRecording();
    // releaseRecording() after a failed start; false.
    bool abandonStart();

    // Start and stop are serialised; the input callback never takes this lock.
    mutable std::recursive_mutex stateMutex_;
    // Guards the members the main thread reads while a recording runs.
    mutable std::mutex queueMutex_;
    std::shared_ptr<AudioQueue> audioQueue_;
    AudioQueueBufferRef buffers_[kNumberRecordBuffers] = {};
    std::shared_ptr<AudioFile> recordFile_;
    AudioStreamBasicDescription recordFormat_;
    std::string recordFileName_;
    std::string amrFileName_;
    // Touched by the input callback while running, by start and stop otherwise.
    std::atomic<int64_t> recordPacket_{0};
    Bytes recordDataBufUnEncode_;
    std::atomic<bool> isRunning_{false};
    std::atomic<float> recordTime_{0};
};
