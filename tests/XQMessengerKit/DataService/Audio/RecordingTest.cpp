// Recording through the serial queue of record operations with the simulated
// microphone, in virtual time.
#include <gtest/gtest.h>

#include "Platform/Audio/AudioFile.h"
#include "Platform/Network/MediaDataCache.h"
#include "VoiceTestSupport.h"
#include "XQMessengerKit/DataService/Audio/AmrFileCodec.h"
#include "XQMessengerKit/DataService/Audio/AudioPlayer.h"

using namespace voice_test;

namespace {

// Each expected call has onMainThread set to true, so comparing against these helpers also checks
// that the report arrived on the main thread.
DelegateCall will(int type) { return {"will", type, true}; }
DelegateCall finished(int type) { return {"finished", type, true}; }
DelegateCall failed(int type) { return {"failed", type, true}; }

// Adds helpers that run a start or an end operation through the shared record manager and wait on
// the main run loop for its reports.
class RecordingTest : public VoiceTest {
protected:
    // The start operation must produce two new delegate calls, the will report and then the
    // finished report with type 0, and leave the recorder running.
    void start() {
        // Counting from the current size lets start be called again after earlier reports, as the
        // loop in UnderHalfASecondIsTooShort does.
        size_t before = delegate->calls.size();
        AudioRecordManager::addOperationWithType(kAudioRecordOperationStart);
        ASSERT_TRUE(waitForCalls(before + 2));
        ASSERT_EQ(delegate->calls.back(), finished(0));
        ASSERT_TRUE(recorder()->isRecording());
    }
    // Ends the recording; answers the type it was ended (or failed) with.
    int end() {
        // drainOperations both waits for the queue and delivers the reports, so the last call's
        // type is the outcome; -1 stands for no report at all.
        AudioRecordManager::addOperationWithType(kAudioRecordOperationEnd);
        drainOperations();
        return delegate->calls.empty() ? -1 : delegate->calls.back().type;
    }
};

}  // namespace

TEST_F(RecordingTest, OneSecondOfSoundGivesTheAmrFileAndThePcmCopy) {
    start();
    EXPECT_TRUE(AudioRecordManager::isRecordProcessing());
    // One second of virtual time at 8 kHz is 8000 samples from the simulated microphone.
    clock->advance(1.0);
    ASSERT_TRUE(waitForPackets(8000));                   // five buffers of 1600 samples
    EXPECT_FLOAT_EQ(recorder()->recordingTime(), 0.8f);  // the start of the last buffer
    EXPECT_EQ(end(), kAudioRecordOperationEnd);
    // The end reports type 2, and end() answered kAudioRecordOperationEnd, so that constant is 2
    // while the start's is 0.
    EXPECT_EQ(delegate->calls, (std::vector{will(0), finished(0), will(2), finished(2)}));
    EXPECT_FALSE(recorder()->isRecording());
    EXPECT_FALSE(AudioRecordManager::isRecordProcessing());

    EXPECT_EQ(recorder()->amrFileName(), tmp("tempAmr.amr"));
    EXPECT_EQ(recorder()->recordFileName(), tmp("recordTemp.caf"));
    auto amr = recorder()->getRecordingData();
    ASSERT_TRUE(amr);
    // 8000 samples in 160-sample frames give the fifty frames: 6 + 50 × 18 = 906.
    EXPECT_EQ(amr->size(), 906u);  // the magic and fifty 18-byte frames
    EXPECT_EQ(*amr, readBytes(tmp("tempAmr.amr")));
    auto caf = recorder()->getRecordingWavData();
    ASSERT_TRUE(caf);
    // 8000 16-bit samples are 16000 bytes after the header.
    EXPECT_EQ(caf->size(), size_t(AudioFile::kDataOffset) + 16000);
    auto pcm = PCMAudioData::decode(*caf);
    ASSERT_TRUE(pcm.ok());
    EXPECT_EQ(pcm->samples.size() * 2, 16000u);
    EXPECT_EQ(pcm->sampleRate, 8000);
}

