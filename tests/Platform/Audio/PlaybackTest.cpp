// The player over PCM bytes in virtual time, system sounds, and the session.
#include <gtest/gtest.h>

#include <thread>

#include "AudioTestSupport.h"
#include "Platform/Audio/AVAudioPlayer.h"
#include "Platform/Audio/AudioServices.h"
#include "Platform/Audio/AudioSession.h"
#include "Platform/RunLoop/NSThread.h"

using namespace audio_test;

namespace {

// 8000 samples at PCMAudioData's default rate make the one second the player tests time against.
Bytes oneSecondOfTone() {
    PCMAudioData audio;
    audio.samples = toneSamples(8000);
    return audio.wavData();
}

// Counts finish calls and keeps the thread and flag of the latest one.
class FinishListener : public AVAudioPlayerDelegate {
public:
    void audioPlayerDidFinishPlayingSuccessfully(const std::shared_ptr<AVAudioPlayer>& player, bool flag) override {
        ++finished;
        onMain = NSThread::isMainThread();
        successfully = flag;
    }
    int finished = 0;
    bool onMain = false;
    bool successfully = false;
};

class PlayerTest : public AudioTest {
protected:
    // Every player made here reports to the one listener, so finished counts across the whole
    // test.
    std::shared_ptr<AVAudioPlayer> player(const Bytes& bytes = oneSecondOfTone()) {
        auto p = AVAudioPlayer::initWithDataError(bytes);
        EXPECT_TRUE(p.ok());
        (*p)->setDelegate(listener);
        return *p;
    }
    std::shared_ptr<FinishListener> listener = std::make_shared<FinishListener>();
};

}  // namespace

TEST_F(PlayerTest, ReportsTheEndAfterTheSoundsDurationOfVirtualTime) {
    auto p = player();
    EXPECT_DOUBLE_EQ(p->duration(), 1.0);
    ASSERT_TRUE(p->prepareToPlay());
    ASSERT_TRUE(p->play());
    // 0.4 + 0.59 = 0.99 s still plays; the next 0.02 s passes the 1 s end, so one finish is
    // reported, on the main thread, and the position resets to 0.
    clock->advance(0.4);
    EXPECT_NEAR(p->currentTime(), 0.4, 1e-9);
    clock->advance(0.59);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(listener->finished, 0);
    clock->advance(0.02);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(listener->finished, 1);
    EXPECT_TRUE(listener->onMain);
    EXPECT_TRUE(listener->successfully);
    EXPECT_EQ(p->currentTime(), 0);
}

TEST_F(PlayerTest, PauseKeepsThePositionAndPlayResumesThere) {
    auto p = player();
    p->play();
    // Paused at 0.3 s, five idle seconds end nothing; resumed, 0.7 s remain, so 0.69 s falls short
    // and 0.71 s passes the end.
    clock->advance(0.3);
    p->pause();
    EXPECT_FALSE(p->isPlaying());
    clock->advance(5);
    EXPECT_EQ(listener->finished, 0);
    EXPECT_NEAR(p->currentTime(), 0.3, 1e-9);
    p->play();
    clock->advance(0.69);
    EXPECT_EQ(listener->finished, 0);
    clock->advance(0.02);
    EXPECT_EQ(listener->finished, 1);

    // stop keeps the position as well; setCurrentTime moves it.
    p->play();
    clock->advance(0.5);
    p->stop();
    EXPECT_NEAR(p->currentTime(), 0.5, 1e-9);
    p->setCurrentTime(0.9);
    p->play();
    clock->advance(0.11);
    EXPECT_EQ(listener->finished, 2);
}

TEST_F(PlayerTest, LoopsPlayTheSoundAgainBeforeTheEnd) {
    auto p = player();
    // Two loops mean three passes, 3 s in all: at 2.5 s it is halfway through the third pass, and
    // at 3.01 s it has finished.
    p->setNumberOfLoops(2);
    p->play();
    clock->advance(2.5);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->currentTime(), 0.5, 1e-9);
    clock->advance(0.51);
    EXPECT_EQ(listener->finished, 1);

    // -1 loops without end, so 60 s bring no second finish.
    p->setNumberOfLoops(-1);
    p->play();
    clock->advance(60);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(listener->finished, 1);
}

TEST_F(PlayerTest, VolumeIsClampedAndMeteringMeasuresTheSound) {
    auto p = player();
    for (auto [in, out] :
         std::vector<std::pair<float, float>>{{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}}) {
        p->setVolume(in);
        EXPECT_EQ(p->volume(), out) << in;
    }
    p->play();
    clock->advance(0.5);
    p->updateMeters();
    EXPECT_EQ(p->averagePowerForChannel(0), kAudioLevelFloorDB);  // metering off
    p->setMeteringEnabled(true);
    p->updateMeters();
    // The tone's RMS is a quarter of full scale over √2, about -15.05 dB; a mono sound has no
    // channel 1, which reads the floor.
    EXPECT_NEAR(p->averagePowerForChannel(0), -15.05, 0.1);
    EXPECT_EQ(p->averagePowerForChannel(1), kAudioLevelFloorDB);
}

