// A fixture that puts a virtual clock in place for one test and checks that the
// main run loop is left clean.
#pragma once

#include <gtest/gtest.h>

#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"

class VirtualTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = VirtualClock::install();
        main = NSRunLoop::mainRunLoop();
        main->runUntilIdle();
    }
    void TearDown() override {
        main->runUntilIdle();
        EXPECT_EQ(main->pendingCount(), 0u) << "a test left timers or calls on the main run loop";
        Clock::setCurrent(nullptr);
    }

    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;
};
