// A login lapsed for good met in a seller's chat: the marketplace forgets demo's sessions, his
// auto-login token and his messaging token (as a restart with a reset forgets them), while his
// chat stays connected. A voice message he then records is refused by the file service for the
// forgotten token: it fails at once, and the lapse is told once, with the login panel, with no
// spinner left on the screen. He logs in again on the panel; back in the chat the voice says
// "失败". The same lapse met by a picture is told the same way, and the picture says "失败" too.
#include "ChatRoadTest.h"
#include "RoadFinders.h"

#include "Libraries/QDHollo/MessageInput/QDSpeakerTouchView.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDShell/QDXLoginViewController.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Platform/Audio/AudioInputSimulator.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"

namespace {

// A seller no other road chats with.
constexpr const char* kChatLapseKeyword = "数据线";
constexpr const char* kChatLapseItemTitle = "简约数据线 手机数码4号";
constexpr const char* kChatLapseSeller = "山月数码";
constexpr int kPictureMessageType = 1;
constexpr double kChatLapseSpokenSeconds = 2.2;

class ChatLapseRoad : public road_test::ChatRoadTest {
protected:
    void TearDown() override {
        RoadTest::TearDown();
        AudioInputSimulator::shared().reset();
    }
    std::shared_ptr<QDXLoginViewController> loginPanel() const {
        return std::dynamic_pointer_cast<QDXLoginViewController>(
            mainScreen()->toolbarController()->embedModalViewController());
    }
    // The buyer's own cell of a message of the type in the chat on screen.
    std::shared_ptr<QDMessageViewCell> ownCell(int type) const {
        auto chat = chatShown();
        if (!chat || !chat->messageTableView()) return nullptr;
        for (const auto& cell : chat->messageTableView()->visibleCells()) {
            auto messageCell = std::dynamic_pointer_cast<QDMessageViewCell>(cell);
            auto message = messageCell ? messageCell->qvMessage() : nullptr;
            if (message && message->valueForKey("type").intValue() == type &&
                message->valueForKey("isOutgoing").boolValue())
                return messageCell;
        }
        return nullptr;
    }
    static bool saysFailed(const std::shared_ptr<QDMessageViewCell>& cell) {
        if (!cell || !cell->statusLabel() || !cell->statusLabel()->superview()) return false;
        const bool spinning = cell->sendingView() && cell->sendingView()->superview() && cell->sendingView()->isAnimating();
        return cell->statusLabel()->text() == QDMessageViewCell::kFailedText && !spinning;
    }
    // A spinner turning anywhere on the screen.
    static bool aSpinnerTurns() {
        for (const auto& spinner : road_test::shownViewsOnScreen<UIActivityIndicatorView>())
            if (spinner->isAnimating()) return true;
        return false;
    }
    size_t uploads() const {
        size_t n = 0;
        for (const auto& request : requestsTo(LocalMarketplace::Host::MessagingWeb))
            n += request.method == "POST" && request.path == WebServiceAddresses::kUploadPath;
        return n;
    }
    // From the search results: the item's page and its chat with the seller.
    void openTheChat() {
        ASSERT_TRUE(tap(kChatLapseItemTitle));
        ASSERT_TRUE(waitUntil([&] { return itemPageWithChatIcon() != nullptr; })) << "the item page with its icons";
        ASSERT_TRUE(openChatFromItemPage());
        ASSERT_TRUE(waitForText(kChatLapseSeller)) << "the seller's nick in the chat's header";
        ASSERT_TRUE(waitUntil([&] { return market->isOnMessaging(kBuyer); })) << "messaging logged in";
    }
    // The lapse is told once, with the login panel, and nothing is left spinning; 确定 closes the
    // alert alone.
    void toldOnceWithTheLoginPanel() {
        ASSERT_TRUE(waitUntil([] { return !VOX::isLoggedIn(); })) << "the silent log-in refused";
        ASSERT_TRUE(waitForText(QDXMainViewController::kSessionLapsedMessage)) << "the person is told";
        ASSERT_TRUE(waitUntil([&] { return loginPanel() != nullptr; })) << "with the login panel";
        EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u) << "told once";
        EXPECT_FALSE(aSpinnerTurns()) << "nothing left spinning";
        ASSERT_TRUE(tap(QDXMainViewController::kSessionLapsedButton));
        ASSERT_TRUE(waitUntil([&] { return !showsText(QDXMainViewController::kSessionLapsedMessage); }));
        EXPECT_TRUE(loginPanel()) << "the login panel stays";
        EXPECT_FALSE(aSpinnerTurns());
    }
};

}  // namespace

