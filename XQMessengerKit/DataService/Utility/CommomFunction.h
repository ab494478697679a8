// Small helpers of the messaging screens: UUIDs, the high-resolution test, image
// names, and a process-wide stopwatch on the run loop's clock.
#pragma once

#include <cstdint>
#include <string>

class CommomFunction {
public:
    CommomFunction() = delete;

    static std::string generateUUID();
    // YES when the system version is 4.0 or later.
    static bool isHighResolutionDevice();
    // The name unchanged on such a device, else the name with ".png" appended.
    static std::string imageName(const std::string& name);
    // Starts the stopwatch; IFQCountEnd() answers the nanoseconds since the last start.
    static void IFQCountStart();
    static uint64_t IFQCountEnd();
};
