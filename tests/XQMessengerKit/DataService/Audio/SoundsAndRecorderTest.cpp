// Message sounds and the file recorder by encoding type.
#include <gtest/gtest.h>

#include "Platform/Audio/AVAudioSettings.h"
#include "Platform/Storage/NSBundle.h"
#include "VoiceTestSupport.h"
#include "XQMessengerKit/DataService/Audio/AudioRecorder.h"
#include "XQMessengerKit/DataService/Audio/SoundEffect.h"

using namespace voice_test;

namespace {
// Only the shared voice fixture is needed here.
class SoundTest : public VoiceTest {};
}  // namespace

TEST_F(SoundTest, MessageSoundsAreSilentWhileARecordingIsInProgressButVibrationIsNot) {
    auto sentPath = NSBundle::mainBundle()->pathForResourceOfType("sent", "caf");
    auto pluginPath = NSBundle::mainBundle()->pathForResourceOfType("sendplugin", "caf");
    // Both sounds are caf resources of the main bundle.
    ASSERT_TRUE(sentPath && pluginPath);
    auto sent = SoundEffect::soundEffectWithContentsOfFile(sentPath);
    auto plugin = SoundEffect::soundEffectWithContentsOfFile(pluginPath);
    ASSERT_TRUE(sent && plugin);
    // Each effect gets its own system sound ID.
    EXPECT_NE(sent->soundID(), plugin->soundID());

    // The record category, mixing with others and the processing flag together stand for a
    // recording that is in progress.
    AudioSession::sharedInstance()->setCategory(AVAudioSessionCategoryRecord);
    AudioSession::sharedInstance()->setOverrideCategoryMixWithOthers(true);
    AudioRecordManager::setRecordProcessing(true);
    // play is skipped while processing is set, but vibration still plays the vibrate sound, and
    // the category is left as it was.
    sent->play();
    sent->vibration();
    EXPECT_EQ(AudioServicesPlayedSystemSounds(), (std::vector<SystemSoundID>{kSystemSoundID_Vibrate}));
    EXPECT_EQ(AudioSession::sharedInstance()->category(), AVAudioSessionCategoryRecord);

    // Once processing ends, each play is heard, and it also puts the session in the playback
    // category with mixing turned off.
    AudioRecordManager::setRecordProcessing(false);
    sent->play();
    plugin->play();
    EXPECT_EQ(AudioServicesPlayedSystemSounds(),
              (std::vector<SystemSoundID>{kSystemSoundID_Vibrate, sent->soundID(), plugin->soundID()}));
    EXPECT_EQ(AudioSession::sharedInstance()->category(), AVAudioSessionCategoryPlayback);
    EXPECT_FALSE(AudioSession::sharedInstance()->overrideCategoryMixWithOthers());

    // Once the effect is gone its sound is disposed of.
    SystemSoundID id = sent->soundID();
    sent.reset();
    // Playing the disposed ID adds nothing, so the count stays at three.
    AudioServicesPlaySystemSound(id);
    EXPECT_EQ(AudioServicesPlayedSystemSounds().size(), 3u);
}

TEST_F(SoundTest, ASoundThatCannotBeLoadedIsNil) {
    // A nullopt path gives nullptr and logs nothing.
    EXPECT_EQ(SoundEffect::soundEffectWithContentsOfFile(std::nullopt), nullptr);
    EXPECT_TRUE(logLines.empty());

    std::string missing = path::join(home->path(), "missing.caf");
    // A missing file gives exactly one log line, which starts with "Error " and ends with the
    // path.
    EXPECT_EQ(SoundEffect::soundEffectWithContentsOfFile(missing), nullptr);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(logLines[0].starts_with("Error ")) << logLines[0];
    EXPECT_TRUE(logLines[0].ends_with(" loading sound at path: " + missing)) << logLines[0];

    std::string junk = path::join(home->path(), "junk.caf");
    // 200 bytes of 0x42 are not a sound that can be loaded.
    writeBytes(junk, Bytes(200, 0x42));
    EXPECT_EQ(SoundEffect::soundEffectWithContentsOfFile(junk), nullptr);
    // An empty path logs a line with nothing after the NSURL message.
    EXPECT_EQ(SoundEffect::initWithContentsOfFile(std::string()), nullptr);
    EXPECT_TRUE(logged("NSURL is nil for path: "));
}

