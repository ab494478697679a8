// A recorder over the platform's file recorder, by encoding type: 0 AAC, 1 ALAC,
// 2 IMA4, 3 iLBC, 4 µ-law, 5 linear PCM into a WAV file with an AMR counterpart
// (encodRecordData). Files go to Home/Library/recordingTmp, named after the given
// name. Nothing in the application records through it; the voice messages use
// QDAudioRecorder.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Audio/AVAudioRecorder.h"
#include "Platform/Runtime/NSObject.h"

class AudioRecorder final : public NSObject {
    QD_CLASS(AudioRecorder, NSObject)
public:
    static constexpr double kMaximumRecordingSeconds = 60;

    // initRecordingWithEncodingType:andFileName: — a type outside 0...5 is 0, a nil name "".
    AudioRecorder(int encodingType, const std::optional<std::string>& fileName);

    bool startRecording();
    void stopRecording();
    const std::string& getRecordingPath() const { return strFilePath_; }
    // The AMR counterpart's path (type 5 only, else empty).
    const std::string& recordFilePath() const { return recordFilePath_; }
    // Whole seconds of the last recording as decimal text.
    std::string getRecordingTime() const;
    float getRecordingTimeFloat() const { return float(duration_); }
    double getCurRecordingTime() const;
    // Encodes the recorded file into the AMR counterpart (type 5).
    void encodRecordData();
    float averagePowerForChannel(uint32_t channel) const;
    std::optional<Bytes> getRecordingData() const;
    std::optional<Bytes> getRecordingWavData() const;
    int getRecordingType() const { return encodingType_; }
    const Dictionary& settings() const { return settings_; }

    const std::shared_ptr<AVAudioRecorder>& audioRecorder() const { return audioRecorder_; }
    void setAudioRecorder(std::shared_ptr<AVAudioRecorder> recorder) { audioRecorder_ = std::move(recorder); }
    bool isRecording() const { return isRecording_; }
    void setIsRecording(bool recording) { isRecording_ = recording; }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<AVAudioRecorder> audioRecorder_;
    Dictionary settings_;
    std::string strFilePath_;
    std::string recordFilePath_;
    double duration_ = 0;
    int encodingType_ = 0;
    bool isRecording_ = false;
};
