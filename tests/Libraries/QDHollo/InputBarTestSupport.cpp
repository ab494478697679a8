/*
 * Sets up a chat-screen host for the input bar tests and lets them read back which picture a
 * button shows. SetUp writes every bar picture into the bundle as one solid colour chosen by its
 * index in inputBarPictures, and records the colour against the name in picturesByColour.
 * pictureName then maps an image's first pixel back to that name. SetUp also writes 48 emoticon
 * entries with pictures and creates the host view. makeBar replaces the bar and registers it for
 * keyboard notifications and as the record manager's delegate, and TearDown undoes those
 * registrations before releasing it.
 */
#include "InputBarTestSupport.h"

#include <cstdio>

#include "Platform/Audio/AudioInputSimulator.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/RecordOperationTestSupport.h"

namespace {

// The name and pixel size with which a picture is written into the bundle.
struct InputBarPicture {
    std::string name;
    int width, height;
};

// Every picture the bar, its press-to-talk views and the picker show.
std::vector<InputBarPicture> inputBarPictures() {
    // The list holds 6 fixed pictures, 8 per variant for the two variants, and 6 power levels, 28
    // in all. SetUp colours each picture by its list index.
    std::vector<InputBarPicture> list = {
        {"qdxmessage_input_bkg.png", 21, 41},        {"qdmessage_speaker_icon.png", 28, 53},
        {"qdmessage_alert_mark.png", 40, 40},        {"qdmessage_speaker_small_close.png", 40, 40},
        {"qdmessage_speaker_big_close.png", 60, 60}, {"emoticon_preview_background.png", 76, 110},
    };
    for (const char* alt : {"", "_alt"}) {
        list.push_back({std::string("qdxmessage_button_image") + alt + ".png", 24, 24});
        for (const char* button : {"speak", "text", "emoticon", "keyboard"})
            list.push_back({std::string("qdxmessage_button_") + button + alt + ".png", 36, 36});
        // The three press-to-talk widths are the ones the look test expects.
        list.push_back({std::string("qdxmessage_button_press_speak_small") + alt + ".png", 176, 41});
        list.push_back({std::string("qdxmessage_button_press_speak") + alt + ".png", 383, 41});
        list.push_back({std::string("qdxmessage_button_press_speak_long") + alt + ".png", 621, 41});
    }
    for (int level = 0; level <= 5; ++level)
        list.push_back({"qdmessage_speaker_power_" + std::to_string(level) + ".png", 20, 56});
    return list;
}

// Packs red, green and blue into 24 bits and ignores alpha. The first picture's colour (40, 200,
// 90) gives 0x28C85A.
uint32_t inputBarColourKey(CGPixel p) { return uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b; }

}  // namespace

void InputBarTest::SetUp() {
    HolloTest::SetUp();
    auto pictures = inputBarPictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Red rises by 5 with each index, so no two pictures share a key. The last picture, at
        // index 27, is (175, 119, 198), which still fits in a byte per channel.
        CGPixel colour{uint8_t(40 + 5 * i), uint8_t(200 - 3 * i), uint8_t(90 + 4 * i), 255};
        addBundlePicture(pictures[i].name, pictures[i].width, pictures[i].height, colour);
        picturesByColour[inputBarColourKey(colour)] = pictures[i].name;
    }
    std::vector<TableEntry> emoticons;
    for (int i = 1; i <= 48; ++i) {
        char name[16];
        // Gives names e_01 to e_48, which fit the 16-byte buffer.
        std::snprintf(name, sizeof name, "e_%02d", i);
        // Each entry's code is /:e followed by its number and x, from /:e1x to /:e48x.
        emoticons.push_back({name, "表情" + std::to_string(i), "/:e" + std::to_string(i) + "x"});
        // Emoticon pictures vary only in red, from 5 to 240.
        addEmoticonPicture(name, {uint8_t(5 * i), 0, 0, 255});
    }
    writeEmoticonTable(emoticons);
    // The host is 768 wide, which matches makeBar's default width.
    host = std::make_shared<UIView>(CGRectMake(0, 0, 768, kHostHeight));
    window->addSubview(host);
    AudioInputSimulator::shared().reset();
}

void InputBarTest::TearDown() {
    // Recording is stopped while the bar is still the record manager's delegate, and only then is
    // the delegate cleared.
    record_test::stopRecordingAndPlayback();
    AudioRecordManager::shareAudioRecordManager()->setDelegate({});
    if (bar) NSNotificationCenter::defaultCenter()->removeObserver(bar.get());
    AudioInputSimulator::shared().reset();
    bar.reset();
    host.reset();
    HolloTest::TearDown();
}

void InputBarTest::makeBar(double width) {
    // A second makeBar in one test unregisters and removes the previous bar, so only the new bar
    // reacts to keyboard notifications.
    if (bar) {
        NSNotificationCenter::defaultCenter()->removeObserver(bar.get());
        bar->removeFromSuperview();
    }
    bar = std::make_shared<QDMessageInputView>();
    // The y of bottomVoz puts the toolbar at the host's bottom, with the keyboard area hanging
    // below the host.
    bar->setFrame(CGRectMake(0, bottomVoz(), width, kToolbar + kPicker));
    bar->setDelegate(told);
    host->addSubview(bar);
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(bar, "keyboardWillShow:", UIKeyboardWillShowNotification);
    center->addObserverSelectorNameObject(bar, "keyboardWillHide:", UIKeyboardWillHideNotification);
    AudioRecordManager::shareAudioRecordManager()->setDelegate(std::shared_ptr<AudioRecordManagerDelegate>(bar));
    // told is shared by every bar made in a test, so reports from an earlier bar are dropped here.
    told->frames.clear();
}

double InputBarTest::keyboardTop() const { return kHostHeight - UIKeyboard::sharedKeyboard()->heightForPortrait(); }

std::string InputBarTest::pictureName(const std::shared_ptr<UIImage>& image) const {
    // Returns an empty name for a null image, an image without a CGImage, or a colour the fixture
    // did not write.
    if (!image || !image->CGImage()) return "";
    auto it = picturesByColour.find(inputBarColourKey(image->CGImage()->pixelAt(0, 0)));
    return it == picturesByColour.end() ? "" : it->second;
}

std::string InputBarTest::normalImage(const std::shared_ptr<UIButton>& button) const {
    return pictureName(button->imageForState(UIControlStateNormal));
}

std::string InputBarTest::highlightedImage(const std::shared_ptr<UIButton>& button) const {
    return pictureName(button->imageForState(UIControlStateHighlighted));
}

bool InputBarTest::tap(const std::shared_ptr<UIView>& view) { return UITouchInjector::tap(view); }

// Reads the presentation layer, which reflects a running animation where frame already shows the
// end value.
CGRect InputBarTest::shownFrame() const { return bar->layer()->presentationLayer()->frame(); }

bool InputBarTest::keyboardUp() const { return UIKeyboard::sharedKeyboard()->isVisible(); }
