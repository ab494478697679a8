// KitTest with the fixed-metric text measurer, a key window for the widgets and
// every picture the widgets use in the kit's bundle. The pictures are 21 points
// wide, each with a height and a colour of its own, so pictureName tells which one
// a widget shows and a rendering shows where each one lies.
#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <tuple>

#include "Libraries/SPForQuenda/KitTestSupport.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIWindow.h"

class WidgetTest : public KitTest {
protected:
    static constexpr int kPictureWidth = 21;
    static constexpr const char* kPictures[] = {
        "button_main_normal.png", "button_sub_normal.png", "button_disabled.png", "button_small_normal.png",
        "button_small_click.png", "keyboard_confirm.png", "keyboard_confirm_push.png", "keyboard_confirm_disable.png",
        "cash_confirm.png", "cash_confirm_push.png", "cash_confirm_disable.png", "bank_confirm.png",
        "bank_confirm_push.png", "bank_confirm_disable.png", "bank_close.png", "bank_button_bg.png",
        "buttonbackground.png", "bank_input.png", "bank_input_error.png", "error_popup.png", "error_popdown.png",
        "error_icon.png", "keyboard_input.png", "keyboard_error.png", "keyboard_bg.png", "keyboard_logo.png",
        "sp_loading_bg.png",
    };

    void SetUp() override {
        KitTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        for (int i = 0; i < int(std::size(kPictures)); ++i) addPicture(kPictures[i], kPictureWidth, heightOf(i), colourOf(i));
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->setHidden(true);
        window.reset();
        KitTest::TearDown();
        TextMeasurer::setShared(nullptr);
    }

    // Odd heights, so that pictures stretched from their middle row keep one.
    static int heightOf(int index) { return 21 + 2 * index; }
    // The colour of the picture at that index of kPictures.
    static CGPixel colourOf(int index) {
        return CGPixel{uint8_t(40 + index * 7), uint8_t(200 - index * 5), uint8_t(60 + index * 6), 255};
    }
    static CGPixel colourOf(const std::string& name) {
        for (int i = 0; i < int(std::size(kPictures)); ++i)
            if (name == kPictures[i]) return colourOf(i);
        return {};
    }
    // The bundle picture the image was read from; "" for none.
    static std::string pictureName(const std::shared_ptr<UIImage>& image) {
        if (!image) return "";
        int index = (int(image->size().height) - 21) / 2;
        return index >= 0 && index < int(std::size(kPictures)) ? kPictures[index] : "?";
    }
    // A colour as 0-255 components and alpha in percent, for comparisons; all -1 for none.
    static std::tuple<int, int, int, int> rgba(const std::shared_ptr<UIColor>& colour) {
        double r = 0, g = 0, b = 0, a = 0;
        if (!colour || !colour->getRedGreenBlueAlpha(&r, &g, &b, &a)) return {-1, -1, -1, -1};
        return {int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), int(a * 100 + 0.5)};
    }
    static std::tuple<int, int, int, int> rgb(int r, int g, int b) { return {r, g, b, 100}; }
    static std::tuple<int, int, int, int> grey(int g) { return {g, g, g, 100}; }

    // Moves virtual time and runs what fell due.
    void advance(double seconds) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }

    std::shared_ptr<UIWindow> window;
};