TEST_F(RecordingTest, AFixtureRecordedDecodesToSound) {
    // The simulator feeds the fixture's samples in place of the default tone.
    ASSERT_TRUE(AudioInputSimulator::shared().useAudioFile(fixture("voice.wav")).ok());
    start();
    clock->advance(0.8);  // the fixture's 0.6 s, then silence
    // 0.8 s at 8 kHz is 6400 samples.
    ASSERT_TRUE(waitForPackets(6400));
    ASSERT_EQ(end(), kAudioRecordOperationEnd);
    auto recorded = PCMAudioData::decode(*recorder()->getRecordingWavData())->samples;
    auto original = PCMAudioData::decode(readBytes(fixture("voice.wav")))->samples;
    ASSERT_EQ(recorded.size(), 6400u);
    // Only the fixture's length is compared, so the silence after it is not checked here.
    EXPECT_TRUE(std::equal(original.begin(), original.end(), recorded.begin()));
    std::string wav = path::join(home->path(), "decoded.wav");
    // The 40 matches 6400 samples split into 160-sample frames.
    ASSERT_EQ(amrFileToWavFile(recorder()->amrFileName(), wav), 40);
    auto decoded = PCMAudioData::decode(readBytes(wav))->samples;
    // The RMS covers only the first 4800 samples, the fixture's 0.6 s, so the trailing silence
    // does not lower it.
    EXPECT_GT(rms(std::vector<int16_t>(decoded.begin(), decoded.begin() + 4800)), 500);
}

TEST_F(RecordingTest, UnderHalfASecondIsTooShort) {
    struct Case {
        double sampleTime;
        int type;
    } cases[] = {
        {3200, kAudioRecordOperationTooShort}, {4000, kAudioRecordOperationEnd}, {12000, kAudioRecordOperationEnd}};
    for (const auto& c : cases) {
        // Clearing the calls before each start makes calls[2] the will report of the end.
        delegate->calls.clear();
        start();
        AudioInputSimulator::shared().setNextSampleTime(c.sampleTime);
        clock->advance(0.2);
        ASSERT_TRUE(waitForPackets(1600));
        // recordingTime follows the sample time given to the simulator divided by 8000: 3200 gives
        // 0.4 s and ends as too short, while 4000 gives exactly 0.5 s and already counts as a full
        // recording.
        EXPECT_FLOAT_EQ(recorder()->recordingTime(), float(c.sampleTime / 8000));
        EXPECT_EQ(end(), c.type) << c.sampleTime;
        EXPECT_EQ(delegate->calls[2], will(c.type));
        EXPECT_FALSE(recorder()->isRecording());
    }
}

TEST_F(RecordingTest, EndWithoutARecordingFails) {
    // The flag is set with no recording behind it, so the end operation reports its type through
    // the failed callback and still clears the flag.
    AudioRecordManager::setRecordProcessing(true);
    EXPECT_EQ(end(), kAudioRecordOperationEnd);
    EXPECT_EQ(delegate->calls, (std::vector{failed(2)}));
    EXPECT_FALSE(AudioRecordManager::isRecordProcessing());
    // Other types queue nothing.
    AudioRecordManager::addOperationWithType(3);
    AudioRecordManager::addOperationWithType(-1);
    EXPECT_EQ(AudioRecordManager::shareRecordOperationQueue()->operationCount(), 0u);
}

TEST_F(RecordingTest, OperationsRunOneAfterAnotherAndReportOnTheMainThread) {
    // All three are queued at once and their reports arrive in order, each operation running after
    // the previous one. The end that comes straight after the start records no time and reports
    // type 3.
    AudioRecordManager::addOperationWithType(kAudioRecordOperationStart);
    AudioRecordManager::addOperationWithType(kAudioRecordOperationEnd);
    AudioRecordManager::addOperationWithType(kAudioRecordOperationStart);
    ASSERT_TRUE(waitForCalls(6));
    EXPECT_EQ(delegate->calls, (std::vector{will(0), finished(0), will(3), finished(3), will(0), finished(0)}));
    EXPECT_TRUE(recorder()->isRecording());
    EXPECT_TRUE(AudioRecordManager::isRecordProcessing());

    // Cancel reports type 1 and stops the recording.
    AudioRecordManager::addOperationWithType(kAudioRecordOperationCancel);
    drainOperations();
    ASSERT_EQ(delegate->calls.size(), 8u);
    EXPECT_EQ(delegate->calls[6], will(1));
    EXPECT_EQ(delegate->calls[7], finished(1));
    EXPECT_FALSE(recorder()->isRecording());
    EXPECT_FALSE(AudioRecordManager::isRecordProcessing());
}

