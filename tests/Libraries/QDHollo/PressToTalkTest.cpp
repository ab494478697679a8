// Press-to-talk on the chat input bar: the record operations with the simulated
// microphone, the level display, the cancel icon and the short-recording notice,
// in virtual time.
#include <gtest/gtest.h>

#include <cmath>

#include "InputBarTestSupport.h"
#include "Libraries/QDHollo/MessageInput/QDSpeakerAlertView.h"
#include "Libraries/QDHollo/MessageInput/QDSpeakerPowerInfoView.h"
#include "Platform/Audio/AudioInputSimulator.h"
#include "Platform/Audio/PCMAudioData.h"
#include "Platform/Network/MediaDataCache.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"
#include "XQMessengerKit/DataService/Audio/RecordOperationTestSupport.h"

namespace {

class PressToTalkTest : public InputBarTest {
protected:
    // Builds a bar of the given width, taps the input switch to show the press-to-talk view, and
    // lays the bar out so that the touch view's frame is final before any point on it is computed.
    void switchToVoice(double width = 768) {
        makeBar(width);
        ASSERT_TRUE(tap(bar->inputSwitchButton()));
        ASSERT_NE(bar->speakerTouchView(), nullptr);
        bar->layoutIfNeeded();
    }
    // Converts the touch view's centre from its superview into window coordinates, which are the
    // coordinates that UITouchInjector takes.
    CGPoint touchViewCentre() const {
        auto view = bar->speakerTouchView();
        return view->superview()->convertPointToView(view->center(), nullptr);
    }
    // Touches the press-to-talk button and waits until the recording runs.
    std::shared_ptr<UITouch> press() {
        auto touch = UITouchInjector::touchDown(window, touchViewCentre());
        // Touching down only queues the start of the recording; the recorder reports recording
        // only after the queued record operations have run.
        drainOperations();
        EXPECT_TRUE(audioRecorder()->isRecording());
        return touch;
    }
    static std::shared_ptr<QDAudioRecorder> audioRecorder() { return AudioRecordManager::shareQDAudioRecorder(); }
    // Moves the clock on and waits until the microphone's buffers have caught up.
    void record(double seconds) {
        // Each 0.2 s buffer adds 1600 to recordPacket, so 0.4 s waits for 2 × 1600 = 3200 more.
        // The 1e-9 keeps a quotient such as 0.6 / 0.2 = 2.9999999999999996 from flooring to 2
        // instead of 3.
        int64_t packets = audioRecorder()->recordPacket() + int64_t(std::floor(seconds / 0.2 + 1e-9)) * 1600;
        clock->advance(seconds);
        // Advancing the clock only makes the buffers due; the main run loop must turn until the
        // recorder has counted them. The assertion fails if the run loop gives up first.
        ASSERT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return audioRecorder()->recordPacket() >= packets; }));
    }
    // Runs the queued record operations and delivers their reports.
    void drainOperations() { ASSERT_TRUE(record_test::drainRecordOperations()); }
    // Same window conversion as touchViewCentre, for any view that has a superview.
    CGPoint centreOf(const std::shared_ptr<UIView>& view) const {
        return view->superview()->convertPointToView(view->center(), nullptr);
    }
};

}  // namespace