TEST_F(PlayerTest, BytesItCannotReadAreADecodeErrorAndNoSamplesDoNotPlay) {
    // Empty bytes, an AMR header and 100 bytes of 0x55 are each refused with an error in the
    // OSStatus domain.
    for (const Bytes& bad : {Bytes{}, Bytes{'#', '!', 'A', 'M', 'R', '\n', 0x1C}, Bytes(100, 0x55)}) {
        auto p = AVAudioPlayer::initWithDataError(bad);
        ASSERT_FALSE(p.ok());
        EXPECT_EQ(p.error()->domain(), NSOSStatusErrorDomain);
    }
    PCMAudioData empty;
    // A WAV with no samples is readable but lasts zero seconds, so it neither prepares nor plays.
    auto p = player(empty.wavData());
    EXPECT_EQ(p->duration(), 0);
    EXPECT_FALSE(p->prepareToPlay());
    EXPECT_FALSE(p->play());
}

TEST_F(PlayerTest, PlaysCAFBytesToo) {
    // The file is reached from the fixtures folder by going up four levels and into Resources.
    auto sent = readBytes(std::string(QD_AUDIO_FIXTURES) + "/../../../../Resources/sent.caf");
    auto p = player(sent);
    EXPECT_NEAR(p->duration(), 0.2, 0.001);
    EXPECT_TRUE(p->play());
}

TEST_F(AudioTest, SystemSoundsComeFromReadableSoundFilesAndEveryPlayIsRecorded) {
    writeBytes(scratch.file("tone.wav"), oneSecondOfTone());
    writeBytes(scratch.file("noise.caf"), Bytes(64, 7));
    // id starts at 1, so the check below shows that a failed create writes 0.
    SystemSoundID id = 1;
    EXPECT_NE(AudioServicesCreateSystemSoundID(scratch.file("missing.caf"), &id), noErr);
    EXPECT_EQ(id, 0u);
    EXPECT_NE(AudioServicesCreateSystemSoundID(scratch.file("noise.caf"), &id), noErr);
    // An empty name gives the scratch folder itself, which is not a sound file.
    EXPECT_NE(AudioServicesCreateSystemSoundID(scratch.file(""), &id), noErr);  // a folder
    ASSERT_EQ(AudioServicesCreateSystemSoundID(scratch.file("tone.wav"), &id), noErr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, kSystemSoundID_Vibrate);
    EXPECT_EQ(AudioServicesSystemSoundPath(id), scratch.file("tone.wav"));

    // Plays are recorded in order; an unknown id and, after dispose, the disposed one leave no
    // record, and a second dispose fails.
    AudioServicesClearPlayedSystemSounds();
    AudioServicesPlaySystemSound(id);
    AudioServicesPlaySystemSound(kSystemSoundID_Vibrate);
    AudioServicesPlaySystemSound(id + 1000);  // unknown: nothing
    EXPECT_EQ(AudioServicesPlayedSystemSounds(), (std::vector<SystemSoundID>{id, kSystemSoundID_Vibrate}));
    ASSERT_EQ(AudioServicesDisposeSystemSoundID(id), noErr);
    AudioServicesPlaySystemSound(id);
    EXPECT_EQ(AudioServicesPlayedSystemSounds().size(), 2u);
    EXPECT_NE(AudioServicesDisposeSystemSoundID(id), noErr);
}

TEST_F(AudioTest, SessionInitialisesOnceAndInterruptionsReachTheListenerOnTheMainThread) {
    auto session = std::make_shared<AudioSession>();
    std::vector<std::pair<uint32_t, bool>> heard;
    // The handler records each state together with whether it ran on the main thread.
    ASSERT_EQ(session->initialize([&](uint32_t state) { heard.emplace_back(state, NSThread::isMainThread()); }), noErr);
    // A second initialize is refused, and the entries heard later show that the first handler
    // stays.
    EXPECT_EQ(session->initialize([](uint32_t) {}), kAudioSessionAlreadyInitialized);

    EXPECT_EQ(session->setCategory("AVAudioSessionCategoryBogus"), kAudioSessionUnsupportedPropertyError);
    ASSERT_EQ(session->setCategory(kAudioSessionCategory_PlayAndRecord), noErr);
    EXPECT_EQ(session->category(), "AVAudioSessionCategoryPlayAndRecord");
    session->setActive(true);
    EXPECT_EQ(session->audioRoute(), "Speaker");
    EXPECT_TRUE(session->audioInputAvailable());

    // Begun on another thread, the interruption makes the session inactive at once but holds the
    // handler call until the main loop runs.
    std::thread([&] { session->beginInterruption(); }).join();
    EXPECT_TRUE(heard.empty());  // queued for the main thread
    EXPECT_FALSE(session->isActive());
    main->runUntilIdle();
    session->endInterruption();  // on the main thread: at once
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(uint32_t(kAudioSessionBeginInterruption), true));
    EXPECT_EQ(heard[1], std::make_pair(uint32_t(kAudioSessionEndInterruption), true));
}
