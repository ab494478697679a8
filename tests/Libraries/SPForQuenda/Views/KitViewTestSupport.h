// KitViewTest: KitTest with the fixed-metric text measurer (a 14-point CJK
// character is 14 wide, a digit 7; lines are 1.2 em), a key window, the pictures
// of the cashier's funds panel, card faces, bank picker and carousel in the kit's bundle at
// known sizes, each in a colour of its own (pictureName tells which one an image
// is), and a record of the kit's notifications in the order they were posted.
#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/KitTestSupport.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/RunLoop/NotificationRecording.h"

// The pictures of the funds panel, card faces, bank picker and card carousel, each
// at a known size in a colour of its own.
struct KitViewPicture {
    const char* name;
    int width, height;
    CGPixel colour;
};
inline constexpr KitViewPicture kKitViewPictures[] = {
    {"account_select_on.png", 27, 24, {20, 180, 20, 255}},
    {"account_select_off.png", 27, 24, {180, 180, 180, 255}},
    {"account_line.png", 21, 3, {90, 90, 90, 255}},
    {"addbankcardbg.png", 80, 60, {60, 60, 200, 255}},
    {"addmorecardbg.png", 80, 40, {60, 200, 200, 255}},
    {"cardline.png", 186, 2, {120, 120, 60, 255}},
    {"cardinputbg.png", 21, 31, {240, 240, 200, 255}},
    {"carbackerrred.png", 21, 31, {240, 150, 150, 255}},
    {"nextarrow.png", 30, 31, {250, 120, 0, 255}},
    {"nextarrowgray.png", 30, 31, {150, 150, 150, 255}},
    {"nextarrowgraypush.png", 30, 31, {100, 100, 100, 255}},
    {"discount.png", 60, 30, {230, 40, 40, 255}},
    {"discountimg.png", 50, 26, {200, 20, 120, 255}},
    {"banklistback.png", 50, 30, {40, 40, 160, 255}},
    {"bankunselected.png", 21, 34, {225, 225, 225, 255}},
    {"bankselected.png", 21, 34, {255, 200, 120, 255}},
    {"ICBC.png", 120, 36, {200, 0, 0, 255}},
    {"CMB.png", 110, 36, {160, 0, 40, 255}},
    {"error_popup.png", 21, 26, {60, 60, 60, 255}},
    {"error_icon.png", 16, 16, {255, 0, 0, 255}},
    {"bankbackground.png", 336, 209, {235, 235, 245, 255}},
    {"carbackred.png", 336, 209, {250, 225, 215, 255}},
    {"backnumber.png", 24, 20, {200, 60, 60, 255}},
    {"fastpay.png", 60, 24, {40, 140, 90, 255}},
    {"info_icon.png", 14, 14, {70, 130, 220, 255}},
};

// The bundle picture the image was read from ("" for none, "?" for another one).
inline std::string kitViewPictureName(const std::shared_ptr<UIImage>& image) {
    if (!image) return "";
    CGPixel p = image->CGImage()->pixelAt(int(image->size().width) / 2, int(image->size().height) / 2);
    for (const KitViewPicture& picture : kKitViewPictures)
        if (p.r == picture.colour.r && p.g == picture.colour.g && p.b == picture.colour.b) {
            std::string name = picture.name;
            return name.substr(0, name.size() - 4);
        }
    return "?";
}

inline CGPixel kitViewColour(const std::string& name) {
    for (const KitViewPicture& picture : kKitViewPictures)
        if (name + ".png" == picture.name) return picture.colour;
    return {};
}

class KitViewTest : public KitTest, public NotificationRecording {
protected:
    void SetUp() override {
        KitTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        for (const KitViewPicture& picture : kKitViewPictures)
            addPicture(picture.name, picture.width, picture.height, picture.colour);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        for (const char* name :
             {kSPNotificationCountChange, kSPNotificationKeyBoardUp, kSPNotificationKeyBoardDown,
              kSPNotificationAddCard, kSPNotificationCurrentSelectCard, kSPNotificationBankListSizeChange})
            observers.push_back(NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
                name, {},
                [this](const std::shared_ptr<NSNotification>& n) { notes.emplace_back(n->name(), n->object()); }));
    }
    void TearDown() override {
        for (const auto& observer : observers) NSNotificationCenter::defaultCenter()->removeObserver(observer);
        window->setHidden(true);
        window.reset();
        KitTest::TearDown();
        TextMeasurer::setShared(nullptr);
    }

    static std::string pictureName(const std::shared_ptr<UIImage>& image) { return kitViewPictureName(image); }
    static CGPixel colourOf(const std::string& name) { return kitViewColour(name); }
    // The texts of the notifications of that name, in order ("nil" for no object).
    std::vector<std::string> noteTexts(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& [noteName, object] : notes)
            if (noteName == name) out.push_back(object.isNil() ? "nil" : object.description());
        return out;
    }
    // Moves virtual time and runs what fell due.
    void advance(double seconds) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }

    std::shared_ptr<UIWindow> window;
    std::vector<std::shared_ptr<NSObject>> observers;
};