TEST_F(RecordingTest, AnInterruptionStopsTheRecording) {
    start();
    // 0.4 s gives 3200 samples, which fill twenty 160-sample AMR frames after the 6-byte magic.
    clock->advance(0.4);
    ASSERT_TRUE(waitForPackets(3200));
    // The recording stops within this call, before the run loop turns again.
    AudioSession::sharedInstance()->beginInterruption();
    EXPECT_FALSE(recorder()->isRecording());
    EXPECT_EQ(fileSize(tmp("tempAmr.amr")), 6u + 20 * 18);  // complete and closed
    // Once the recording has stopped, further virtual time adds no packets.
    clock->advance(1.0);
    EXPECT_EQ(recorder()->recordPacket(), 3200);
    AudioSession::sharedInstance()->endInterruption();
    // The interruption has already ended the recording, so the end finds nothing to end and
    // reports through the failed callback.
    EXPECT_EQ(end(), kAudioRecordOperationEnd);
    EXPECT_EQ(delegate->calls.back(), failed(2));
}

TEST_F(RecordingTest, BufferSizeAndLevels) {
    struct Case {
        double rate;
        uint32_t bytesPerFrame, framesPerPacket, bytesPerPacket;
        float seconds;
        int bytes;
    } cases[] = {
        {8000, 2, 1, 2, 0.2f, 3200},  // the recorder's buffers: ten AMR frames
        {44100, 4, 1, 4, 0.5f, 88200},      {44100, 0, 1024, 600, 0.2f, 8 * 600},  // ceil(8820) frames make 8 packets
        {8000, 0, 1024, 600, 0.0001f, 600},                                        // at least one packet
        {8000, 0, 0, 7, 0.001f, 56},
    };
    for (const auto& c : cases) {
        AudioStreamBasicDescription f;
        f.mSampleRate = c.rate;
        f.mBytesPerFrame = c.bytesPerFrame;
        f.mFramesPerPacket = c.framesPerPacket;
        f.mBytesPerPacket = c.bytesPerPacket;
        // A nonzero bytesPerFrame gives frames × bytes, as 8000 × 0.2 × 2 = 3200. Otherwise the
        // frames are counted in whole packets: 8820 / 1024 gives 8, 0.8 frames still give one
        // packet, and with zero framesPerPacket each of the 8 frames counts as a packet of 7
        // bytes, 56 in all.
        EXPECT_EQ(QDAudioRecorder::computeRecordBufferSizeSeconds(f, c.seconds), c.bytes) << c.rate << " " << c.seconds;
    }

    EXPECT_EQ(recorder()->averagePowerForChannel(0), 0);  // no queue
    start();
    // 0.2 s fills one 1600-sample buffer, which gives the meter a level to report.
    clock->advance(0.2);
    ASSERT_TRUE(waitForPackets(1600));
    EXPECT_NEAR(recorder()->averagePowerForChannel(0), -15.05, 0.1);  // metering was turned on at the start
    EXPECT_EQ(recorder()->averagePowerForChannel(1), 0);              // mono: there is no channel 1
}

TEST_F(RecordingTest, AStartWhoseAmrFileCannotBeCreatedFails) {
    // A directory at the AMR path stops the file from being created, so the start fails before any
    // audio queue exists.
    std::filesystem::create_directories(tmp("tempAmr.amr"));
    AudioRecordManager::addOperationWithType(kAudioRecordOperationStart);
    drainOperations();
    EXPECT_EQ(delegate->calls, (std::vector{will(0), failed(0)}));
    EXPECT_FALSE(recorder()->isRecording());
    EXPECT_EQ(recorder()->audioQueue(), nullptr);
    EXPECT_FALSE(AudioRecordManager::isRecordProcessing());
    // With no queue, virtual time records nothing.
    clock->advance(1.0);
    EXPECT_EQ(recorder()->recordPacket(), 0);
}

TEST_F(RecordingTest, StartingARecordingStopsTheVoiceMessageThatPlays) {
    PCMAudioData audio;
    audio.samples.assign(16000, 1000);
    // The player looks the voice up in the media cache under this key.
    MediaDataCache::sharedDataCache()->storeDataForKey(audio.wavData(), "voice-key");
    GlobalSoundPlayer::sharedSoundPlayer()->playerSoundWithKeyAndDelegate("voice-key", {});
    ASSERT_TRUE(GlobalSoundPlayer::sharedSoundPlayer()->isPlaying());
    start();
    // Starting the recording stops the player and releases its audio player.
    EXPECT_FALSE(GlobalSoundPlayer::sharedSoundPlayer()->isPlaying());
    EXPECT_EQ(GlobalSoundPlayer::sharedSoundPlayer()->audioPlayer(), nullptr);
}