// A voice message is already playing from the media cache when the touch comes down. The touch
// must stop it and post exactly one stop notification, before any record operation has run.
TEST_F(PressToTalkTest, TouchingDownShowsTheLevelAndStopsAPlayingVoiceMessage) {
    PCMAudioData voice;
    voice.samples.assign(16000, 1000);
    MediaDataCache::sharedDataCache()->storeDataForKey(voice.wavData(), "voice-key");
    GlobalSoundPlayer::sharedSoundPlayer()->playerSoundWithKeyAndDelegate("voice-key", {});
    ASSERT_TRUE(GlobalSoundPlayer::sharedSoundPlayer()->isPlaying());
    int stopped = 0;
    auto observer = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        NOTIFICATION_HOLLO_DID_STOP_PLAYING_AUDIO, {}, [&](const std::shared_ptr<NSNotification>&) { ++stopped; });

    switchToVoice();
    // Injected directly rather than through press(), so the checks below see the state at
    // touch-down, before the recording starts.
    auto touch = UITouchInjector::touchDown(window, touchViewCentre());
    EXPECT_FALSE(GlobalSoundPlayer::sharedSoundPlayer()->isPlaying());
    EXPECT_EQ(stopped, 1);
    auto power = bar->speakerPowerView();
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->superview(), host);
    EXPECT_EQ(power->frame(), CGRectMake(312, 448, 144, 128));  // centred in the host
    EXPECT_EQ(power->powerLevel(), 0);
    EXPECT_EQ(pictureName(power->powerView()->image()), "qdmessage_speaker_power_0.png");
    EXPECT_EQ(pictureName(power->iconView()->image()), "qdmessage_speaker_icon.png");
    auto cancel = bar->speakerCancelView();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->superview(), host);
    EXPECT_EQ(pictureName(cancel->image()), "qdmessage_speaker_small_close.png");
    // The small cancel icon is 40 × 40, centred on x 384 and 30 points below the level display's
    // bottom edge (448 + 128).
    EXPECT_EQ(cancel->frame(), CGRectMake(384 - 20, 448 + 128 + 30 - 20, 40, 40));
    EXPECT_EQ(pictureName(bar->speakerTouchView()->image()), "qdxmessage_button_press_speak_long_alt.png");
    drainOperations();
    EXPECT_TRUE(audioRecorder()->isRecording());

    // Lifting inside the touch view removes both overlays and the level timer at once. Recording
    // stops only after the queued stop operation is drained.
    UITouchInjector::touchUp(touch, touchViewCentre());
    EXPECT_EQ(power->superview(), nullptr);
    EXPECT_EQ(cancel->superview(), nullptr);
    EXPECT_EQ(bar->speakerPowerUpdateTimer(), nullptr);
    drainOperations();
    EXPECT_FALSE(audioRecorder()->isRecording());
    NSNotificationCenter::defaultCenter()->removeObserver(observer);
}

// Each case feeds a constant signal. The decibels match 20·log10(|sample| / 32768): 4096 / 32768 =
// 1/8 gives −18.06, and −32768 gives 0. Silence is pinned at −160, and the level for −160 is −8.
TEST_F(PressToTalkTest, TheLevelFollowsThePower) {
    struct Case {
        int16_t sample;  // a constant signal
        double decibels;
        int level;
    } cases[] = {
        {0, -160, -8}, {33, -59.94, 0}, {1036, -30.0, 2}, {4096, -18.06, 3}, {-32768, 0, 5},
    };
    switchToVoice();
    for (const auto& c : cases) {
        // Every case starts a fresh recording fed with 8000 copies of its sample.
        AudioInputSimulator::shared().useSamples(std::vector<int16_t>(8000, c.sample), 8000);
        auto touch = press();
        record(0.2);
        EXPECT_NEAR(audioRecorder()->averagePowerForChannel(0), c.decibels, 0.01);
        // The average power is read right after the buffer arrives. The level view shows it only
        // after its timer fires again, so the clock moves on 0.1 s.
        clock->advance(0.1);  // the display's next look
        auto power = bar->speakerPowerView();
        ASSERT_NE(power, nullptr);
        EXPECT_EQ(power->powerLevel(), c.level) << c.decibels;
        // The level may fall outside 0…5, but the picture index is clamped. For example, level −8
        // shows qdmessage_speaker_power_0.png.
        int shown = std::clamp(c.level, 0, 5);
        EXPECT_EQ(pictureName(power->powerView()->image()), "qdmessage_speaker_power_" + std::to_string(shown) + ".png")
            << c.decibels;
        UITouchInjector::touchUp(touch, touchViewCentre());
        drainOperations();
    }
}

