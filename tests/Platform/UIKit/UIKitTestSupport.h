// A virtual clock, the fixed-metric text measurer and a fresh application for each test
// (UIKitWindowTest adds a key window for the test's views).
#pragma once

#include <gtest/gtest.h>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"

class UIKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = VirtualClock::install();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    void TearDown() override {
        NSRunLoop::mainRunLoop()->runUntilIdle();
        UIApplication::sharedApplication()->resetForTesting();
        TextMeasurer::setShared(nullptr);
        Clock::setCurrent(nullptr);
    }
    // Moves virtual time and runs what fell due.
    void advance(double seconds) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    std::shared_ptr<VirtualClock> clock;
};

class UIKitWindowTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->setHidden(true);
        UIKitTest::TearDown();
    }
    std::shared_ptr<UIWindow> window;
};