TEST_F(SoundTest, RecorderPathsAndSettingsByEncodingType) {
    // Every recording path lies under Library/recordingTmp of the temporary home.
    std::string d = path::join(home->path(), "Library/recordingTmp");
    struct Case {
        int type;
        std::string file;
        std::string amr;
        AudioFormatID format;
        double rate;
        int recordedType;
    } cases[] = {
        {0, d + "/msgAAC.aac", "", kAudioFormatMPEG4AAC, 16000, 0},
        {1, d + "/msgALAC.caf", "", kAudioFormatAppleLossless, 16000, 1},
        {2, d + "/msgIMA4.caf", "", kAudioFormatAppleIMA4, 16000, 2},
        {3, d + "/msgILBC.caf", "", kAudioFormatiLBC, 16000, 3},
        {4, d + "/msgULAW.caf", "", kAudioFormatULaw, 16000, 4},
        {5, d + "/msgrecord.wav", d + "/msgrecord.amr", kAudioFormatLinearPCM, 8000, 5},
        {7, d + "/msgAAC.aac", "", kAudioFormatMPEG4AAC, 16000, 0},
        {-2, d + "/msgAAC.aac", "", kAudioFormatMPEG4AAC, 16000, 0},
    };
    // The file name is the prefix followed by the format's name. Types 7 and -2 fall back to AAC
    // and report type 0. Only type 5 records linear PCM at 8 kHz into a .wav file and has an .amr
    // path to encode into.
    for (const auto& c : cases) {
        AudioRecorder recorder(c.type, std::string("msg"));
        EXPECT_EQ(recorder.getRecordingPath(), c.file) << c.type;
        EXPECT_EQ(recorder.recordFilePath(), c.amr) << c.type;
        EXPECT_EQ(recorder.getRecordingType(), c.recordedType) << c.type;
        // The format ID is compared as an int64 through integerValue.
        EXPECT_EQ(recorder.settings().get(AVFormatIDKey).integerValue(), int64_t(c.format)) << c.type;
        EXPECT_EQ(recorder.settings().get(AVSampleRateKey).doubleValue(), c.rate) << c.type;
        EXPECT_EQ(recorder.settings().get(AVNumberOfChannelsKey).intValue(), 1);
        EXPECT_EQ(recorder.settings().get(AVLinearPCMBitDepthKey).intValue(), 16);
        // PCM settings are little-endian integers with no bit rate, and every other type asks for
        // 12800 bits per second at the highest quality.
        if (c.recordedType == 5) {
            EXPECT_FALSE(recorder.settings().get(AVLinearPCMIsBigEndianKey).boolValue());
            EXPECT_FALSE(recorder.settings().get(AVLinearPCMIsFloatKey).boolValue());
            EXPECT_FALSE(recorder.settings().contains(AVEncoderBitRateKey));
        } else {
            EXPECT_EQ(recorder.settings().get(AVEncoderBitRateKey).intValue(), 12800);
            EXPECT_EQ(recorder.settings().get(AVEncoderAudioQualityKey).intValue(), AVAudioQualityMax);
        }
        EXPECT_FALSE(recorder.isRecording());
        // Building the recorder does not create the underlying recorder.
        EXPECT_EQ(recorder.audioRecorder(), nullptr);
    }
    // With no prefix, the file name is the format name alone.
    EXPECT_EQ(AudioRecorder(1, std::nullopt).getRecordingPath(), d + "/ALAC.caf");
}

TEST_F(SoundTest, PcmRecorderEncodesItsRecordingToAmr) {
    AudioRecorder recorder(5, std::string("note"));
    ASSERT_TRUE(recorder.startRecording());
    EXPECT_TRUE(recorder.isRecording());
    // startRecording puts the session in the record category.
    EXPECT_EQ(AudioSession::sharedInstance()->category(), AVAudioSessionCategoryRecord);
    clock->advance(1.0);
    // The current time follows the virtual clock exactly.
    EXPECT_DOUBLE_EQ(recorder.getCurRecordingTime(), 1.0);
    EXPECT_LT(recorder.averagePowerForChannel(0), -10);
    recorder.stopRecording();
    EXPECT_FALSE(recorder.isRecording());
    // Stopping also deactivates the session.
    EXPECT_FALSE(AudioSession::sharedInstance()->isActive());
    EXPECT_FLOAT_EQ(recorder.getRecordingTimeFloat(), 1.0f);
    // The text form of the time is the whole number of seconds.
    EXPECT_EQ(recorder.getRecordingTime(), "1");

    auto wav = recorder.getRecordingWavData();
    ASSERT_TRUE(wav);
    // A 44-byte header plus 8000 16-bit samples: one second at 8 kHz.
    EXPECT_EQ(wav->size(), 44u + 16000);
    // No AMR data exists until encodRecordData runs.
    EXPECT_FALSE(recorder.getRecordingData());
    recorder.encodRecordData();
    auto amr = recorder.getRecordingData();
    ASSERT_TRUE(amr);
    // The file is encoded from its first byte: 16,044 bytes make 51 frames.
    EXPECT_EQ(amr->size(), 6u + 51 * 18);
    // The encoded data begins with the AMR magic.
    EXPECT_EQ(textAt(*amr, 0, 6), "#!AMR\n");

    // A recorder of another type has no AMR counterpart to encode into.
    AudioRecorder aac(0, std::string("note"));
    ASSERT_TRUE(aac.startRecording());
    clock->advance(0.5);
    aac.stopRecording();
    // For AAC, encodRecordData leaves no AMR data behind.
    aac.encodRecordData();
    EXPECT_FALSE(aac.getRecordingData());
    EXPECT_EQ(PCMAudioData::decode(*aac.getRecordingWavData())->frameCount(), 8000u);  // 0.5 s at 16 kHz
}
