// The input queue: buffers filled by the simulated microphone as the virtual clock
// moves, on the queue's own thread, with sample times, metering and a synchronous stop.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "AudioTestSupport.h"
#include "Platform/Audio/AudioQueue.h"

using namespace audio_test;

namespace {

// What one callback saw: the thread it ran on, the buffer's sample time and packet count, and the
// samples decoded from its bytes.
struct Delivery {
    std::thread::id thread;
    double sampleTime;
    uint32_t packets;
    std::vector<int16_t> samples;
};

class AudioQueueTest : public AudioTest {
protected:
    // A queue of three 0.2 s buffers whose callback records each delivery and,
    // while reEnqueue holds, gives the buffer back.
    void makeQueue() {
        ASSERT_EQ(
            AudioQueue::newInput(
                monoPCM(),
                [this](AudioQueue& q, AudioQueueBufferRef buffer, const AudioTimeStamp& t, uint32_t packets) {
                    Delivery d{std::this_thread::get_id(), t.mSampleTime, packets, {}};
                    // Samples are little-endian: the low byte plus the high byte shifted by 8,
                    // cast to int16_t so negative samples keep their sign.
                    for (uint32_t i = 0; i < buffer->mAudioDataByteSize / 2; ++i)
                        d.samples.push_back(int16_t(buffer->mAudioData[2 * i] | (buffer->mAudioData[2 * i + 1] << 8)));
                    EXPECT_TRUE(t.mFlags & kAudioTimeStampSampleTimeValid);
                    // The callback runs on the queue's thread while the test reads through taken,
                    // so both sides take the mutex.
                    std::lock_guard lock(mutex);
                    deliveries.push_back(std::move(d));
                    // Giving the buffer back keeps the queue supplied; without it each of the
                    // three buffers is filled only once.
                    if (reEnqueue) q.enqueueBuffer(buffer);
                },
                &queue),
            noErr);
        for (auto& b : buffers) {
            // 3200 bytes hold 1600 16-bit samples, which at 8000 Hz is the 0.2 s each delivery
            // covers.
            ASSERT_EQ(queue->allocateBuffer(3200, &b), noErr);
            ASSERT_EQ(queue->enqueueBuffer(b), noErr);
        }
    }
    void TearDown() override {
        if (queue) queue->dispose(true);
        AudioTest::TearDown();
    }
    // Returns a copy made under the lock, so the test can inspect it while deliveries go on.
    std::vector<Delivery> taken() {
        std::lock_guard lock(mutex);
        return deliveries;
    }

    std::shared_ptr<AudioQueue> queue;
    AudioQueueBufferRef buffers[3] = {};
    std::mutex mutex;
    std::vector<Delivery> deliveries;
    bool reEnqueue = true;
};

}  // namespace

TEST_F(AudioQueueTest, FillsABufferEveryTwoTenthsOfVirtualTimeOnItsOwnThread) {
    makeQueue();
    ASSERT_EQ(queue->start(), noErr);
    EXPECT_TRUE(queue->isRunning());
    // Nothing arrives before 0.2 s; by 1.0 s five buffers have, at sample times 0, 1600, 3200,
    // 4800 and 6400, and read one after another they match toneSamples with its defaults.
    clock->advance(0.19);
    EXPECT_TRUE(taken().empty());
    clock->advance(0.81);
    auto got = taken();
    ASSERT_EQ(got.size(), 5u);
    auto expected = toneSamples(8000);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NE(got[i].thread, std::this_thread::get_id());
        EXPECT_EQ(got[i].sampleTime, 1600.0 * double(i));
        EXPECT_EQ(got[i].packets, 1600u);
        ASSERT_EQ(got[i].samples.size(), 1600u);
        EXPECT_TRUE(std::equal(got[i].samples.begin(), got[i].samples.end(), expected.begin() + long(1600 * i)));
    }
}

// The three buffers fill at sample times 0, 1600 and 3200; the sound for 4800 and 6400 finds no
// buffer, so the buffer given back fills at 8000.
TEST_F(AudioQueueTest, SoundIsLostWhileNoBufferIsEnqueued) {
    reEnqueue = false;
    makeQueue();
    ASSERT_EQ(queue->start(), noErr);
    clock->advance(1.0);
    ASSERT_EQ(taken().size(), 3u);  // three buffers, never given back
    ASSERT_EQ(queue->enqueueBuffer(buffers[0]), noErr);
    clock->advance(0.2);
    auto got = taken();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3].sampleTime, 1600.0 * 5);  // the two buffers' worth in between went by unheard
}

TEST_F(AudioQueueTest, TestsSetTheSampleTimeOfTheNextBuffer) {
    makeQueue();
    ASSERT_EQ(queue->start(), noErr);
    // The override sets the first buffer's sample time and later ones count on from it: 4000, then
    // 4000 + 1600.
    AudioInputSimulator::shared().setNextSampleTime(4000);
    clock->advance(0.4);
    auto got = taken();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].sampleTime, 4000);
    EXPECT_EQ(got[1].sampleTime, 5600);
}

