// The file recorder and the simulated microphone.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "Platform/Audio/AVAudioRecorder.h"
#include "Platform/Audio/AVAudioSettings.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/Configuration.h"

using namespace audio_test;

namespace {

// Builds recorder settings for 16-bit linear PCM at the given sample rate and channel count; the
// tests change single keys of this dictionary to make settings the recorder must refuse.
Dictionary pcmSettings(double rate = 8000, int channels = 1) {
    return Dictionary{{AVFormatIDKey, Value(int64_t(kAudioFormatLinearPCM))},
                      {AVSampleRateKey, Value(rate)},
                      {AVNumberOfChannelsKey, Value(channels)},
                      {AVLinearPCMBitDepthKey, Value(16)}};
}

}  // namespace

TEST_F(AudioTest, RecorderWritesTheMicrophoneForTheTimeThatPassed) {
    struct Case {
        const char* file;
        double rate;
        int channels;
    } cases[] = {{"a.wav", 8000, 1}, {"b.caf", 16000, 1}, {"c.WAV", 8000, 2}};
    for (const auto& c : cases) {
        auto r = AVAudioRecorder::initWithURLSettingsError(scratch.file(c.file), pcmSettings(c.rate, c.channels));
        ASSERT_TRUE(r.ok()) << c.file;
        auto recorder = *r;
        ASSERT_TRUE(recorder->prepareToRecord());
        ASSERT_TRUE(recorder->record());
        // Recording follows the virtual clock, so 1.5 s of clock time becomes 1.5 s of audio.
        clock->advance(1.5);
        EXPECT_TRUE(recorder->isRecording());
        EXPECT_DOUBLE_EQ(recorder->currentTime(), 1.5);
        recorder->stop();
        EXPECT_FALSE(recorder->isRecording());
        // Stopping also sets the reported time back to zero.
        EXPECT_EQ(recorder->currentTime(), 0);

        Bytes bytes = readBytes(scratch.file(c.file));
        EXPECT_EQ(textAt(bytes, 0, 4), c.file[2] == 'c' ? "caff" : "RIFF") << c.file;
        auto audio = PCMAudioData::decode(bytes);
        ASSERT_TRUE(audio.ok()) << c.file;
        EXPECT_EQ(audio->sampleRate, c.rate);
        EXPECT_EQ(audio->channels, uint32_t(c.channels));
        // The frame count comes from the elapsed time and the rate: 1.5 × 8000 = 12000 frames for
        // a.wav, and 1.5 × 16000 = 24000 for b.caf.
        ASSERT_EQ(audio->frameCount(), size_t(1.5 * c.rate)) << c.file;
        auto tone = toneSamples(audio->frameCount(), c.rate);
        // Checks every 97th frame against the tone the test support makes for the same rate;
        // samples are interleaved, so i * channels is the first channel of frame i.
        for (size_t i = 0; i < tone.size(); i += 97) EXPECT_EQ(audio->samples[i * c.channels], tone[i]);
    }
}

TEST_F(AudioTest, RecorderStopsAtItsLimitAndMeters) {
    auto recorder = *AVAudioRecorder::initWithURLSettingsError(scratch.file("limit.wav"), pcmSettings());
    // Recording with a limit needs no separate prepareToRecord call here.
    ASSERT_TRUE(recorder->recordForDuration(1.0));
    recorder->setMeteringEnabled(true);
    clock->advance(0.5);
    recorder->updateMeters();
    EXPECT_NEAR(recorder->averagePowerForChannel(0), -15.05, 0.1);
    // Advancing 2 s past a 1 s limit shows that recording ends by itself at the limit and does not
    // run on to the clock's 2.5 s.
    clock->advance(2.0);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_DOUBLE_EQ(recorder->currentTime(), 1.0);
    recorder->stop();
    // 8000 frames is exactly 1.0 s at the default 8000 Hz, so nothing after the limit was written.
    EXPECT_EQ(PCMAudioData::decode(readBytes(scratch.file("limit.wav")))->frameCount(), 8000u);
}

