/*
 * Static helpers: UUID text, a system-version test that decides whether imageName appends ".png",
 * and a stopwatch. The stopwatch keeps one atomic start time for the whole process, so IFQCountEnd
 * measures from the latest IFQCountStart made on any thread.
 */
#include "XQMessengerKit/DataService/Utility/CommomFunction.h"

#include <atomic>
#include <cmath>

#include "Platform/Device/DeviceFacts.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSUUID.h"
#include "Platform/RunLoop/Clock.h"

namespace {
std::atomic<double> gStart{0};
}

std::string CommomFunction::generateUUID() { return NSUUID().UUIDString(); }

bool CommomFunction::isHighResolutionDevice() {
    return NSString::compareOptions(DeviceFacts::systemVersion(), "4.0", NSNumericSearch) != NSOrderedAscending;
}

std::string CommomFunction::imageName(const std::string& name) {
    return isHighResolutionDevice() ? name : name + ".png";
}

void CommomFunction::IFQCountStart() { gStart.store(Clock::currentTime()); }

uint64_t CommomFunction::IFQCountEnd() {
    double elapsed = Clock::currentTime() - gStart.load();
    if (!(elapsed > 0)) return 0;
    // Converts seconds to rounded nanoseconds, so 0.0025 s gives 2,500,000. A zero, negative or
    // NaN interval has already returned 0.
    return static_cast<uint64_t>(std::llround(elapsed * 1e9));
}
