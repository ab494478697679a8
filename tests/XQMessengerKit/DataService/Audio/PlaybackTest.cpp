// Voice messages played from their address against a loopback server, the one
// global player, and the WAV copies in the media data cache.
#include <gtest/gtest.h>

#include <set>

#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/MediaDataCache.h"
#include "Support/RunLoop/ReturnsWithin.h"
#include "Support/RunLoop/WaitUntil.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"
#include "VoiceTestSupport.h"
#include "XQMessengerKit/DataService/Audio/AmrFileCodec.h"
#include "XQMessengerKit/DataService/Audio/AudioPlayer.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"

using namespace voice_test;

namespace {

// Counts how each player ended: a true flag adds to finished, a false one to unsuccessful, and the
// tests compare these counts after moving the clock.
class EndListener : public AVAudioPlayerDelegate {
public:
    void audioPlayerDidFinishPlayingSuccessfully(const std::shared_ptr<AVAudioPlayer>&, bool flag) override {
        ++(flag ? finished : unsuccessful);
    }
    int finished = 0;
    int unsuccessful = 0;
};

// Each server route answers in a different way, so one fixture covers a good download and every
// kind of failed one.
class PlaybackTest : public VoiceTest {
protected:
    void SetUp() override {
        VoiceTest::SetUp();
        // At 160 samples per frame and 8,000 samples a second, one.amr's 50 frames last 1.0 s and
        // two.amr's 25 frames last 0.5 s; the tests expect exactly these lengths.
        server.route("GET", "/voice/one.amr",
                     [this](const TestHTTPRequest&) { return TestHTTPResponse::bytes(amrOf(50)); });
        server.route("GET", "/voice/two.amr",
                     [this](const TestHTTPRequest&) { return TestHTTPResponse::bytes(amrOf(25)); });
        server.route("GET", "/voice/missing.amr",
                     [](const TestHTTPRequest&) { return TestHTTPResponse::text("gone", 404); });
        server.route("GET", "/voice/text.amr",
                     [](const TestHTTPRequest&) { return TestHTTPResponse::text("<html>hi</html>"); });
        server.route("GET", "/voice/cut", [](const TestHTTPRequest&) { return TestHTTPResponse::closeConnection(); });
        server.route("GET", "/voice/stalled.amr", [](const TestHTTPRequest&) { return TestHTTPResponse::stall(); });
        // Starts from a one-frame file (6 + 18 = 24 bytes) and appends everything after the 6-byte
        // magic each pass, doubling the frames: 24, 42, 78, 150 bytes and so on. The loop stops at
        // the first size above kMaxVoiceDownloadBytes, so the body is valid AMR and only its size
        // should be refused.
        server.route("GET", "/voice/huge.amr", [this](const TestHTTPRequest&) {
            std::string body = amrOf(1);
            while (body.size() <= AudioPlayer::kMaxVoiceDownloadBytes) body += body.substr(6);
            return TestHTTPResponse::bytes(body);
        });
        server.route("GET", "/voice/error.amr", [this](const TestHTTPRequest&) {
            // The body is playable AMR, so a refusal can only come from the 500 status.
            auto answer = TestHTTPResponse::bytes(amrOf(10));  // an AMR body, but with a server error
            answer.status = 500;
            return answer;
        });
    }
    void TearDown() override {
        // Waits until no transfer from this test is still active before the base teardown runs.
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; });
        VoiceTest::TearDown();
    }

    // The bytes of an AMR file of n frames of tone.
    std::string amrOf(int frames) {
        // Route handlers and test code both build source files, and the lock keeps two of them
        // from writing the same file at once.
        std::lock_guard lock(amrMutex);
        std::string path = path::join(home->path(), "source-" + std::to_string(frames) + ".amr");
        // A size of 0 means the file has not been built yet, so each frame count is encoded once
        // and reused. frames × 160 samples is frames × 320 bytes, exactly frames AMR blocks with
        // no silence padding.
        if (fileSize(path) == 0) {
            writeBytes(path + ".pcm", tonePCM(size_t(frames) * 160));
            pcmFileToAmrFile(path + ".pcm", path);
        }
        Bytes b = readBytes(path);
        return std::string(b.begin(), b.end());
    }

    std::mutex amrMutex;
    TestHTTPServer server;
    std::shared_ptr<EndListener> listener = std::make_shared<EndListener>();
};

}  // namespace

