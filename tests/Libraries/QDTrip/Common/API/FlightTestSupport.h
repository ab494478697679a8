// Shared set-up of the flight API tests: one virtual clock for the whole binary
// (installed before the action framework starts its threads), the Shanghai time zone,
// pinned deployment values and helpers that wait for an action's outcome.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Platform/RunLoop/VirtualClock.h"

namespace flighttest {

inline constexpr const char* kAppKey = "12345678";
inline constexpr const char* kSecret = "Sec";

std::shared_ptr<VirtualClock> virtualClock();

// Pins the flight app key, secret and API host ("127.0.0.1:<port>" for a test server)
// and clears the channel id and the login values.
void pinFlightConfiguration(const std::string& apiHost = "flight.test");

// Runs the main run loop until the condition holds (at most a few real seconds).
bool pumpMainUntil(const std::function<bool()>& condition);

// The outcome of one action: "finish" or "failed", with the metaTable at delivery.
struct Outcome {
    std::string event;
    Value table;
};
// Pushes the action and waits on the main run loop for its outcome.
Outcome pushAndWait(const std::shared_ptr<EasyAction>& action);

}  // namespace flighttest
