// Shared set-up of the service-client tests: a fresh home, a virtual clock that
// also drives the time of day, the Shanghai time zone, fixed deployment values and
// a client configured with them, with every login value cleared.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKShellServices.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace qdsdk_test {

// The fixed deployment values of the tests (the signing blocks decipher under the key
// text to a secret of "-invented-sign-p" followed by "qd-invented-part").
inline constexpr const char* kAppKey = "10000001";
inline constexpr const char* kSecret32 = "-invented-sign-pqd-invented-part";

inline double virtualWallClock() { return Clock::currentTimeIntervalSince1970(); }

inline void pinConfiguration() {
    Configuration::setOverride("keys.gatewayAppKey", Value(kAppKey));
    Configuration::setOverride("serviceClient.openPlatformURL", Value("https://open.test"));
    Configuration::setOverride("serviceClient.gatewayURL", Value("https://gateway.test"));
    Configuration::setOverride("serviceClient.paymentSiteURL", Value("https://pay.test"));
    Configuration::setOverride("serviceClient.mobileSiteHost", Value("m.test"));
    Configuration::setOverride("serviceClient.mobileSearchHost", Value("s.m.test"));
    Configuration::setOverride("serviceClient.pictureURLPattern", Value("https://img0%@.pic.test"));
    Configuration::setOverride("serviceClient.openPlatformSecret", Value("vzfsstbotip92957oyg5rvf4t24qtk3e"));
    Configuration::setOverride("serviceClient.signingKeyText", Value("5A1C93E07B2D48F6A9C03E17D2B65F84"));
    Configuration::setOverride("serviceClient.signingBlock1", Value("pFhZscybsOz2w1KVlClznzFSgXkYKoT7fy5OrWc8p5c="));
    Configuration::setOverride("serviceClient.signingBlock2", Value("4GD+dLA/HJ9kwh3m7wCHVE5p5Xyjqg/iSBqVwQsLdYU="));
}

class ServiceClientTest : public ::testing::Test {
protected:
    TemporaryHome home;
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<NSRunLoop> main;
    std::vector<std::optional<std::string>> channels;  // what usage tracking was told
    std::vector<std::string> accounts;

    void SetUp() override {
        clock = VirtualClock::install();
        NSDateSetClock(&virtualWallClock);
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        main = NSRunLoop::mainRunLoop();
        pinConfiguration();
        QDSDKShellServices::reset();
        QDSDKConfigureAppFromConfiguration();
        VOX::clearSession();
        VOX::setUserId(std::nullopt);
        VOX::setWapTTID(std::nullopt);
        VOX::setCoinwellClientSignature(std::nullopt);
        VOX::setServerTimeOffset(0);
        VOX::setVOXSessionEnabled(true);
        QDSDKShellServices::setTrackingChannelHandler(
            [this](const std::optional<std::string>& c) { channels.push_back(c); });
        QDSDKShellServices::setUserAccountHandler([this](const std::string& a) { accounts.push_back(a); });
        main->runUntilIdle();
    }

    void TearDown() override {
        main->runUntilIdle();
        QDSDKShellServices::reset();
        Configuration::clearOverrides();
        NSTimeZone::setDefaultTimeZone(nullptr);
        NSDateSetClock(nullptr);
        Clock::setCurrent(nullptr);
    }

    void logIn(const std::string& session = "sess-42", const std::string& sid = "sid-77",
               const std::string& nick = "buyer") {
        VOX::setSession(session);
        VOX::setWapSID(sid);
        VOX::setUserNick(nick);
    }
};

// The same with a loopback server standing in for the open platform, the gateway and
// the payment site.
class LoopbackServiceTest : public ServiceClientTest {
protected:
    TestHTTPServer server;

    void SetUp() override {
        ServiceClientTest::SetUp();
        Configuration::setOverride("serviceClient.openPlatformURL", Value(server.origin()));
        Configuration::setOverride("serviceClient.gatewayURL", Value(server.origin()));
    }

    void TearDown() override {
        server.releaseStalled();
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        ServiceClientTest::TearDown();
    }

    // The bound is real time for a failing test, not a timing: under the sanitizers on a loaded machine a
    // chain of loopback exchanges can take more than ten seconds.
    bool runUntil(const std::function<bool()>& condition, double seconds = 30) { return main->runUntil(condition, seconds); }

    // Moves virtual time and lets the HTTP engine look at it.
    void advance(double seconds) {
        clock->advance(seconds);
        HTTPEngine::shared().sync();
        main->runUntilIdle();
    }
};

}  // namespace qdsdk_test