TEST_F(AudioQueueTest, StopReturnsWithNoCallbackToCome) {
    makeQueue();
    ASSERT_EQ(queue->start(), noErr);
    clock->advance(0.4);
    // stop(true) returns only once no callback is left to run, so two more seconds add no
    // delivery.
    ASSERT_EQ(queue->stop(true), noErr);
    EXPECT_FALSE(queue->isRunning());
    clock->advance(2);
    EXPECT_EQ(taken().size(), 2u);
    // Started again, it goes on from where the sound was.
    ASSERT_EQ(queue->start(), noErr);
    clock->advance(0.2);
    ASSERT_EQ(taken().size(), 3u);
    // The stopped two seconds are not counted: after buffers at 0 and 1600 the next is 3200.
    EXPECT_EQ(taken()[2].sampleTime, 3200);
    ASSERT_EQ(queue->dispose(true), noErr);
    // After dispose the calls tested here return kAudioQueueErr_Disposed; TearDown disposes again
    // and ignores the result.
    EXPECT_EQ(queue->start(), kAudioQueueErr_Disposed);
    EXPECT_EQ(queue->enqueueBuffer(buffers[0]), kAudioQueueErr_Disposed);
}

TEST_F(AudioQueueTest, MetersTheLastBufferInDecibels) {
    makeQueue();
    std::vector<AudioQueueLevelMeterState> levels;
    EXPECT_NE(queue->currentLevelMeterDB(&levels), noErr);  // metering is off
    ASSERT_EQ(queue->setLevelMeteringEnabled(true), noErr);
    ASSERT_EQ(queue->currentLevelMeterDB(&levels), noErr);
    ASSERT_EQ(levels.size(), 1u);
    // Before any buffer is filled the meter reads the floor value rather than failing.
    EXPECT_EQ(levels[0].mAveragePower, kAudioLevelFloorDB);

    ASSERT_EQ(queue->start(), noErr);
    clock->advance(0.2);
    ASSERT_EQ(queue->currentLevelMeterDB(&levels), noErr);
    // A sine of a quarter of full scale: RMS 0.25 / sqrt(2) is -15.05 dB, peak -12.04 dB.
    EXPECT_NEAR(levels[0].mAveragePower, -15.05, 0.05);
    EXPECT_NEAR(levels[0].mPeakPower, -12.04, 0.05);

    // Silence must meter as the floor value itself, not as a very low finite level.
    AudioInputSimulator::shared().useSilence();
    clock->advance(0.2);
    ASSERT_EQ(queue->currentLevelMeterDB(&levels), noErr);
    EXPECT_EQ(levels[0].mAveragePower, kAudioLevelFloorDB);
    uint32_t cookie = 1;
    // Linear PCM carries no magic cookie, so its size reads 0.
    EXPECT_EQ(queue->magicCookieSize(&cookie), noErr);
    EXPECT_EQ(cookie, 0u);
}

TEST_F(AudioQueueTest, CapturesAFixtureAndThenSilence) {
    // The fixture's 4800 samples fill exactly three 1600-sample buffers; the fourth comes after
    // the file is used up and must be silent.
    ASSERT_TRUE(AudioInputSimulator::shared().useAudioFile(fixture("voice.wav")).ok());
    makeQueue();
    ASSERT_EQ(queue->start(), noErr);
    clock->advance(0.8);
    auto got = taken();
    ASSERT_EQ(got.size(), 4u);
    auto expected = PCMAudioData::decode(readBytes(fixture("voice.wav")))->samples;  // 4800 samples
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(std::equal(got[i].samples.begin(), got[i].samples.end(), expected.begin() + long(1600 * i)));
    EXPECT_EQ(rms(got[3].samples), 0);
}

// Float samples, a null callback, a zero-size buffer, starting with nothing enqueued, a buffer the
// queue did not allocate and one already enqueued are each refused.
TEST_F(AudioQueueTest, RefusesWhatItCannotCapture) {
    std::shared_ptr<AudioQueue> q;
    auto stereoFloat = monoPCM();
    stereoFloat.mFormatFlags = kLinearPCMFormatFlagIsFloat;
    auto callback = [](AudioQueue&, AudioQueueBufferRef, const AudioTimeStamp&, uint32_t) {};
    EXPECT_EQ(AudioQueue::newInput(stereoFloat, callback, &q), kAudioFormatUnsupportedDataFormatError);
    EXPECT_EQ(AudioQueue::newInput(monoPCM(), nullptr, &q), kAudioQueueErr_InvalidParameter);
    ASSERT_EQ(AudioQueue::newInput(monoPCM(), callback, &q), noErr);
    AudioQueueBufferRef b = nullptr;
    EXPECT_NE(q->allocateBuffer(0, &b), noErr);
    EXPECT_NE(q->start(), noErr);  // no buffers
    AudioQueueBuffer foreign;
    EXPECT_EQ(q->enqueueBuffer(&foreign), kAudioQueueErr_InvalidBuffer);
    ASSERT_EQ(q->allocateBuffer(320, &b), noErr);
    ASSERT_EQ(q->enqueueBuffer(b), noErr);
    EXPECT_EQ(q->enqueueBuffer(b), kAudioQueueErr_InvalidBuffer);  // already enqueued
    AudioStreamBasicDescription read;
    ASSERT_EQ(q->streamDescription(&read), noErr);
    EXPECT_EQ(read.mSampleRate, 8000);
    // The description reads back with the flags monoPCM set.
    EXPECT_EQ(read.mFormatFlags, 12u);
}