TEST_F(PlaybackTest, AMessageIsDownloadedAndDecodedOnce) {
    std::string url = server.url("/voice/one.amr");
    auto global = GlobalSoundPlayer::sharedSoundPlayer();
    global->playerSoundWithKeyAndDelegate(url, listener);
    // The player counts as playing from the call onward, before the download has finished.
    ASSERT_TRUE(global->isPlaying()) << "on its way";
    ASSERT_TRUE(test_support::waitUntil("the message playing", [&] { return global->audioPlayer() != nullptr; }));
    ASSERT_TRUE(global->isPlaying());
    EXPECT_EQ(server.requestCount(), 1u);
    // 6 magic bytes + 50 × 18 = 906 bytes.
    EXPECT_EQ(fileSize(recordingTmp("play.amr")), 6u + 50 * 18);
    Bytes decoded = readBytes(recordingTmp("play.wav"));
    EXPECT_EQ(decoded.size(), 48u + 50 * 320);
    EXPECT_EQ(MediaDataCache::sharedDataCache()->dataForKey(url), decoded);
    // 50 × 320 data bytes are 8,000 16-bit samples, which is 1.0 s at 8,000 Hz.
    EXPECT_FLOAT_EQ(global->audioPlayer()->getSoundTimeLenth(), 1.0f);

    // With play.wav removed, the check below can show whether the second play decoded again or
    // took the cached copy.
    std::filesystem::remove(recordingTmp("play.wav"));
    global->playerSoundWithKeyAndDelegate(url, listener);
    ASSERT_TRUE(global->isPlaying());
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(exists(recordingTmp("play.wav")));  // the codec did not run again
    EXPECT_EQ(global->audioPlayer()->data(), decoded);

    // 1.01 s is just past the 1.0 s length, so the play ends and reports one successful finish.
    clock->advance(1.01);
    EXPECT_FALSE(global->isPlaying());
    EXPECT_EQ(listener->finished, 1);
}

TEST_F(PlaybackTest, StartingASecondMessageStopsTheFirst) {
    auto global = GlobalSoundPlayer::sharedSoundPlayer();
    global->playerSoundWithKeyAndDelegate(server.url("/voice/one.amr"), listener);
    ASSERT_TRUE(test_support::waitUntil("the first message playing", [&] { return global->audioPlayer() != nullptr; }));
    auto first = global->audioPlayer();
    ASSERT_TRUE(first->isPlaying());
    // Moves 0.3 s into the first message's 1.0 s, so it is still playing when the second starts.
    clock->advance(0.3);
    global->playerSoundWithKeyAndDelegate(server.url("/voice/two.amr"), listener);
    EXPECT_FALSE(first->isPlaying());
    ASSERT_TRUE(test_support::waitUntil("the second message playing", [&] { return global->audioPlayer() != nullptr; }));
    EXPECT_TRUE(global->isPlaying());
    EXPECT_FLOAT_EQ(global->audioPlayer()->getSoundTimeLenth(), 0.5f);
    // Two seconds is past both lengths. A count of 1 shows that the stopped first player reported
    // no successful end.
    clock->advance(2);
    EXPECT_EQ(listener->finished, 1);  // only the second reached its end
    global->stopPlaySound();
    EXPECT_EQ(global->audioPlayer(), nullptr);
    EXPECT_FALSE(global->isPlaying());
}

