// The voice message road: the buyer opens a chat with a seller from an item page, switches
// the input bar to press-to-talk and holds the button while the microphone plays the
// configured sound file; released, the recording is encoded, uploaded and sent; the
// seller answers with a voice message, which the buyer taps and hears to its end.
#include "ChatRoadTest.h"

#include <cmath>
#include <filesystem>

#include "Libraries/QDHollo/Chat/QDXChirpyChatViewController.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageAudioBubble.h"
#include "Libraries/QDHollo/MessageCell/QDMessageViewCell.h"
#include "Libraries/QDHollo/MessageInput/QDMessageInputView.h"
#include "Libraries/QDHollo/MessageInput/QDSpeakerTouchView.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailIconTableViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSplitViewController.h"
#include "Platform/Audio/AudioInputSimulator.h"
#include "Platform/Audio/PCMAudioData.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "XQMessengerKit/DataService/Audio/AmrFileCodec.h"
#include "XQMessengerKit/DataService/Audio/AudioPlayer.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"

namespace {

// A seller of its own: a chat with the messaging road's seller left behind by this road made that road's
// offline message arrive read after its relaunch (something of the chat outlives the in-process relaunch).
constexpr const char* kVoiceKeyword = "数据线";
// The item that searching kVoiceKeyword finds; its page opens the chat, and the chat's header must
// then show kVoiceSeller.
constexpr const char* kVoiceItemTitle = "简约数据线 手机数码4号";
constexpr const char* kVoiceSeller = "山月数码";
// How long the buyer holds the button.
constexpr double kSpokenSeconds = 2.2;

// Extends the chat road with three things: a teardown that also resets the shared microphone
// simulator, a filter for the voice messages the buyer sent, and access to the shared recorder.
class VoiceMessageRoad : public road_test::ChatRoadTest {
protected:
    // The simulator is a shared instance, so it is reset after the base teardown; otherwise the
    // sound file configured here would still be in place for the next test.
    void TearDown() override {
        RoadTest::TearDown();
        AudioInputSimulator::shared().reset();
    }
    // Keeps the buyer's chat messages in the marketplace's order, so back() is the latest one
    // kept. A message is kept only if it comes from the buyer's messaging id (kMessagingSitePrefix
    // followed by kBuyer) and carries a string "voice" field.
    std::vector<Value> sentVoices() const {
        std::vector<Value> sent;
        const std::string buyer = std::string(LocalMarketplace::kMessagingSitePrefix) + kBuyer;
        for (auto& message : market->chatMessagesOf(kBuyer))
            if (message["from"].stringValue() == buyer && message["voice"].isString()) sent.push_back(message);
        return sent;
    }
    // Static, so the captureless wait lambdas below can call it without capturing this.
    static std::shared_ptr<QDAudioRecorder> recorder() { return AudioRecordManager::shareQDAudioRecorder(); }
};

}  // namespace

