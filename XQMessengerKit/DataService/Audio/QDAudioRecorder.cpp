/*
 * Records voice through an input audio queue. startRecord sets up the queue, the CAF file, the AMR
 * stream and the buffers, then starts the queue. Each filled buffer reaches handleInputBuffer,
 * which writes it to the CAF file, feeds it to the AMR encoder and, while recording runs, puts it
 * back on the queue. stopRecord stops the queue, flushes the unencoded remainder and frees
 * everything through releaseRecording, which also undoes a half-finished start. queueMutex_ guards
 * what other threads read during a recording, while stateMutex_ keeps start and stop apart.
 */
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"

#include <cmath>

#include "Platform/Audio/AudioSession.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "XQMessengerKit/DataService/Audio/AmrFileCodec.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"

QD_IMPLEMENT_CLASS(QDAudioRecorder)

std::shared_ptr<QDAudioRecorder> QDAudioRecorder::create() {
    auto recorder = std::make_shared<QDAudioRecorder>();
    recorder->setUpAudioSession();
    return recorder;
}

QDAudioRecorder::QDAudioRecorder() {
    initFormater();
    // Called for its side effect, so the recording folder exists before any recording.
    recordingDirectory();
}

QDAudioRecorder::~QDAudioRecorder() { stopRecord(); }

std::string QDAudioRecorder::recordingDirectory() {
    std::string directory = path::join(NSHomeDirectory(), "Library/recordingTmp");
    bool isDirectory = false;
    // A plain file at that path counts as missing, and creation is attempted anyway.
    if (!NSFileManager::defaultManager()->fileExistsAtPath(directory, &isDirectory) || !isDirectory) {
        auto created =
            NSFileManager::defaultManager()->createDirectoryAtPathWithIntermediateDirectories(directory, true);
        if (!created) MessengerLog::logFormat("Create directory error: %@", created.error()->localizedDescription());
    }
    return directory;
}

void QDAudioRecorder::setUpAudioSession() {
    auto session = AudioSession::sharedInstance();
    std::weak_ptr<QDAudioRecorder> weak = self<QDAudioRecorder>();
    OSStatus status = session->initialize([weak](uint32_t state) {
        auto recorder = weak.lock();
        // Only the start of an interruption matters, and only while a recording runs.
        if (recorder && state == kAudioSessionBeginInterruption && recorder->isRecording()) recorder->stopRecord();
    });
    // If the session cannot be initialised, its category, listeners and activation are all left
    // untouched.
    if (status != noErr) return;
    session->setCategory(kAudioSessionCategory_PlayAndRecord);
    session->addPropertyListener(kAudioSessionProperty_AudioRouteChange, [](AudioSessionPropertyID) {});
    session->audioInputAvailable();
    session->addPropertyListener(kAudioSessionProperty_AudioInputAvailable, [](AudioSessionPropertyID) {});
    session->setActive(true);
}

void QDAudioRecorder::initFormater() {
    std::lock_guard lock(queueMutex_);
    recordFormat_ = AudioStreamBasicDescription{};
    recordFormat_.mSampleRate = 8000.0;
    recordFormat_.mFormatID = kAudioFormatLinearPCM;
    recordFormat_.mFormatFlags = kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked;
    // One 16-bit channel makes each frame, and each one-frame packet, two bytes.
    recordFormat_.mBytesPerPacket = 2;
    recordFormat_.mFramesPerPacket = 1;
    recordFormat_.mBytesPerFrame = 2;
    recordFormat_.mChannelsPerFrame = 1;
    recordFormat_.mBitsPerChannel = 16;
    recordFormat_.mReserved = 0;
}

int QDAudioRecorder::computeRecordBufferSizeSeconds(const AudioStreamBasicDescription& format, float seconds) {
    // In single precision, so that 0.2 s at 8 kHz is exactly 1600 frames.
    int frames = int(std::ceil(seconds * float(format.mSampleRate)));
    // With fixed-size frames, 0.2 s at 8000 Hz is 1600 frames; at 2 bytes each that is 3200 bytes
    // per buffer.
    if (format.mBytesPerFrame > 0) return frames * int(format.mBytesPerFrame);
    // Formats without a frame size are sized by packets, with at least one packet; 1600 frames at
    // 160 frames per packet give 10 packets times mBytesPerPacket.
    int packets = frames;
    if (format.mFramesPerPacket > 0) packets = frames / int(format.mFramesPerPacket);
    if (packets == 0) packets = 1;
    return packets * int(format.mBytesPerPacket);
}

