/*
 * Records by timing rather than by streaming. record() notes the clock time, stop() turns the
 * elapsed time (capped by the limit from recordForDuration) into a frame count, and then asks
 * AudioInputSimulator for that many frames from frame 0. The frames are copied into every channel
 * and the whole file is rewritten in one go: a WAV file through PCMAudioData and AtomicFile, or a
 * CAF file through AudioFile. mutex_ guards all recording state. prepareToRecord() or record()
 * leaves a header-only file until stop() fills it. stop() clears prepared_, so the next record()
 * empties the file again.
 */
#include "Platform/Audio/AVAudioRecorder.h"

#include <algorithm>
#include <cmath>

#include "Platform/Audio/AVAudioSettings.h"
#include "Platform/Audio/AudioFile.h"
#include "Platform/Audio/AudioInputSimulator.h"
#include "Platform/Audio/PCMAudioData.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/Storage/AtomicFile.h"

QD_IMPLEMENT_CLASS(AVAudioRecorder)

namespace {

// Compares the last four characters without regard to case, so "take.WAV" counts as WAV. A path
// shorter than four characters never does.
bool hasWAVExtension(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".wav";
}

}  // namespace

Result<std::shared_ptr<AVAudioRecorder>> AVAudioRecorder::initWithURLSettingsError(const std::string& path,
                                                                                   const Dictionary& settings) {
    auto refuse = [](const char* why) {
        return NSError::make(NSOSStatusErrorDomain, kAudioFormatUnsupportedDataFormatError, why);
    };
    // An empty path fails with kAudioFileUnspecifiedError rather than the format error the lambda
    // above gives.
    if (path.empty()) return NSError::make(NSOSStatusErrorDomain, kAudioFileUnspecifiedError, "no file to record into");
    double rate = 44100;
    uint32_t channels = 1;
    if (const Value* v = settings.find(AVSampleRateKey)) {
        rate = v->doubleValue();
        // The negated range test also refuses NaN, which fails both comparisons.
        if (!(rate >= 1000 && rate <= 192000)) return refuse("unsupported sample rate");
    }
    if (const Value* v = settings.find(AVNumberOfChannelsKey)) {
        int64_t n = v->integerValue();
        // The count is checked as a 64-bit value before the cast, so negative or huge counts
        // cannot wrap into a valid uint32_t.
        if (n < 1 || n > 2) return refuse("unsupported channel count");
        channels = uint32_t(n);
    }
    if (const Value* v = settings.find(AVLinearPCMBitDepthKey))
        if (v->integerValue() != 16) return refuse("only 16-bit samples are recorded");
    auto recorder = std::make_shared<AVAudioRecorder>();
    recorder->path_ = path;
    recorder->settings_ = settings;
    // The stored rate is a whole number: 22050.4 becomes 22050.
    recorder->sampleRate_ = std::round(rate);
    recorder->channels_ = channels;
    recorder->meter_.setChannelCount(channels);
    return recorder;
}

bool AVAudioRecorder::prepareToRecord() {
    std::lock_guard lock(mutex_);
    if (recording_) return true;
    // Writes a file with no samples, which proves the path can be created before recording starts.
    prepared_ = writeFileLocked({});
    return prepared_;
}

bool AVAudioRecorder::record() {
    std::lock_guard lock(mutex_);
    if (recording_) return true;
    // Prepares on demand when prepareToRecord() was not called. If the file cannot be written,
    // recording never starts.
    if (!prepared_ && !(prepared_ = writeFileLocked({}))) return false;
    recording_ = true;
    // The start time is set only here. A second record() while recording returns early above and
    // keeps the original start.
    startedAt_ = Clock::currentTime();
    return true;
}

bool AVAudioRecorder::recordForDuration(double seconds) {
    {
        std::lock_guard lock(mutex_);
        // Zero, negative, infinite or NaN durations clear the limit, so recording runs until
        // stop(). The limit is replaced even when recording is already under way.
        limit_ = std::isfinite(seconds) && seconds > 0 ? std::optional(seconds) : std::nullopt;
    }
    return record();
}

double AVAudioRecorder::elapsedLocked() const {
    if (!recording_) return 0;
    // Clamped at 0 in case the clock reads earlier than startedAt_.
    double t = std::max(0.0, Clock::currentTime() - startedAt_);
    // With a 2 s limit and 3.5 s on the clock, this answers 2.
    return limit_ ? std::min(t, *limit_) : t;
}

