// Shared set-up of the sharing component's tests: a fresh home (user defaults and
// keychain), a virtual clock, and a loopback server where a test needs one.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Platform/Network/HTTPEngine.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace relayer_test {

class RelayerTest : public ::testing::Test {
protected:
    TemporaryHome home;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;

    void SetUp() override {
        clock = VirtualClock::install();
        main = NSRunLoop::mainRunLoop();
        main->runUntilIdle();
    }

    void TearDown() override {
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        main->runUntilIdle();
        Configuration::clearOverrides();
        Clock::setCurrent(nullptr);
    }

    bool runUntil(const std::function<bool()>& condition, double seconds = 10) { return main->runUntil(condition, seconds); }
};

class LoopbackRelayerTest : public RelayerTest {
protected:
    TestHTTPServer server;

    void TearDown() override {
        server.releaseStalled();
        RelayerTest::TearDown();
    }
};

inline std::string bytesText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace relayer_test