bool QDAudioRecorder::startRecord(const std::optional<std::string>& fileName) {
    if (!fileName) return false;
    std::lock_guard state(stateMutex_);
    // stateMutex_ is recursive, so the nested stop takes it again without blocking.
    if (isRunning_) stopRecord();

    // Resets the requested format, since the previous recording stored the one its queue reported.
    initFormater();
    std::weak_ptr<QDAudioRecorder> weak = self<QDAudioRecorder>();
    std::shared_ptr<AudioQueue> queue;
    OSStatus status = AudioQueue::newInput(
        recordFormat(),
        [weak](AudioQueue& q, AudioQueueBufferRef buffer, const AudioTimeStamp& startTime, uint32_t numPackets) {
            if (auto recorder = weak.lock()) recorder->handleInputBuffer(q, buffer, startTime, numPackets);
        },
        &queue);
    if (status != noErr) return false;

    recordPacket_ = 0;
    recordTime_ = 0;
    AudioStreamBasicDescription format;
    // The queue's own description replaces the requested one, so the buffer sizes and the file use
    // what the queue will deliver.
    if (queue->streamDescription(&format) != noErr) {
        queue->dispose(true);
        return false;
    }
    {
        std::lock_guard lock(queueMutex_);
        audioQueue_ = queue;
        recordFormat_ = format;
        // Both files go in the temporary directory; the AMR file name is fixed whatever name is
        // passed.
        recordFileName_ = NSTemporaryDirectory() + *fileName;
        amrFileName_ = NSTemporaryDirectory() + kAmrFileName;
    }
    // Without its AMR file the recording could not be sent: the start fails.
    if (amrStreamOpen(amrFileName_) != 0) return abandonStart();
    // Otherwise PCM left over from the previous recording would go into this one's AMR stream.
    recordDataBufUnEncode_.clear();

    if (recordFileName_.empty() || AudioFile::createWithURL(recordFileName_, kAudioFileCAFType, format,
                                                            kAudioFileFlags_EraseFile, &recordFile_) != noErr)
        return abandonStart();

    // Each buffer holds kBufferDuration of sound; a failed allocation or enqueue frees everything
    // built so far.
    int bufferBytes = computeRecordBufferSizeSeconds(format, float(kBufferDuration));
    for (auto& buffer : buffers_) {
        if (queue->allocateBuffer(uint32_t(bufferBytes), &buffer) != noErr || queue->enqueueBuffer(buffer) != noErr)
            return abandonStart();
    }

    // Set before the queue starts, so the first callbacks already put their buffers back.
    isRunning_ = true;
    if (AudioSession::sharedInstance()->setCategory(kAudioSessionCategory_PlayAndRecord) != noErr ||
        queue->start() != noErr) {
        isRunning_ = false;
        return abandonStart();
    }
    // Metering is switched on from the main thread, without waiting for it.
    performOnMainThread(
        [weak] {
            if (auto recorder = weak.lock()) recorder->enableUpdateLevelMetering();
        },
        false);
    return true;
}

bool QDAudioRecorder::abandonStart() {
    releaseRecording();
    return false;
}

void QDAudioRecorder::releaseRecording() {
    amrStreamClose();
    std::shared_ptr<AudioQueue> queue;
    {
        std::lock_guard lock(queueMutex_);
        queue = std::move(audioQueue_);
    }
    if (queue) queue->dispose(true);
    for (auto& buffer : buffers_) buffer = nullptr;
    if (recordFile_) recordFile_->close();
    recordFile_.reset();
}