void AVAudioRecorder::stop() {
    std::lock_guard lock(mutex_);
    if (!recording_) return;
    // For example, 2 s at 44100 Hz gives 88200 frames. Because capture restarts at frame 0, the
    // file holds the input from its beginning.
    size_t frames = size_t(std::llround(elapsedLocked() * sampleRate_));
    writeFileLocked(captureLocked(0, frames));
    recording_ = false;
    // Clearing prepared_ makes the next record() create an empty file again before timing starts.
    prepared_ = false;
}

bool AVAudioRecorder::isRecording() const {
    std::lock_guard lock(mutex_);
    // Turns false once the limit has passed, even though recording_ stays true until stop() writes
    // the file.
    return recording_ && (!limit_ || Clock::currentTime() - startedAt_ < *limit_);
}

double AVAudioRecorder::currentTime() const {
    std::lock_guard lock(mutex_);
    return elapsedLocked();
}

// Reads mono input and copies each frame into every channel. With 2 channels and frames a, b, c,
// the output is a, a, b, b, c, c.
std::vector<int16_t> AVAudioRecorder::captureLocked(uint64_t firstFrame, size_t frames) const {
    std::vector<int16_t> mono(frames);
    AudioInputSimulator::shared().readSamples(sampleRate_, firstFrame, mono.data(), frames);
    std::vector<int16_t> out(frames * channels_);
    for (size_t i = 0; i < frames; ++i)
        for (uint32_t c = 0; c < channels_; ++c) out[i * channels_ + c] = mono[i];
    return out;
}

// Rewrites the whole file each time: a WAV image written atomically, or a fresh CAF file.
bool AVAudioRecorder::writeFileLocked(const std::vector<int16_t>& samples) const {
    if (hasWAVExtension(path_)) {
        PCMAudioData audio;
        audio.sampleRate = sampleRate_;
        audio.channels = channels_;
        audio.samples = samples;
        const Bytes bytes = audio.wavData();
        return AtomicFile::write(path_, std::span<const uint8_t>(bytes.data(), bytes.size())).ok();
    }
    AudioStreamBasicDescription format;
    format.mSampleRate = sampleRate_;
    format.mFormatID = kAudioFormatLinearPCM;
    format.mFormatFlags = kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked;
    // Each frame holds one 16-bit sample per channel, so stereo is 4 bytes per frame and per
    // packet.
    format.mBytesPerPacket = format.mBytesPerFrame = 2 * channels_;
    format.mFramesPerPacket = 1;
    format.mChannelsPerFrame = channels_;
    format.mBitsPerChannel = 16;
    std::shared_ptr<AudioFile> file;
    if (AudioFile::createWithURL(path_, kAudioFileCAFType, format, kAudioFileFlags_EraseFile, &file) != noErr)
        return false;
    Bytes data;
    data.reserve(samples.size() * 2);
    // Samples are stored as little-endian 16-bit values, matching the little-endian flag AudioFile
    // writes into its header.
    for (int16_t s : samples) PCMAudioData::appendLE16(data, uint16_t(s));
    // One packet per frame, so packets equals the number of interleaved samples divided by the
    // channel count.
    uint32_t packets = uint32_t(samples.size() / channels_);
    bool ok = file->writePackets(false, uint32_t(data.size()), 0, &packets, data.data()) == noErr;
    // close() runs even after a failed write, so the real data size is still put into the header.
    return file->close() == noErr && ok;
}

void AVAudioRecorder::updateMeters() {
    // Checked before taking mutex_; the meter has a lock of its own.
    if (!meter_.isEnabled()) return;
    std::lock_guard lock(mutex_);
    if (!recording_) return;
    uint64_t end = uint64_t(std::llround(elapsedLocked() * sampleRate_));
    // At 44100 Hz the window is 4410 frames. Near the start it is shortened, because first is
    // clamped at 0.
    uint64_t window = uint64_t(0.1 * sampleRate_);
    uint64_t first = end > window ? end - window : 0;
    auto samples = captureLocked(first, size_t(end - first));
    std::vector<AudioQueueLevelMeterState> levels;
    for (uint32_t c = 0; c < channels_; ++c)
        levels.push_back(PCMAudioData::level(samples.data(), size_t(end - first), channels_, c));
    meter_.update(std::move(levels));
}
