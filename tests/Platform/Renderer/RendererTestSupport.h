// A virtual clock, a fresh application and the installed renderer for each test.
// Text is measured with the application's Pango measurer, so what is laid out is
// what the drawer sets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIView.h"
#include "Support/Renderer/RenderedView.h"

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = VirtualClock::install();
        TextMeasurer::setShared(nullptr);
        UIApplication::sharedApplication()->resetForTesting();
        LayerRenderer::install();
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    void TearDown() override {
        NSRunLoop::mainRunLoop()->runUntilIdle();
        UIApplication::sharedApplication()->resetForTesting();
        Clock::setCurrent(nullptr);
    }
    void advance(double seconds) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    // The current test's name, for saved pictures.
    static std::string shotName() {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->test_suite_name()) + "_" + info->name();
    }
    static std::shared_ptr<UIView> box(const CGRect& frame, std::shared_ptr<UIColor> colour) {
        auto v = std::make_shared<UIView>(frame);
        v->setBackgroundColor(std::move(colour));
        return v;
    }
    static std::shared_ptr<UIColor> rgb(int r, int g, int b, double a = 1) {
        return UIColor::colorWithRedGreenBlueAlpha(r / 255.0, g / 255.0, b / 255.0, a);
    }
    // An image of one colour, w x h pixels.
    static std::shared_ptr<UIImage> solidImage(int w, int h, CGPixel colour, double scale = 1) {
        return UIImage::imageWithCGImage(CGImage::createFilled(w, h, colour), scale);
    }

    std::shared_ptr<VirtualClock> clock;
};

inline constexpr CGPixel kWhite{255, 255, 255, 255};
inline constexpr CGPixel kClear{0, 0, 0, 0};
