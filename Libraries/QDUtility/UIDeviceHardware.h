// Hardware and screen queries: the machine name and its display name, and whether
// the main screen is a retina screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class UIDeviceHardware {
public:
    // The hardware machine name ("hw.machine").
    std::string platform() const;
    // Its display name ("iPad1,1" is "iPad"); an unknown name is given back as it is.
    std::string platformString() const;
    static std::string platformStringForMachine(const std::string& machine);
    // System version 4 or later and a main screen scale above 1; decided once per process.
    static bool isRetinaDisplay();
    // Tests: answer this instead of what was decided (nullopt: the decision again).
    static void setRetinaDisplayForTesting(std::optional<bool> retina);
    // The leading number of the system version ("6.1.3" is 6).
    static int64_t systemMajorVersion();
};
