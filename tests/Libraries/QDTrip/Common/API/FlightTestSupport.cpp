/*
 * Implements the shared set-up declared in FlightTestSupport.h. A global gtest environment
 * installs one virtual clock and the Shanghai time zone before any test runs.
 * pinFlightConfiguration writes the configuration overrides and clears the channel id and session.
 * pushAndWait pushes an action through EasyCore and pumps the main run loop until its finish or
 * failed callback has recorded the outcome.
 */
#include "FlightTestSupport.h"

#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/Configuration.h"

namespace flighttest {

namespace {
class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        clock = VirtualClock::install();
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    }
    std::shared_ptr<VirtualClock> clock;
};
// Registered during static initialization, so gtest runs this SetUp before the first test; gtest
// takes ownership of the object.
Environment* const environment = static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment));
}  // namespace

std::shared_ptr<VirtualClock> virtualClock() { return environment->clock; }

void pinFlightConfiguration(const std::string& apiHost) {
    Configuration::setOverride("keys.flightAppKey", Value(kAppKey));
    Configuration::setOverride("secrets.flightAppSecret", Value(kSecret));
    Configuration::setOverride("hosts.flightApi", Value(apiHost));
    VOX::setWapTTID(std::nullopt);
    VOX::clearSession();
}

bool pumpMainUntil(const std::function<bool()>& condition) {
    return NSRunLoop::mainRunLoop()->runUntil(condition, 10);
}

Outcome pushAndWait(const std::shared_ptr<EasyAction>& action) {
    // Held by shared pointer so the callbacks can still write to it if they run after this
    // function has given up waiting and returned.
    auto outcome = std::make_shared<Outcome>();
    auto record = [outcome](const char* event) {
        return [outcome, event](const std::shared_ptr<EasyAction>& a) {
            outcome->event = event;
            // Copied at delivery, so later changes to the action's table do not alter the recorded
            // outcome.
            outcome->table = a->metaTable().copy();
        };
    };
    EasyCore::getInstace()->pushEasyActionAsyncFinishFailed(action, record("finish"), record("failed"));
    EXPECT_TRUE(pumpMainUntil([&] { return !outcome->event.empty(); })) << "no outcome";
    return *outcome;
}

}  // namespace flighttest