TEST_F(ChatLapseRoad, AVoiceAndAPictureAfterALapseForGoodMeetTheLoginPanelAndSayFailed) {
    setRoad("chat-lapse");
    // The application launched with a configuration that names a sound file for the microphone.
    Configuration::setOverride("device.microphoneSoundFile", Value(writeSpokenSound()));
    AudioInputSimulator::shared().reset();
    relaunch();
    ASSERT_FALSE(HasFatalFailure());
    startUp();
    logInFromToolbar(QDXMainViewController::kMyInfoIndex);
    searchFor(kChatLapseKeyword, kChatLapseItemTitle);
    step("open-chat", [&] { openTheChat(); });
    std::shared_ptr<UITouch> finger;
    CGPoint centre{};
    step("voice-recorded-after-the-lapse", [&] {
        market->endSessionsOf(kBuyer);
        auto bar = chatShown()->messageInputView();
        ASSERT_TRUE(tapView(bar->inputSwitchButton()));
        ASSERT_TRUE(waitUntil([&] { return bar->speakerTouchView() && bar->speakerTouchView()->window(); }))
            << "the press-to-talk button";
        auto button = bar->speakerTouchView();
        centre = button->superview()->convertPointToView(button->center(), nullptr);
        auto recorder = AudioRecordManager::shareQDAudioRecorder();
        finger = UITouchInjector::touchDown(button->window(), centre);
        ASSERT_TRUE(finger);
        ASSERT_TRUE(waitUntil([&] { return recorder->isRecording(); })) << "the recording starts";
        ASSERT_TRUE(waitUntil([&] { return recorder->recordTime() >= kChatLapseSpokenSeconds; },
                              kChatLapseSpokenSeconds + kWaitSeconds));
    });
    ASSERT_TRUE(finger);
    // From the upload on, the refusal may come back and the lapse end messaging (its log-out waits
    // on the clock) whenever the machine lets it, within a step or between two: the clock runs
    // until the lapse has been told.
    whileClockRuns([&] {
        step("voice-sent", [&] {
            const size_t before = uploads();
            UITouchInjector::touchUp(finger, centre);
            ASSERT_TRUE(waitUntil([&] { return uploads() > before; })) << "the voice's upload";
        });
        step("the-lapse-is-told", [&] { toldOnceWithTheLoginPanel(); });
    });
    step("logged-in-again", [&] { logInOnLoginScreen(); });
    searchFor(kChatLapseKeyword, kChatLapseItemTitle);
    step("the-voice-says-failed", [&] {
        openTheChat();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitUntil([&] { return saysFailed(ownCell(kVoiceMessageType)); })) << "the voice says 失败";
        EXPECT_EQ(uploads(), 1u) << "never tried again";
    });
    whileClockRuns([&] {
        step("picture-after-the-lapse", [&] {
            market->endSessionsOf(kBuyer);
            const size_t before = uploads();
            sendFirstAlbumPicture();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(waitUntil([&] { return uploads() > before; })) << "the picture's upload";
        });
        step("the-lapse-is-told-again", [&] { toldOnceWithTheLoginPanel(); });
    });
    step("logged-in-once-more", [&] { logInOnLoginScreen(); });
    searchFor(kChatLapseKeyword, kChatLapseItemTitle);
    step("the-picture-says-failed", [&] {
        openTheChat();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitUntil([&] { return saysFailed(ownCell(kPictureMessageType)); })) << "the picture says 失败";
        EXPECT_TRUE(saysFailed(ownCell(kVoiceMessageType)));
        EXPECT_EQ(uploads(), 2u);
    });
}