TEST_F(PlaybackTest, TheMainLoopDoesNotWaitForADownloadAndAFailedOneEndsThePlay) {
    auto global = GlobalSoundPlayer::sharedSoundPlayer();
    // The call must return within one second while the answer stalls. The second lambda releases
    // the stalled answer so the server can shut down.
    ASSERT_TRUE(test_support::returnsWithin(
        1, [&] { global->playerSoundWithKeyAndDelegate(server.url("/voice/stalled.amr"), listener); },
        [&] { server.releaseStalled(); }))
        << "the tap waited for the network";

    // The loop turns while the answer stalls; the message counts as playing until stopped.
    bool turned = false;
    // A posted block can only run if the main loop is turning and not blocked by the download.
    NSRunLoop::mainRunLoop()->post([&] { turned = true; });
    ASSERT_TRUE(test_support::waitUntil("a block posted to the main loop ran", [&] { return turned; }));
    EXPECT_TRUE(global->isPlaying());
    // The player stays null because no data has arrived yet.
    EXPECT_FALSE(global->audioPlayer());
    global->stopPlaySound();
    EXPECT_FALSE(global->isPlaying());

    // A message that cannot be had ends at once as played unsuccessfully (the bubble stops).
    global->playerSoundWithKeyAndDelegate(server.url("/voice/missing.amr"), listener);
    // The 404 arrives asynchronously, so the test waits for the unsuccessful end instead of
    // checking at once.
    ASSERT_TRUE(test_support::waitUntil("the failed play's end", [&] { return listener->unsuccessful == 1; }));
    EXPECT_FALSE(global->isPlaying());
    EXPECT_EQ(listener->finished, 0);
    // An address that is not a URL fails at once: the count reaches 2 with no wait.
    global->playerSoundWithKeyAndDelegate("not a url", listener);
    EXPECT_EQ(listener->unsuccessful, 2);
}

TEST_F(PlaybackTest, PauseThenStartResumesWhereItPaused) {
    auto player = AudioPlayer::initAudioPlayerWithSDCacheKeyWithDelegate(server.url("/voice/one.amr"), listener);
    ASSERT_TRUE(player->startPlay());
    clock->advance(0.3);
    player->pausePlay();
    EXPECT_TRUE(player->isPause());
    EXPECT_FALSE(player->isPlaying());
    // Five paused seconds must not move the playback position.
    clock->advance(5);
    ASSERT_TRUE(player->startPlay());
    EXPECT_NEAR(player->audioPlayer()->currentTime(), 0.3, 1e-9);
    // 0.3 + 0.69 = 0.99 s is still short of the 1.0 s length. The next 0.02 s brings it to 1.01 s,
    // which is past the end.
    clock->advance(0.69);
    EXPECT_EQ(listener->finished, 0);
    clock->advance(0.02);
    EXPECT_EQ(listener->finished, 1);
    EXPECT_FLOAT_EQ(player->audioPlayer()->volume(), 0.5f);
    EXPECT_EQ(player->audioPlayer()->numberOfLoops(), 0);
}

TEST_F(PlaybackTest, NoUsableAnswerLeavesNoDataAndNothingCached) {
    // A decoded file of an earlier message lies in the folder; it must not be played.
    QDAudioRecorder::recordingDirectory();
    // A stale 8,000-sample play.wav from an earlier message. If the player fell back to the file
    // left in the folder, it would find data here.
    PCMAudioData old;
    old.samples.assign(8000, 500);
    writeBytes(recordingTmp("play.wav"), old.wavData());

    // Nothing is expected to listen on port 1, so the connection is refused and this address never
    // reaches the test server.
    std::string refused = "http://127.0.0.1:1/voice/one.amr";
    for (const std::string& url :
         {server.url("/voice/missing.amr"), server.url("/voice/text.amr"), server.url("/voice/cut"),
          server.url("/voice/error.amr"), server.url("/voice/huge.amr"), refused}) {
        auto player = AudioPlayer::initAudioPlayerWithSDCacheKeyWithDelegate(url, listener);
        EXPECT_FALSE(player->data()) << url;
        EXPECT_FALSE(player->startPlay()) << url;
        EXPECT_FALSE(player->isPlaying()) << url;
        EXPECT_EQ(player->getSoundTimeLenth(), 0) << url;
        EXPECT_FALSE(MediaDataCache::sharedDataCache()->hasDataForKey(url)) << url;
    }
    // Every server path was requested, and the refused address is absent from the set because it
    // never reached the server.
    std::set<std::string> asked;
    for (const auto& r : server.requests()) asked.insert(r.path);
    EXPECT_EQ(asked, (std::set<std::string>{"/voice/missing.amr", "/voice/text.amr", "/voice/cut", "/voice/error.amr",
                                            "/voice/huge.amr"}));
}

