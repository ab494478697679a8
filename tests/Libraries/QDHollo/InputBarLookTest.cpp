// The input bar drawn with the application's own pictures: every picture the bar
// and the picker name is in the bundle, and the modes look as they should.
#include <gtest/gtest.h>


#include "InputBarTestSupport.h"
#include "Libraries/QDHollo/HolloImages.h"
#include "Libraries/QDHollo/MessageInput/QDSpeakerAlertView.h"
#include "Libraries/QDHollo/MessageInput/QDSpeakerPowerInfoView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "XQMessengerKit/DataService/Audio/RecordOperationTestSupport.h"

namespace {

class InputBarLookTest : public InputBarTest {
protected:
    void SetUp() override {
        InputBarTest::SetUp();
        addApplicationBundleFiles();
        host->setBackgroundColor(UIColor::whiteColor());
    }
};

}  // namespace

TEST_F(InputBarLookTest, TheApplicationHasEveryPictureOfTheBar) {
    std::vector<std::string> names = {"qdxmessage_input_bkg.png",        "qdmessage_speaker_icon.png",
                                      "qdmessage_alert_mark.png",        "qdmessage_speaker_small_close.png",
                                      "qdmessage_speaker_big_close.png", "emoticon_preview_background.png"};
    for (const char* alt : {"", "_alt"}) {
        for (const char* name :
             {"image", "speak", "text", "emoticon", "keyboard", "press_speak_small", "press_speak", "press_speak_long"})
            names.push_back(std::string("qdxmessage_button_") + name + alt + ".png");
    }
    for (int level = 0; level <= 5; ++level)
        names.push_back("qdmessage_speaker_power_" + std::to_string(level) + ".png");
    for (const auto& name : names) EXPECT_NE(holloImage(name), nullptr) << name;
    // The press-to-talk pictures are as wide as the button is made for them.
    EXPECT_EQ(holloImage("qdxmessage_button_press_speak_small.png")->size().width, 176);
    EXPECT_EQ(holloImage("qdxmessage_button_press_speak.png")->size().width, 383);
    EXPECT_EQ(holloImage("qdxmessage_button_press_speak_long.png")->size().width, 621);
}

TEST_F(InputBarLookTest, TextAndEmoticonModes) {
    makeBar();
    ASSERT_TRUE(tap(bar->textInputView()->textView()));
    UIKeyboard::sharedKeyboard()->typeText("你好 hello");
    clock->advance(0.3);
    ASSERT_TRUE(tap(bar->keyboardSwitchButton()));
    clock->advance(0.3);
    ASSERT_EQ(bar->keyboardStatus(), QDMessageInputView::kKeyboardAreaEmoticons);
    RenderedView shot(*host);
    shot.save("InputBar_emoticons");
    double top = bar->frame().origin.y;
    // The picker's grey below the toolbar, its top line, and the field's white.
    EXPECT_TRUE(pixelNear(shot.at(3, top + kToolbar + 212), {213, 215, 217, 255}));
    EXPECT_TRUE(pixelNear(shot.at(3, top + kToolbar), {175, 179, 182, 255}));
    CGRect field = bar->inputFieldBackgroundView()->frame();
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMaxX(field) - 5, top + CGRectGetMidY(field)), {255, 255, 255, 255}));
    // Emoticons are drawn in the first row of cells.
    EXPECT_GT(shot.countDiffering(CGRectMake(8, top + kToolbar + 8, 300, 40), {213, 215, 217, 255}), 500);

    // A narrow bar: seven columns across its width.
    makeBar(320);
    ASSERT_TRUE(tap(bar->keyboardSwitchButton()));
    clock->advance(0.3);
    RenderedView narrow(*bar);
    narrow.save("InputBar_emoticonsNarrow");
    EXPECT_GT(narrow.countDiffering(CGRectMake(270, kToolbar + 8, 42, 40), {213, 215, 217, 255}), 100);
}

TEST_F(InputBarLookTest, PressToTalk) {
    makeBar();
    ASSERT_TRUE(tap(bar->inputSwitchButton()));
    bar->layoutIfNeeded();
    auto touchView = bar->speakerTouchView();
    CGPoint centre = touchView->superview()->convertPointToView(touchView->center(), nullptr);
    auto touch = UITouchInjector::touchDown(window, centre);
    ASSERT_TRUE(record_test::drainRecordOperations());
    RenderedView shot(*host);
    shot.save("InputBar_pressToTalk");
    CGRect power = bar->speakerPowerView()->frame();
    // Black at half strength over white, and the cancel hint below as dark as the panel: no
    // red cross over the messages while recording.
    EXPECT_TRUE(pixelNear(shot.at(power.origin.x + 8, CGRectGetMidY(power)), {127, 127, 127, 255}, 4));
    CGRect cancel = bar->speakerCancelView()->frame();
    EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(cancel) - 12, CGRectGetMidY(cancel)), {127, 127, 127, 255}, 6));
    // Out of the bar, where lifting cancels: the big icon, red.
    UITouchInjector::touchMove(touch, {centre.x, bar->frame().origin.y - 40});
    RenderedView armed(*host);
    armed.save("InputBar_pressToTalk_cancelArmed");
    cancel = bar->speakerCancelView()->frame();
    const auto red = armed.at(CGRectGetMidX(cancel) - 18, CGRectGetMidY(cancel));
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.g, 120);
    UITouchInjector::touchMove(touch, centre);
    UITouchInjector::touchUp(touch, centre);
    ASSERT_TRUE(record_test::drainRecordOperations());

    // Lifted at once: too short.
    auto alert = bar->speakerAlertView();
    ASSERT_NE(alert, nullptr);
    RenderedView notice(*host);
    notice.save("InputBar_tooShort");
    CGRect box = alert->frame();
    EXPECT_TRUE(pixelNear(notice.at(box.origin.x + 8, CGRectGetMidY(box)), {127, 127, 127, 255}, 4));
    EXPECT_GT(notice.countDiffering(CGRectMake(box.origin.x, box.origin.y + 106, 150, 44), {127, 127, 127, 255}), 40);
}
