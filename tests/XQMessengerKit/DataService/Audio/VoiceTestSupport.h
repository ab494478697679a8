// Fixture of the voice tests: a fresh home, a virtual clock, the simulated
// microphone at its default tone, the messaging log captured, and a delegate of the
// record manager that notes every call with the thread it came on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Audio/AudioInputSimulator.h"
#include "Platform/Audio/AudioServices.h"
#include "Platform/Audio/AudioSession.h"
#include "Platform/Audio/AudioTestSupport.h"
#include "RecordOperationTestSupport.h"
#include "Platform/Audio/PCMAudioData.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Storage/TemporaryHome.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"

namespace voice_test {

using audio_test::fixture;
using audio_test::le16At;
using audio_test::le32At;
using audio_test::readBytes;
using audio_test::rms;
using audio_test::textAt;
using audio_test::writeBytes;

// Any error, a missing path among them, gives 0 instead of throwing, so a size can be checked on a
// file that may not exist.
inline size_t fileSize(const std::string& path) {
    std::error_code ec;
    auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : size_t(n);
}

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

// Little-endian 8 kHz PCM bytes of a tone.
inline Bytes tonePCM(size_t samples, double frequency = 440, double amplitude = 0.25) {
    // The tone is generated at 8000 Hz and written two bytes per sample, low byte first.
    return audio_test::littleEndian(audio_test::toneSamples(samples, 8000, frequency, amplitude));
}

// One report from the record manager. The defaulted == compares all three fields, so an
// expectation also checks the thread.
struct DelegateCall {
    std::string what;  // "will", "finished", "failed"
    int type;
    bool onMainThread;
    bool operator==(const DelegateCall&) const = default;
};

// Lets gtest print a mismatch, and a call made off the main thread says so in the text.
inline std::ostream& operator<<(std::ostream& o, const DelegateCall& c) {
    return o << c.what << "(" << c.type << (c.onMainThread ? ")" : ", off the main thread)");
}

// Notes every will, finished and failed callback in the order it comes.
class RecordingDelegate : public AudioRecordManagerDelegate {
public:
    void recorderOperationWillExecuteOperationType(const std::shared_ptr<QDAudioRecorder>& r, int type) override {
        note("will", r, type);
    }
    void recorderOperationDidFinishedOperationType(const std::shared_ptr<QDAudioRecorder>& r, int type) override {
        note("finished", r, type);
    }
    void recorderOperationFailedOperationType(const std::shared_ptr<QDAudioRecorder>& r, int type) override {
        note("failed", r, type);
    }
    // Tests compare whole sequences, index into it, or clear it between cases.
    std::vector<DelegateCall> calls;

private:
    void note(const char* what, const std::shared_ptr<QDAudioRecorder>& r, int type) {
        // Every callback must be handed the manager's shared recorder.
        EXPECT_EQ(r, AudioRecordManager::shareQDAudioRecorder());
        calls.push_back({what, type, NSThread::isMainThread()});
    }
};

class VoiceTest : public ::testing::Test {
protected:
    // The home comes first so that paths resolve inside it. The virtual clock is installed before
    // the main loop runs until idle, which delivers anything still pending before the test begins.
    // The delegate is set last.
    void SetUp() override {
        home = std::make_unique<TemporaryHome>();
        clock = VirtualClock::install();
        main = NSRunLoop::mainRunLoop();
        main->runUntilIdle();
        AudioInputSimulator::shared().reset();
        AudioServicesClearPlayedSystemSounds();
        AudioSession::sharedInstance()->setAudioRoute("Speaker");
        // Lines are appended under logMutex, which logged() and the tests also take.
        previousSink = MessengerLog::setSink([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        });
        AudioRecordManager::shareAudioRecordManager()->setDelegate(delegate);
    }

    void TearDown() override {
        // Recording and playback are stopped before the delegate is detached and the clock and
        // home are dropped.
        record_test::stopRecordingAndPlayback();
        AudioRecordManager::shareAudioRecordManager()->setDelegate({});
        MessengerLog::setSink(previousSink);
        AudioInputSimulator::shared().reset();
        // Clearing the current clock removes the virtual clock installed in SetUp.
        Clock::setCurrent(nullptr);
        home.reset();
    }

    // Asks the manager for its shared recorder on every call instead of keeping one.
    static std::shared_ptr<QDAudioRecorder> recorder() { return AudioRecordManager::shareQDAudioRecorder(); }

    // Runs the main loop until the delegate has heard n calls in all.
    bool waitForCalls(size_t n) {
        // The answer is whether the count was reached.
        return main->runUntil([&] { return delegate->calls.size() >= n; });
    }
    // Waits until the queued record operations have run, then delivers their reports.
    void drainOperations() { EXPECT_TRUE(record_test::drainRecordOperations()); }
    // Waits until the input callbacks of the running recording have caught up with the clock.
    bool waitForPackets(int64_t packets) {
        // recordPacket counts the samples the recording has captured, so 8000 is one second at 8
        // kHz.
        return main->runUntil([&] { return recorder()->recordPacket() >= packets; });
    }

    // The name is appended to the temporary directory by plain concatenation, not path::join.
    std::string tmp(const std::string& name) const { return NSTemporaryDirectory() + name; }
    std::string recordingTmp(const std::string& name) const {
        return path::join(home->path(), "Library/recordingTmp/" + name);
    }

    // Only a whole line that matches exactly counts.
    bool logged(const std::string& line) {
        std::lock_guard lock(logMutex);
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }

    std::unique_ptr<TemporaryHome> home;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;
    // Made along with the fixture and handed to the manager in SetUp.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::mutex logMutex;
    std::vector<std::string> logLines;
    MessengerLog::Sink previousSink;
};

}  // namespace voice_test
