#include "Platform/QuartzCore/CAClock.h"

#include <utility>
#include <vector>

// Until the run loop lands: a clock that stands still and callbacks that wait.
namespace {
std::vector<std::pair<double, std::function<void()>>>& queue() {
    static std::vector<std::pair<double, std::function<void()>>> q;
    return q;
}
}  // namespace

double CACurrentMediaTime() { return 0; }
void CAScheduleAtTime(double time, std::function<void()> fn) { queue().emplace_back(time, std::move(fn)); }
void CAPostToMainLoop(std::function<void()> fn) { queue().emplace_back(0, std::move(fn)); }
