// The time base of layer animations: the main run loop's clock (virtual in tests),
// and the main run loop for the end-of-animation callbacks.
#pragma once

#include <functional>

// Seconds on the main run loop's clock.
double CACurrentMediaTime();
// Runs fn on the main run loop once the clock reaches the given time.
void CAScheduleAtTime(double time, std::function<void()> fn);
// Runs fn on the main run loop's next turn.
void CAPostToMainLoop(std::function<void()> fn);