TEST_F(AudioTest, RecorderRefusesSettingsItCannotRecord) {
    Dictionary noRate = pcmSettings();
    // A zero sample rate, three channels and a 24-bit depth are each refused when the recorder is
    // created, and so is an empty URL.
    noRate.set(AVSampleRateKey, Value(0.0));
    Dictionary threeChannels = pcmSettings(8000, 3);
    Dictionary deep = pcmSettings();
    deep.set(AVLinearPCMBitDepthKey, Value(24));
    for (const auto& settings : {noRate, threeChannels, deep})
        EXPECT_FALSE(AVAudioRecorder::initWithURLSettingsError(scratch.file("x.wav"), settings).ok());
    EXPECT_FALSE(AVAudioRecorder::initWithURLSettingsError("", pcmSettings()).ok());
    // A path whose directory does not exist still makes a recorder; the failure only shows when
    // preparing or recording.
    auto nowhere = *AVAudioRecorder::initWithURLSettingsError(scratch.file("no/such/x.wav"), pcmSettings());
    EXPECT_FALSE(nowhere->prepareToRecord());
    EXPECT_FALSE(nowhere->record());
}

TEST_F(AudioTest, MicrophoneReadsAFileAtAnyRateAndKeepsTheOldInputForAnUnreadableOne) {
    auto& mic = AudioInputSimulator::shared();
    ASSERT_TRUE(mic.useAudioFile(fixture("voice.wav")).ok());
    auto fixtureSamples = PCMAudioData::decode(readBytes(fixture("voice.wav")))->samples;
    int16_t twice[8];
    mic.readSamples(16000, 200, twice, 8);  // 16 kHz from 8 kHz: every sample twice
    // The second argument is a position at the requested rate, so 200 at 16 kHz is source sample
    // 100; i / 2 reads 100, 100, 101, 101, … 103, 103.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(twice[i], fixtureSamples[size_t(100 + i / 2)]);

    EXPECT_FALSE(mic.useAudioFile(scratch.file("missing.wav")).ok());
    writeBytes(scratch.file("junk.wav"), Bytes(10, 1));
    EXPECT_FALSE(mic.useAudioFile(scratch.file("junk.wav")).ok());
    int16_t same[1];
    // Both failed loads left voice.wav in place, so sample 1234 still comes from the fixture.
    mic.readSamples(8000, 1234, same, 1);
    EXPECT_EQ(same[0], fixtureSamples[1234]);
    mic.readSamples(8000, 4800, same, 1);
    EXPECT_EQ(same[0], 0);  // past its end: silence
}

// The microphone of the running application: the configuration's sound file, found by
// its own path or in the resources; silence when it names none or one that cannot be read.
TEST_F(AudioTest, MicrophonePlaysTheConfiguredSoundFileOrSilence) {
    auto fixtureSamples = PCMAudioData::decode(readBytes(fixture("voice.wav")))->samples;
    writeBytes(scratch.file("junk.wav"), Bytes(10, 1));
    // Points the resources directory at the fixtures' folder so the bare name "voice.wav" can be
    // found there.
    ApplicationEnvironment::setResourcesDirectory(std::filesystem::path(fixture("voice.wav")).parent_path().string());
    struct Case {
        const char* name;
        Value configured;
        bool readable;
        bool heard;
    } cases[] = {
        {"none", Value(), true, false},
        {"empty", Value(""), true, false},
        {"in the resources", Value("voice.wav"), true, true},
        {"own path", Value(fixture("voice.wav")), true, true},
        {"missing", Value(scratch.file("missing.wav")), false, false},
        {"unreadable", Value(scratch.file("junk.wav")), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting before each case keeps an earlier case's input from being heard in the next
        // one.
        AudioInputSimulator::shared().reset();
        Configuration::setOverride("device.microphoneSoundFile", c.configured);
        // No setting and an empty one both count as a success that gives silence; only a named
        // file that is missing or cannot be decoded fails.
        EXPECT_EQ(AudioInputSimulator::shared().useConfiguredInput().ok(), c.readable);
        int16_t heard[4];
        AudioInputSimulator::shared().readSamples(8000, 1234, heard, 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(heard[i], c.heard ? fixtureSamples[size_t(1234 + i)] : 0);
    }
    // Overrides and the resources directory are process-wide, so they are cleared for the tests
    // that follow.
    Configuration::clearOverrides();
    ApplicationEnvironment::setResourcesDirectory("");
}