// file, bundle, ftp, malformed and empty addresses must give no data, send no request and write no
// play.amr.
TEST_F(PlaybackTest, OnlyWebAddressesAreFetched) {
    std::string local = path::join(home->path(), "local.amr");
    std::string amr = amrOf(10);
    writeBytes(local, Bytes(amr.begin(), amr.end()));
    for (const std::string& url : {"file://" + local, std::string("bundle://Hollo.bundle/voice.amr"),
                                   std::string("ftp://127.0.0.1/x.amr"), std::string("not a url"), std::string("")}) {
        auto player = AudioPlayer::initAudioPlayerWithSDCacheKeyWithDelegate(url, listener);
        EXPECT_FALSE(player->data()) << url;
        EXPECT_FALSE(player->startPlay()) << url;
    }
    EXPECT_FALSE(exists(recordingTmp("play.amr")));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PlaybackTest, ASentRecordingPlaysFromItsCopyInTheCache) {
    // What sending keeps under the message's key is the recorder's PCM copy, a CAF file.
    AudioRecordManager::addOperationWithType(kAudioRecordOperationStart);
    // The fixture waits for two recorder calls, then one clock second with 8,000 packets gives 1.0
    // s at 8,000 Hz before recording ends.
    ASSERT_TRUE(waitForCalls(2));
    clock->advance(1.0);
    ASSERT_TRUE(waitForPackets(8000));
    AudioRecordManager::addOperationWithType(kAudioRecordOperationEnd);
    ASSERT_TRUE(waitForCalls(4));
    // The key is not a web address, so the player can get data only from the cache. This is why
    // the request count stays 0.
    MediaDataCache::sharedDataCache()->storeDataForKey(*recorder()->getRecordingWavData(), "3F2504E0-4F89-11D3");

    auto player = AudioPlayer::initAudioPlayerWithSDCacheKeyWithDelegate("3F2504E0-4F89-11D3", listener);
    ASSERT_TRUE(player->data());
    EXPECT_FLOAT_EQ(player->getSoundTimeLenth(), 1.0f);
    EXPECT_TRUE(player->startPlay());
    EXPECT_EQ(server.requestCount(), 0u);
}

// Starting playback takes its category from DataEnvironment, activates the session and clears the
// mix-with-others override. It also logs the current route.
TEST_F(PlaybackTest, PlayingSetsTheSessionAndLogsTheRoute) {
    DataEnvironment::sharedDataEnvironment()->setAudioCategory(AVAudioSessionCategoryPlayAndRecord);
    auto session = AudioSession::sharedInstance();
    session->setOverrideCategoryMixWithOthers(true);
    session->setActive(false);
    auto player = AudioPlayer::initAudioPlayerWithSDCacheKeyWithDelegate(server.url("/voice/two.amr"), listener);
    ASSERT_TRUE(player->startPlay());
    EXPECT_EQ(session->category(), AVAudioSessionCategoryPlayAndRecord);
    EXPECT_TRUE(session->isActive());
    EXPECT_FALSE(session->overrideCategoryMixWithOthers());
    EXPECT_TRUE(logged("AudioRoute: Speaker"));

    // An empty route counts as the silenced ringer: it is logged as SILENT, but playback still
    // starts.
    session->setAudioRoute("");
    player->stopPlaying();
    EXPECT_TRUE(player->startPlay());  // a silenced ringer does not stop playback
    EXPECT_TRUE(logged("AudioRoute: SILENT, do nothing!"));
}