void QDAudioRecorder::handleInputBuffer(AudioQueue& queue, AudioQueueBufferRef buffer, const AudioTimeStamp& startTime,
                                        uint32_t numPackets) {
    // An empty callback is neither written nor re-enqueued.
    if (numPackets == 0) return;
    // The time first: who sees the packet count move sees the time of that buffer.
    if (startTime.mFlags & kAudioTimeStampSampleTimeValid)
        recordTime_ = float(startTime.mSampleTime / recordFormat_.mSampleRate);
    uint32_t written = numPackets;
    // Packets are written at recordPacket_, the running file position, which advances only on a
    // successful write and by the count actually written.
    if (recordFile_ && recordFile_->writePackets(false, buffer->mAudioDataByteSize, recordPacket_, &written,
                                                 buffer->mAudioData.data()) == noErr)
        recordPacket_ += written;

    recordDataBufUnEncode_.insert(recordDataBufUnEncode_.end(), buffer->mAudioData.begin(),
                                  buffer->mAudioData.begin() + buffer->mAudioDataByteSize);
    // The encoder reports how many bytes it used; the rest stays at the front for the next buffer
    // to complete.
    int consumed = amrStreamWritePcm(recordDataBufUnEncode_.data(), int(recordDataBufUnEncode_.size()));
    recordDataBufUnEncode_.erase(recordDataBufUnEncode_.begin(), recordDataBufUnEncode_.begin() + consumed);

    // Once stopping has begun, buffers are not handed back, so the queue drains.
    if (isRunning_) queue.enqueueBuffer(buffer);
}

void QDAudioRecorder::stopRecord() {
    std::lock_guard state(stateMutex_);
    if (!isRunning_) return;
    // Cleared before the stop, so buffers delivered during the stop are not re-enqueued.
    isRunning_ = false;
    auto queue = audioQueue();
    // The queue is stopped before the last PCM is flushed, so no callback adds to
    // recordDataBufUnEncode_ during the flush.
    if (queue) queue->stop(true);

    copyEncoderCookieToFile();
    // The leftover bytes the encoder did not use are handed over once more before releaseRecording
    // closes the AMR stream.
    if (!recordDataBufUnEncode_.empty())
        amrStreamWritePcm(recordDataBufUnEncode_.data(), int(recordDataBufUnEncode_.size()));
    recordDataBufUnEncode_.clear();
    releaseRecording();
}

void QDAudioRecorder::copyEncoderCookieToFile() {
    auto queue = audioQueue();
    if (!queue || !recordFile_) return;
    uint32_t size = 0;
    // Without a cookie from the queue, the file is left untouched.
    if (queue->magicCookieSize(&size) != noErr || size == 0) return;
    Bytes cookie;
    uint32_t fileSize = 0;
    bool writable = false;
    if (queue->magicCookie(&cookie) == noErr && recordFile_->magicCookieDataInfo(&fileSize, &writable) == noErr &&
        writable)
        recordFile_->setMagicCookieData(cookie.data(), uint32_t(cookie.size()));
}

bool QDAudioRecorder::enableUpdateLevelMetering() {
    auto queue = audioQueue();
    return queue && queue->setLevelMeteringEnabled(true) == noErr;
}

float QDAudioRecorder::averagePowerForChannel(uint32_t channel) const {
    auto format = recordFormat();
    auto queue = audioQueue();
    // An out-of-range channel or a missing queue gives 0; with one channel, only channel 0 is
    // read.
    if (format.mChannelsPerFrame == 0 || channel >= format.mChannelsPerFrame || !queue) return 0;
    std::vector<AudioQueueLevelMeterState> levels;
    if (queue->currentLevelMeterDB(&levels) != noErr || channel >= levels.size()) return 0;
    return levels[channel].mAveragePower;
}

std::optional<Bytes> QDAudioRecorder::getRecordingData() const {
    return NSFileManager::defaultManager()->contentsAtPath(amrFileName());
}

std::optional<Bytes> QDAudioRecorder::getRecordingWavData() const {
    return NSFileManager::defaultManager()->contentsAtPath(recordFileName());
}

std::string QDAudioRecorder::recordFileName() const {
    std::lock_guard lock(queueMutex_);
    return recordFileName_;
}

std::string QDAudioRecorder::amrFileName() const {
    std::lock_guard lock(queueMutex_);
    return amrFileName_;
}

AudioStreamBasicDescription QDAudioRecorder::recordFormat() const {
    std::lock_guard lock(queueMutex_);
    return recordFormat_;
}

std::shared_ptr<AudioQueue> QDAudioRecorder::audioQueue() const {
    std::lock_guard lock(queueMutex_);
    return audioQueue_;
}

std::shared_ptr<AudioFile> QDAudioRecorder::recordFile() const {
    std::lock_guard state(stateMutex_);
    return recordFile_;
}
