// A virtual clock, the fixed-metric text measurer and a fresh application for each test.
#pragma once

#include <gtest/gtest.h>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"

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
