/*
 * Wraps the platform's file recorder with settings that are fixed by encoding type when the object
 * is built. The constructor fills the settings dictionary and both file paths. startRecording
 * opens a record session and records into the main path for at most kMaximumRecordingSeconds, and
 * stopRecording saves the elapsed time and deactivates the session. For the linear PCM kind,
 * encodRecordData then converts the recorded file into its AMR counterpart, and the data getters
 * read either file back from disk.
 */
#include "XQMessengerKit/DataService/Audio/AudioRecorder.h"

#include <array>

#include "Platform/Audio/AVAudioSettings.h"
#include "Platform/Audio/AudioSession.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/NSFileManager.h"
#include "XQMessengerKit/DataService/Audio/AmrFileCodec.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"

QD_IMPLEMENT_CLASS(AudioRecorder)

namespace {

// Pairs a format with the path pattern that takes the recording directory and then the file name.
struct EncodingKind {
    AudioFormatID formatID;
    const char* pathFormat;
};

// Indexed by encoding type, so entry 5 must stay the linear PCM one to match kLinearPCMType.
constexpr std::array<EncodingKind, 6> kEncodings = {{
    {kAudioFormatMPEG4AAC, "%@/%@AAC.aac"},
    {kAudioFormatAppleLossless, "%@/%@ALAC.caf"},
    {kAudioFormatAppleIMA4, "%@/%@IMA4.caf"},
    {kAudioFormatiLBC, "%@/%@ILBC.caf"},
    {kAudioFormatULaw, "%@/%@ULAW.caf"},
    {kAudioFormatLinearPCM, "%@/%@record.wav"},
}};
constexpr int kLinearPCMType = 5;

}  // namespace

AudioRecorder::AudioRecorder(int encodingType, const std::optional<std::string>& fileName) {
    // Out-of-range types fall back to AAC, so both 7 and -1 become 0.
    if (encodingType < 0 || encodingType > kLinearPCMType) encodingType = 0;
    std::string name = fileName.value_or("");
    std::lock_guard lock(mutex_);
    std::string directory = QDAudioRecorder::recordingDirectory();
    const EncodingKind& kind = kEncodings[size_t(encodingType)];
    settings_.set(AVFormatIDKey, Value(int64_t(kind.formatID)));
    // Only linear PCM gets an AMR path; for every other type recordFilePath_ stays empty and
    // encodRecordData does nothing.
    if (encodingType == kLinearPCMType) {
        settings_.set(AVSampleRateKey, Value(8000.0));
        settings_.set(AVNumberOfChannelsKey, Value(1));
        settings_.set(AVLinearPCMBitDepthKey, Value(16));
        settings_.set(AVLinearPCMIsBigEndianKey, Value(false));
        settings_.set(AVLinearPCMIsFloatKey, Value(false));
        recordFilePath_ = NSString::stringWithFormat("%@/%@record.amr", directory, name);
    } else {
        // All compressed kinds share these 16 kHz mono settings.
        settings_.set(AVSampleRateKey, Value(16000.0));
        settings_.set(AVNumberOfChannelsKey, Value(1));
        settings_.set(AVEncoderBitRateKey, Value(12800));
        settings_.set(AVLinearPCMBitDepthKey, Value(16));
        settings_.set(AVEncoderAudioQualityKey, Value(int(AVAudioQualityMax)));
    }
    // With directory D, name "a" and type 0 this gives D/aAAC.aac; a missing name gives D/AAC.aac.
    strFilePath_ = NSString::stringWithFormat(kind.pathFormat, directory, name);
    encodingType_ = encodingType;
}

bool AudioRecorder::startRecording() {
    // Ends any running recording first, so its time is saved before duration_ is reset below.
    stopRecording();
    isRecording_ = true;
    auto session = AudioSession::sharedInstance();
    session->setCategory(AVAudioSessionCategoryRecord);
    session->setActive(true);
    // The platform recorder is made once and reused, since the path and settings never change
    // after construction; if it cannot be made, nothing records and false is returned.
    if (!audioRecorder_) {
        auto recorder = AVAudioRecorder::initWithURLSettingsError(strFilePath_, settings_);
        if (recorder) audioRecorder_ = *recorder;
    }
    duration_ = 0;
    bool started = false;
    if (audioRecorder_) {
        audioRecorder_->recordForDuration(kMaximumRecordingSeconds);
        audioRecorder_->prepareToRecord();
        audioRecorder_->setMeteringEnabled(true);
        started = audioRecorder_->record();
    }
    // A recorder that did not start is not recording.
    isRecording_ = started;
    return started;
}

void AudioRecorder::stopRecording() {
    if (!isRecording_) return;
    isRecording_ = false;
    if (audioRecorder_) {
        // Taken before the stop, so the elapsed time is what gets saved.
        duration_ = audioRecorder_->currentTime();
        audioRecorder_->stop();
    }
    AudioSession::sharedInstance()->setActive(false);
}

// Truncates, so 12.7 s gives "12".
std::string AudioRecorder::getRecordingTime() const { return NSString::stringWithFormat("%d", int(duration_)); }

double AudioRecorder::getCurRecordingTime() const { return audioRecorder_ ? audioRecorder_->currentTime() : 0; }

void AudioRecorder::encodRecordData() {
    if (recordFilePath_.empty()) return;
    pcmFileToAmrFile(strFilePath_, recordFilePath_);
}

float AudioRecorder::averagePowerForChannel(uint32_t channel) const {
    if (!audioRecorder_) return 0;
    audioRecorder_->updateMeters();
    return audioRecorder_->averagePowerForChannel(channel);
}

std::optional<Bytes> AudioRecorder::getRecordingData() const {
    return NSFileManager::defaultManager()->contentsAtPath(recordFilePath_);
}

std::optional<Bytes> AudioRecorder::getRecordingWavData() const {
    return NSFileManager::defaultManager()->contentsAtPath(strFilePath_);
}