TEST_F(VoiceMessageRoad, PressToTalkAndHearTheSellersVoiceAnswer) {
    setRoad("voice-message");
    // The application launched with a configuration that names a sound file for the microphone.
    const std::string spoken = writeSpokenSound();
    // The override and the simulator reset are made before relaunch, so the relaunched application
    // starts with the sound file named for its microphone.
    Configuration::setOverride("device.microphoneSoundFile", Value(spoken));
    AudioInputSimulator::shared().reset();
    relaunch();
    ASSERT_FALSE(HasFatalFailure());
    {
        // Checks the simulator against the file before any screen step. Three samples are read
        // from the simulator with the arguments 8000 and 1000, and each must equal the decoded
        // file's sample at index 1000, 1001 or 1002.
        auto expected = PCMAudioData::decode(*AtomicFile::read(spoken));
        ASSERT_TRUE(expected);
        int16_t heard[3];
        AudioInputSimulator::shared().readSamples(8000, 1000, heard, 3);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(heard[i], expected->samples[size_t(1000 + i)]) << "the microphone plays the file";
    }
    startUp();
    logInFromToolbar(QDXMainViewController::kMyInfoIndex);
    searchFor(kVoiceKeyword, kVoiceItemTitle);
    step("open-item", [&] {
        ASSERT_TRUE(tap(kVoiceItemTitle));
        ASSERT_TRUE(waitUntil([&] { return itemPageWithChatIcon() != nullptr; })) << "the item page with its icons";
    });
    step("open-chat", [&] {
        ASSERT_TRUE(openChatFromItemPage()) << "the messaging icon of the item page opens the chat";
        EXPECT_TRUE(waitForText(kVoiceSeller)) << "the seller's nick in the chat's header";
    });
    step("switch-to-voice", [&] {
        auto bar = chatShown()->messageInputView();
        ASSERT_TRUE(tapView(bar->inputSwitchButton()));
        ASSERT_TRUE(waitUntil([&] { return bar->speakerTouchView() && bar->speakerTouchView()->window(); }))
            << "the press-to-talk button";
    });
    // The touch is created in the press step and ended in the release step, so it lives outside
    // both. The button's centre is worked out again each time and converted into window
    // coordinates (the null target view).
    std::shared_ptr<UITouch> finger;
    auto buttonCentre = [&] {
        auto button = chatShown()->messageInputView()->speakerTouchView();
        return button->superview()->convertPointToView(button->center(), nullptr);
    };
    step("press-to-talk", [&] {
        auto button = chatShown()->messageInputView()->speakerTouchView();
        finger = UITouchInjector::touchDown(button->window(), buttonCentre());
        ASSERT_TRUE(finger);
        ASSERT_TRUE(waitUntil([] { return recorder()->isRecording(); })) << "the recording starts";
        // recordTime can only reach 2.2 after 2.2 s of microphone buffers. The wait limit is
        // therefore raised by the held time on top of kWaitSeconds.
        ASSERT_TRUE(waitUntil([] { return recorder()->recordTime() >= kSpokenSeconds; }, kSpokenSeconds + kWaitSeconds))
            << "the microphone's buffers for the time held";
    });
    // Counted before the release, so the upload scan below looks only at requests made by sending
    // this message.
    const size_t requestsBefore = requestsTo(LocalMarketplace::Host::MessagingWeb).size();
    step("release-and-send", [&] {
        ASSERT_TRUE(finger);
        UITouchInjector::touchUp(finger, buttonCentre());
        ASSERT_TRUE(waitUntil([] { return !recorder()->isRecording(); })) << "the recording ends";
        ASSERT_TRUE(waitUntil([&] { return !sentVoices().empty(); })) << "the voice message sent";
        const std::string address = sentVoices().back()["voice"].stringValue();
        // rfind with position 0 tests for a prefix: the address must begin with the pictures
        // host's origin followed by "/upload/".
        EXPECT_EQ(address.rfind(market->origin(LocalMarketplace::Host::Pictures) + "/upload/", 0), 0u) << address;
        EXPECT_EQ(sentVoices().back()["to"].stringValue(),
                  std::string(LocalMarketplace::kMessagingSitePrefix) + kVoiceSeller);
        // Uploaded first as AMR: what the microphone heard, not silence.
        size_t uploads = 0;
        auto requests = requestsTo(LocalMarketplace::Host::MessagingWeb);
        for (size_t i = requestsBefore; i < requests.size(); ++i)
            if (requests[i].method == "POST" && requests[i].path == WebServiceAddresses::kUploadPath)
                for (const auto& part : requests[i].multipartParts())
                    if (part.hasFileName) {
                        ++uploads;
                        // Each file part is written out and decoded back to WAV, so its sound can
                        // be measured.
                        const std::string amr = home.path() + "/sent.amr", wav = home.path() + "/sent.wav";
                        ASSERT_TRUE(AtomicFile::write(amr, std::string_view(part.data)));
                        // Held for 2.2 s at 50 frames per second (20 ms each), the recording must
                        // decode to at least int(2.2 × 50) = 110 frames.
                        EXPECT_GE(amrFileToWavFile(amr, wav), int(kSpokenSeconds * 50)) << "frames of 20 ms";
                        auto decoded = PCMAudioData::decode(*AtomicFile::read(wav));
                        ASSERT_TRUE(decoded);
                        // Root mean square of the decoded samples, which must exceed 1000; silence
                        // gives 0. An empty decode gives 0/0, which is NaN, and that also fails
                        // the check.
                        double energy = 0;
                        for (int16_t s : decoded->samples) energy += double(s) * s;
                        EXPECT_GT(std::sqrt(energy / double(decoded->samples.size())), 1000) << "the sound, not silence";
                    }
        // Counts file parts over all new upload POSTs, so a second upload or a missing one both
        // fail.
        EXPECT_EQ(uploads, 1u);
        EXPECT_TRUE(waitUntil([&] { return voiceCell(true) != nullptr; })) << "the buyer's voice bubble";
    });
    step("seller-answers-by-voice", [&] {
        ASSERT_TRUE(waitUntil([&] { return voiceCell(false) != nullptr; })) << "the seller's voice bubble";
        // The seller's bubble must hold the very address the marketplace serves for the seller's
        // answer.
        EXPECT_EQ(voiceCell(false)->qvMessage()->valueForKey("content").stringValue(), market->sellerVoiceAddress());
    });
    step("play-answer", [&] {
        auto cell = voiceCell(false);
        ASSERT_TRUE(cell);
        auto bubble = std::dynamic_pointer_cast<QDMessageAudioBubble>(cell->messageBubble());
        ASSERT_TRUE(tapView(bubble));
        auto player = GlobalSoundPlayer::sharedSoundPlayer();
        ASSERT_TRUE(waitUntil([&] { return player->audioPlayer() && player->isPlaying(); })) << "the seller's voice plays";
        // A sound length within 0.05 s of kSellerVoiceSeconds shows that the whole file was
        // downloaded and decoded, not only a part of it.
        EXPECT_NEAR(player->audioPlayer()->getSoundTimeLenth(), double(LocalMarketplace::kSellerVoiceSeconds), 0.05)
            << "downloaded and decoded whole";
        EXPECT_TRUE(bubble->isAnimating());
    });
    step("played-to-the-end", [&] {
        auto player = GlobalSoundPlayer::sharedSoundPlayer();
        // The wait limit is raised by the voice's own length, since playback cannot end sooner.
        ASSERT_TRUE(waitUntil([&] { return !player->isPlaying(); }, LocalMarketplace::kSellerVoiceSeconds + kWaitSeconds))
            << "the voice ends";
        auto cell = voiceCell(false);
        ASSERT_TRUE(cell);
        // The bubble is cast afresh on each poll; a missing or non-audio bubble counts as not
        // stopped yet.
        EXPECT_TRUE(waitUntil([&] {
            auto bubble = std::dynamic_pointer_cast<QDMessageAudioBubble>(cell->messageBubble());
            return bubble && !bubble->isAnimating();
        })) << "the bubble stops when the voice ends";
    });
}