// Sliding the finger out of the bar switches the cancel icon to the big picture. Returning
// switches it back. Reaching the icon plays the popup, and lifting on the icon discards the
// recording.
TEST_F(PressToTalkTest, SlidingOutEnlargesTheCancelIconAndLiftingOnItCancels) {
    switchToVoice();
    CGPoint start = touchViewCentre();
    auto touch = press();
    auto cancel = bar->speakerCancelView();
    CGRect power = bar->speakerPowerView()->frame();
    auto iconCentre = [&] { return CGPointMake(CGRectGetMidX(cancel->frame()), CGRectGetMidY(cancel->frame())); };

    // A move of 20 points that stays inside the bar keeps the small icon.
    UITouchInjector::touchMove(touch, {start.x + 20, start.y});  // still in the bar
    EXPECT_EQ(pictureName(cancel->image()), "qdmessage_speaker_small_close.png");
    UITouchInjector::touchMove(touch, {start.x, bar->frame().origin.y - 40});  // out of the bar
    EXPECT_EQ(pictureName(cancel->image()), "qdmessage_speaker_big_close.png");
    EXPECT_EQ(cancel->frame().size, CGSizeMake(60, 60));
    EXPECT_EQ(iconCentre(), CGPointMake(CGRectGetMidX(power), CGRectGetMaxY(power) + 50));
    UITouchInjector::touchMove(touch, start);  // back in
    EXPECT_EQ(pictureName(cancel->image()), "qdmessage_speaker_small_close.png");
    EXPECT_EQ(cancel->frame().size, CGSizeMake(40, 40));
    EXPECT_EQ(iconCentre(), CGPointMake(CGRectGetMidX(power), CGRectGetMaxY(power) + 30));
    // Sliding out and back in again never starts the popup; only reaching the icon does.
    EXPECT_EQ(cancel->layer()->animationForKey("popup"), nullptr);

    UITouchInjector::touchMove(touch, {start.x, bar->frame().origin.y - 40});
    // The icon's centre is in host coordinates, and touchMove needs window coordinates.
    CGPoint onIcon = host->convertPointToView(iconCentre(), nullptr);
    UITouchInjector::touchMove(touch, onIcon);
    auto popup = std::dynamic_pointer_cast<CAKeyframeAnimation>(cancel->layer()->animationForKey("popup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->keyPath(), "transform");
    ASSERT_EQ(popup->values().size(), 2u);
    // The animation goes from a scale of 1.3 at key time 0 back to 1 at key time 0.5, over 0.2 s.
    // That is why the presentation layer reads 1.3 at once.
    EXPECT_EQ(popup->values()[0], CAValue(CATransform3DMakeScale(1.3, 1.3, 1)));
    EXPECT_EQ(popup->values()[1], CAValue(CATransform3DMakeScale(1, 1, 1)));
    EXPECT_EQ(popup->keyTimes(), (std::vector<double>{0, 0.5}));
    EXPECT_DOUBLE_EQ(popup->duration(), 0.2);
    EXPECT_NEAR(cancel->layer()->presentationLayer()->transform().m11, 1.3, 1e-9);
    // After 0.3 s, longer than the 0.2 s duration, the same animation stays attached and shows the
    // end scale of 1.
    clock->advance(0.3);
    EXPECT_EQ(cancel->layer()->animationForKey("popup"), popup) << "kept at its end";
    EXPECT_NEAR(cancel->layer()->presentationLayer()->transform().m11, 1.0, 1e-9);
    UITouchInjector::touchMove(touch, {onIcon.x + 5, onIcon.y});  // moving on the icon starts nothing
    EXPECT_EQ(cancel->layer()->animationForKey("popup"), popup);

    UITouchInjector::touchUp(touch, {onIcon.x + 5, onIcon.y});
    EXPECT_EQ(cancel->superview(), nullptr);
    EXPECT_EQ(bar->speakerPowerView(), nullptr);
    drainOperations();
    EXPECT_FALSE(audioRecorder()->isRecording());
    // told records every recorder that was handed over for sending. It is still empty here, even
    // after the drain.
    EXPECT_TRUE(told->recorders.empty()) << "a cancelled recording is not sent";
    EXPECT_EQ(bar->speakerAlertView(), nullptr);
}

// For 0.4 s, nothing is sent and the notice appears. For 2.0 s, this recorder is handed over with
// more than 6 bytes of data. told is cleared before each case, so each check sees only that case's
// sends.
TEST_F(PressToTalkTest, AShortPressShowsTheNoticeAndALongerOneIsSent) {
    struct Case {
        double seconds;
        bool sent;
    } cases[] = {{0.4, false}, {2.0, true}};
    switchToVoice();
    for (const auto& c : cases) {
        told->recorders.clear();
        auto touch = press();
        record(c.seconds);
        UITouchInjector::touchUp(touch, touchViewCentre());
        drainOperations();
        if (c.sent) {
            EXPECT_EQ(told->recorders, std::vector{audioRecorder()}) << c.seconds;
            EXPECT_GT(audioRecorder()->getRecordingData()->size(), 6u);
            continue;
        }
        EXPECT_TRUE(told->recorders.empty()) << c.seconds;
        auto alert = bar->speakerAlertView();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->superview(), host);
        // The notice is centred like the level display: x 309 = (768 − 150) / 2.
        EXPECT_EQ(alert->frame(), CGRectMake(309, 437, 150, 150));
        EXPECT_EQ(alert->alertLabel()->text(), "对讲时间太短");
        EXPECT_EQ(pictureName(alert->markView()->image()), "qdmessage_alert_mark.png");
        EXPECT_EQ(alert->markView()->center(), CGPointMake(75, 60));
        // The notice is still shown at 0.79 s and gone by 0.81 s, so it leaves at about 0.8 s.
        clock->advance(0.79);
        EXPECT_EQ(alert->superview(), host);
        clock->advance(0.02);
        EXPECT_EQ(alert->superview(), nullptr);
    }
}

TEST_F(PressToTalkTest, SixtySecondsAreSentWithoutLifting) {
    switchToVoice();
    auto touch = press();
    // The simulated microphone jumps ahead, so that a single 0.2 s buffer brings recordTime to 60
    // s without 60 s of virtual time passing.
    AudioInputSimulator::shared().setNextSampleTime(60 * 8000);  // the next buffer begins at 60 s
    record(0.2);
    ASSERT_FLOAT_EQ(audioRecorder()->recordTime(), 60);
    // The extra 0.1 s gives the bar's timer a tick in which to see the limit. It then stops, sends
    // and removes the overlays while the finger is still down.
    clock->advance(0.1);
    drainOperations();
    EXPECT_EQ(told->recorders, std::vector{audioRecorder()});
    EXPECT_FALSE(audioRecorder()->isRecording());
    EXPECT_EQ(bar->speakerPowerView(), nullptr);
    EXPECT_EQ(bar->speakerCancelView(), nullptr);

    // Lifting after the automatic send neither sends a second time nor shows the short-recording
    // notice.
    UITouchInjector::touchUp(touch, touchViewCentre());
    drainOperations();
    EXPECT_EQ(told->recorders.size(), 1u);
    EXPECT_EQ(bar->speakerAlertView(), nullptr);
}

// Each bar width gives a field width and a touch-view width with its own picture. The touch view
// is centred in the field with floor rounding, and its picture takes the _alt suffix only while
// pressed.
TEST_F(PressToTalkTest, TheTouchViewFollowsTheFieldsWidth) {
    struct Case {
        double barWidth, fieldWidth, touchWidth;
        std::string picture;
    } cases[] = {
        {320, 190, 176, "qdxmessage_button_press_speak_small"},
        {530, 400, 383, "qdxmessage_button_press_speak"},
        {750, 620, 621, "qdxmessage_button_press_speak_long"},
    };
    for (const auto& c : cases) {
        switchToVoice(c.barWidth);
        CGRect field = bar->inputFieldBackgroundView()->frame();
        ASSERT_EQ(field.size.width, c.fieldWidth);
        auto view = bar->speakerTouchView();
        EXPECT_EQ(view->frame().size.width, c.touchWidth) << c.barWidth;
        // Worked offsets: (190 − 176) / 2 = 7, (400 − 383) / 2 = 8.5 → 8, and (620 − 621) / 2 =
        // −0.5 → −1. So the widest touch view starts one point left of the field.
        EXPECT_EQ(view->frame().origin.x, field.origin.x + std::floor((c.fieldWidth - c.touchWidth) / 2));
        EXPECT_EQ(pictureName(view->image()), c.picture + ".png");
        auto touch = press();
        EXPECT_EQ(pictureName(view->image()), c.picture + "_alt.png");
        UITouchInjector::touchUp(touch, touchViewCentre());
        EXPECT_EQ(pictureName(view->image()), c.picture + ".png");
        drainOperations();
    }
}
